// The floor looks sold in the shop. Each is a model of its own: a chunky slab with bevelled top edges and a
// top one shade lighter than its sides, dressed in parts of its material (boards, bricks, stone blocks,
// candy stripes, crystals, gold plates) and tinted by the tower's colour. Every look fills the same slab, so
// slots and the floor above stand where they always do.
#pragma once

#include <string>
#include <vector>

namespace content {

// In shop order; the first is the look every player owns.
const std::vector<std::string>& FloorLooks();
// The model a look's slab is drawn with.
std::string FloorModel(const std::string& look);
// Called by RegisterModels.
void RegisterFloorModels();

} // namespace content
