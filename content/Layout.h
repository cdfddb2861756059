// Where things stand in a level: towers side by side along x, floors stacked along y, slots at z = 0.
#pragma once

namespace content {

constexpr float kTowerSpacing = 6.0f;
constexpr float kFloorHeight = 2.0f;
constexpr float kSlabTop = 0.4f;
// Shallow enough that a power label fits between a floor and the one above at any height. A hero floor
// holds one figure in its middle, so its slab is narrower and the camera can come closer.
constexpr float kSlabWidth = 3.8f;
constexpr float kHeroSlabWidth = 2.2f;
constexpr float kSlabThickness = 0.42f;
constexpr float kSlabDepth = 1.2f;
// The drop slot of an enemy floor stands left, its enemies to the right; beaten figures fall off the edges.
constexpr float kDropSlotX = -1.2f;
constexpr float kSingleEnemyX = 0.9f;
constexpr float kPairEnemyX[2] = {0.5f, 1.5f};
constexpr float kFallPointX = 3.6f;
// The dragged hero is held just in front of the floors; the drag plane lies at the slots' depth.
constexpr float kHeldDepth = -0.8f;
constexpr int kDragLayer = 2;
// Power labels: font size in screen pixels, the gap over a figure's head, the highest a label's centre may
// stand over its slot (its letters then end just under the floor above).
constexpr float kPowerFontSize = 34;
constexpr float kLabelGap = 0.2f;
constexpr float kLabelCeiling = 1.12f;
// The boss's horns and crown stand this far over its head.
constexpr float kCrownHeight = 0.25f;
// Neighbours' labels lean apart, the right one less: it stands nearest the screen's edge.
constexpr float kPairLabelShift[2] = {-0.3f, 0.1f};

} // namespace content
