#pragma once
// The window manager. NOTE: a seam until the UI framework lands: it keeps the
// names of requested windows and logs each request.
#include <string>
#include <vector>

#include "core/Singleton.hpp"

class GameUIManager : public Singleton<GameUIManager> {
public:
    // Load-time work: the dialog classes register.
    void load();
    // Fills the window registry.
    void __init();
    bool isInitialised() const { return initialised_; }
    void show_window(const std::string& name);
    const std::vector<std::string>& requested() const { return requested_; }

private:
    bool initialised_ = false;
    std::vector<std::string> requested_;
};
