#pragma once
// The tutorial overlay. NOTE: a seam until the menu-side screens land: the
// check after every show does nothing yet.
#include <string>

namespace DlgGuide {
void panduan(const std::string& window);
}
