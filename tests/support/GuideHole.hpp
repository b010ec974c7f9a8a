#pragma once
// Where a finger goes while the tutorial overlay is up: the centre of the
// hole it draws now. A touch anywhere else is swallowed by the overlay, so
// every test that plays through the tutorial taps here.
#include <optional>

#include "UI/Dlg/DlgGuide.hpp"
#include "UI/GameUIManager.hpp"
#include "engine/geometry.hpp"

namespace guideHole {

inline bool open() { return GameUIManager::instance().get_win_status("guide"); }

inline std::shared_ptr<DlgGuide> overlay() { return GameUIManager::instance().find_window_as<DlgGuide>("guide"); }

// The hole of the sub-step drawn now, or nothing while the overlay is closed.
inline std::optional<eng::Rect> hole() {
    auto g = overlay();
    return g && open() ? g->hole() : std::nullopt;
}

inline eng::Vec2 centre(const eng::Rect& r) {
    return {r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2};
}

// The point to touch to move the open overlay on.
inline std::optional<eng::Vec2> target() {
    auto h = hole();
    return h ? std::optional<eng::Vec2>(centre(*h)) : std::nullopt;
}

}  // namespace guideHole
