#include "AppMessages.hpp"

#include "core/DebugConsole.hpp"
#include "engine/engine.hpp"

void AppMessages::OnQuit() {
    eng::log("AppMessages:OnQuit");
    if (eng::Engine::hasCurrent()) eng::director().end();
}
void AppMessages::OnUpdateBegin() {}
void AppMessages::OnUpdateProgress() {}
void AppMessages::OnUpdateEnd() {}
void AppMessages::OnEnterBackground() {}
void AppMessages::OnEnterForeground() {}

void AppMessages::OnRemoteDebugger(const std::string& text) {
    eng::log(">" + text);
    // There is no chat service and no script interpreter: the text is read as one
    // of the debug console's fixed commands, never run as code.
    eng::log(DebugConsole::execute(text));
}

void AppMessages::before_require(const std::string&) {}
void AppMessages::after_require(const std::string&) {}
void AppMessages::reload_module(const std::string&) {}

void AppMessages::close_connect_message() { eng::engine().messageBox("connect fail!", "connect fail!"); }
