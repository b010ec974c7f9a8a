#pragma once
// Names every load step of the game (the module names it has always used), so
// the start-up can load them in its order through RequireEx.
void defineGameModules();
