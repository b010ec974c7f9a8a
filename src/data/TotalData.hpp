#pragma once
// Loads every design table once, in the game's fixed order.
// NOTE: a seam until the design data lands.
namespace TotalData {
void load();
bool loaded();
}  // namespace TotalData
