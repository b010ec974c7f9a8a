#include "UI/Dlg/DlgGuide.hpp"

void DlgGuide::panduan(const std::string&) {}
