#pragma once
// The edition flags. The language flag comes from the setting "boolChina".
namespace Countries {
void load();
// On: Chinese texts where a text has both languages.
bool boolChina();
}  // namespace Countries
