#pragma once
// A component a dialog holds whose enter hook runs at every show of the dialog.
class EnterHook {
public:
    virtual ~EnterHook() = default;
    virtual void onEnter() = 0;
};
