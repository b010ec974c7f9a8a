#pragma once
// The tutorial overlay "guide": a dimmed layer over the screen with a hole on
// the one control to press, a pointing hand beside the hole and a speech
// bubble. The window manager runs the check `panduan` after every show; the
// saved step ("GuideId") names the window and the conditions it waits for,
// and a touch in the hole both moves the overlay on and reaches the control
// beneath. The battle steps are found by a poll of "CGame" every 0.5 s and
// pause the battle while they are up.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "UI/Dlg/Dlgbase.hpp"
#include "UI/Dlg/ScreenCalls.hpp"
#include "UI/component/Mask.hpp"
#include "engine/ui/widgets.hpp"

struct NewHandConfig;
struct NewHandStepConfig;

class DlgGuide : public Dlgbase, public TutorialCalls {
public:
    static DlgPtr create(const WindowSpec& row);
    ~DlgGuide() override;

    // --- class operations (the check reaches them without a dialog) ---
    static void panduan(const std::string& window);
    static void seek(const NewHandStepConfig& step);
    // Whether condition `kind` holds for `arg` (kind 1 may pass the step over).
    static bool condition(int kind, int arg);
    static void callBackStar();
    static void callBackEnd();
    // The poll of "CGame": openTime starts it unless it runs; closeTime stops
    // it and answers whether it was running.
    static void openTime();
    static bool closeTime();
    static bool polling();
    // The HUD's hide stops the poll (closeTime) through the window.
    bool closePoll() override { return closeTime(); }
    static std::optional<std::string> getWindosName(int code);
    static std::vector<eng::Vec2> getpoints(float x, float y, float w, float h);
    // Where the hand stands for an arrow code and a hole, its rotation and its
    // nudge. The hand (`hand`: its picture, pointing left, fingertip on its
    // anchor) rests one nudge outside the hole, so that its bob runs from the
    // hole's edge outward and never covers what the hole shows; a side of the
    // hole with no room for it on `screen` gives way to the opposite side,
    // then to the other two.
    struct HandPlace {
        eng::Vec2 at;
        float rotation = 0;
        eng::Vec2 nudge;
        int side = 2;  // the arrow code of the side the hand stands on
    };
    static HandPlace handPlace(int arrow, const eng::Rect& area, eng::Size hand, eng::Size screen);
    // The saved step and sub-step, bounds-checked (a step below 1 is the first).
    static int savedStep();

    // --- the dialog ---
    void setshow(std::any d) override;  // d: the step's overlay record (const NewHandConfig*)
    void show() override;
    void onhide(Callback callback = {}, bool cleanup = false) override;
    void next();
    void add() { setVisibleImage(true); }
    void setVisibleImage(bool on);

    int index = 0;
    int max = 0;
    const NewHandConfig* record = nullptr;
    bool onHide = false;
    eng::ui::WidgetPtr Hand;
    eng::ui::WidgetPtr ImageBack;
    std::shared_ptr<eng::ui::Text> text;
    eng::ui::WidgetPtr Image;
    std::shared_ptr<Mask> mask;
    // The hole of the sub-step drawn now, in design coordinates.
    std::optional<eng::Rect> hole() const;
    // Where the hand of the sub-step drawn now stands.
    HandPlace handPlaced;

private:
    void drawSubStep(int i);
    eng::NodePtr dim_;
};
