#pragma once
// Runs console commands as a script file would, capturing what the run prints.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "core/DebugConsole.hpp"
#include "engine/host.hpp"

inline int runConsoleScript(eng::FrameHost& host, const std::filesystem::path& file, const std::string& text,
                            std::string& out) {
    std::ofstream(file) << text;
    std::stringstream buf;
    auto* old = std::cout.rdbuf(buf.rdbuf());
    int code = runScript(host, file.string());
    std::cout.rdbuf(old);
    out = buf.str();
    return code;
}
