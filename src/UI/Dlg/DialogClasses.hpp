#pragma once
// The dialog classes register with the window manager here, in the order of
// the UI module list. A screen's class adds its line to registerDialogClasses.
class GameUIManager;
void registerDialogClasses(GameUIManager& m);
