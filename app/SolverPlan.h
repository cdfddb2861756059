// The bot's plan for a level: the level read off the towers as they stand before the first drag, solved,
// and its winning order followed drag by drag on the live towers, whose floors shift as they go and come.
#pragma once

#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "app/LevelLayout.h"
#include "content/levels/LevelSolver.h"
#include "platform/engine/Ref.h"

class CharacterUpgrade;

namespace app {

class SolverPlan {
  public:
    // The level in the scene, solved; call it while nothing moves, before the first drag.
    static SolverPlan OfScene();

    const content::SolverResult& result() const { return result_; }
    // A winning order left to follow.
    bool Active() const { return Kept() && next_ < result_.order.size(); }
    // A winning order followed so far without a fault, or to its end.
    bool Kept() const { return !broken_ && result_.winnable; }
    // The slot the next drag goes to; none when the plan does not fit the scene any more (it is then
    // given up). `power` is the hero's power now, which must be what the drag before left.
    std::optional<SlotPlace> Next(const std::vector<TowerView>& layout, long long power);

    // A free place of the hero's tower with nothing on it (no pickup, lock or key), to step onto.
    static const Slot* EmptyPlace(const std::vector<TowerView>& layout);

  private:
    using Place = std::pair<int, int>; // the row and cell of the plan's moves

    const Slot* Target(const std::vector<TowerView>& layout, const content::SolverMove& move);
    const Slot* PickupSlot(const std::vector<TowerView>& layout, const Place& place);

    content::SolverResult result_;
    size_t next_ = 0;
    bool broken_ = false;
    int32_t expected_ = 0;
    std::map<Place, engine::Ref<Tower>> enemyFloors_;
    // Pickups already standing, and where those a take-over brings in will stand: their tower and rank.
    std::map<Place, engine::Ref<CharacterUpgrade>> pickups_;
    std::map<Place, std::pair<int, int>> comingPickups_;
};

} // namespace app
