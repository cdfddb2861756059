// The game's models, each built from the engine's unit primitives: a figure is legs, a capsule-like body,
// arms and a head posed by its animator; a key is a bow, a shaft and teeth; and so on. Every model is
// centred on its transform, except the figure, which stands on it.
#pragma once

namespace content {

inline constexpr char kFigureModel[] = "Figure";
inline constexpr char kHeroModel[] = "Hero Figure"; // the figure with a tuft of hair
inline constexpr char kBossModel[] = "Boss Figure"; // the figure with horns and a crown
inline constexpr char kKeyModel[] = "Key";          // turning and bobbing
inline constexpr char kLockModel[] = "Lock";        // opens while its animator is enabled
inline constexpr char kChestModel[] = "Chest";
inline constexpr char kPickupModel[] = "Pickup";     // a gem turning and bobbing
inline constexpr char kGlowModel[] = "Glow";         // the sparkle of pickups, chests and upgrades
inline constexpr char kConfettiModel[] = "Confetti"; // one tumbling piece

// Registers the models above and the floor looks (FloorLooks.h) with the engine; doing it again changes
// nothing.
void RegisterModels();

} // namespace content
