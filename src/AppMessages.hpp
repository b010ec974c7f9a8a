#pragma once
// Hooks for the host and the module loader. Nothing in the game depends on any.
#include <string>

namespace AppMessages {
void OnQuit();
void OnUpdateBegin();
void OnUpdateProgress();
void OnUpdateEnd();
void OnEnterBackground();
void OnEnterForeground();
// The developer's remote console: the text goes to the debug console's fixed
// command set; it is never run as code.
void OnRemoteDebugger(const std::string& text);
void before_require(const std::string& name);
void after_require(const std::string& name);
void reload_module(const std::string& name);
// The platform's message box "connect fail!" (the connection watchdog).
void close_connect_message();
}  // namespace AppMessages
