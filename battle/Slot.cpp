#include "battle/Slot.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <utility>
#include <vector>

#include "battle/BattleEvents.h"
#include "battle/Character.h"
#include "battle/CharacterUpgrade.h"
#include "battle/Tower.h"
#include "core/EventManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"

void Slot::OnCreate() {
    startSlotType = slotType;
}

void Slot::ConnectSlot(Character* figure) {
    if (!figure) return;
    engine::Transform* body = figure->transform();
    body->SetPosition(transform()->position());
    body->SetParent(transform(), true);
    character = figure;
    figure->currentSlot = this;
    if (CharacterUpgrade* upgrade = characterUpgrade.get()) upgrade->Upgrade(figure);
    if (EventManager::LockKeyActive.Count() > 0) EventManager::LockKeyActive.Raise(this);
}

void Slot::DisConnectSlot(Character* figure) {
    if (!figure) return;
    figure->transform()->SetParent(nullptr, true);
    character = nullptr;
    // currentSlot stays: the drag sends the hero back here when it is dropped far from every slot.
    if (figure->killTower) figure->lastKillTower = figure->killTower;
    figure->killTower = nullptr;
}

void Slot::ConnectFight() {
    auto facesEnemy = [](const engine::Ref<Slot>& s) {
        return s && s->character && s->slotType == SlotType::Enemy;
    };
    bool due = false;
    for (const auto& s : enemySlots)
        due = due || facesEnemy(s);
    if (!due) return;

    for (const auto& s : enemySlots)
        if (facesEnemy(s)) EventManager::FightManagerAddCharacter.Raise(s->character.get());
    if (Character* occupant = character.get()) {
        occupant->killTower = tower;
        EventManager::FightManagerAddCharacter.Raise(occupant);
    }
    EventManager::FightManagerControlArena.Raise();
}

namespace {

// The slots bucketed by where they stand, in square cells of the x-y plane. Kept while no slot has moved
// and none was added; slots that went, filled up or switched off are skipped when asked.
class SlotGrid {
  public:
    static constexpr float kCell = 4.0f;

    bool Current() const {
        return built_ && moves_ == engine::Transform::WatchedMoves() && added_ == engine::AddedOfType<Slot>();
    }
    // Builds on the second question asked of the same scene: one question alone is cheaper as a scan.
    bool Wanted() {
        uint64_t moves = engine::Transform::WatchedMoves(), added = engine::AddedOfType<Slot>();
        bool again = asked_ && moves == askedMoves_ && added == askedAdded_;
        asked_ = true;
        askedMoves_ = moves;
        askedAdded_ = added;
        return again;
    }
    void Build() {
        cells_.clear();
        engine::ForEachOfType<Slot>([&](Slot* s) {
            s->transform()->Watch();
            cells_[CellOf(s->transform()->position())].push_back(s->Id());
        });
        if (!cells_.empty()) {
            lowest_ = highest_ = cells_.begin()->first;
            for (const auto& [cell, ids] : cells_) {
                lowest_ = {std::min(lowest_.first, cell.first), std::min(lowest_.second, cell.second)};
                highest_ = {std::max(highest_.first, cell.first), std::max(highest_.second, cell.second)};
            }
        }
        built_ = true;
        moves_ = engine::Transform::WatchedMoves();
        added_ = engine::AddedOfType<Slot>();
    }
    // Visits the cells in square rings around `target` until no slot further out can be as near as the
    // best so far (`best()`; one ring more than the bound, for rounding). Once it has looked at more
    // cells than there are, a far answer is cheaper as a visit of every cell.
    template <class Visit, class Best> void Around(engine::Vec3 target, Visit visit, Best best) const {
        if (cells_.empty()) return;
        Cell centre = CellOf(target);
        int reach = std::max({centre.first - lowest_.first, highest_.first - centre.first,
                              centre.second - lowest_.second, highest_.second - centre.second});
        size_t looked = 0;
        auto look = [&](int x, int y) {
            ++looked;
            if (auto found = cells_.find({x, y}); found != cells_.end()) VisitCell(found->second, visit);
        };
        for (int ring = 0; ring <= reach; ++ring) {
            if (ring >= 2 && best() < (ring - 2) * kCell) return;
            if (looked > cells_.size()) {
                for (const auto& [cell, ids] : cells_)
                    VisitCell(ids, visit);
                return;
            }
            for (int x = centre.first - ring; x <= centre.first + ring; ++x) {
                look(x, centre.second - ring);
                if (ring > 0) look(x, centre.second + ring);
            }
            for (int y = centre.second - ring + 1; y <= centre.second + ring - 1; ++y) {
                look(centre.first - ring, y);
                look(centre.first + ring, y);
            }
        }
    }

  private:
    using Cell = std::pair<int, int>;
    template <class Visit> static void VisitCell(const std::vector<engine::ObjectId>& ids, Visit& visit) {
        for (engine::ObjectId id : ids)
            if (auto* s = static_cast<Slot*>(engine::Object::Lookup(id))) visit(s);
    }
    static Cell CellOf(engine::Vec3 p) {
        return {static_cast<int>(std::floor(p.x / kCell)), static_cast<int>(std::floor(p.y / kCell))};
    }

    std::map<Cell, std::vector<engine::ObjectId>> cells_;
    Cell lowest_, highest_;
    bool built_ = false, asked_ = false;
    uint64_t moves_ = 0, added_ = 0, askedMoves_ = 0, askedAdded_ = 0;
};

} // namespace

Slot* Slot::FindNearSlot(engine::Vec3 target, SlotType type) {
    // A level's figures each ask once as they start: thousands of questions of a scene where nothing
    // moves but the figures, answered from the grid rather than by a scan of every slot each.
    Slot* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    auto consider = [&](Slot* s) {
        if (!s->gameObject()->activeInHierarchy() || s->slotType != type || s->character) return;
        float distance = engine::Vec3::Distance(target, s->transform()->position());
        // Equally near: the one listed first, as a scan of the scene in order finds it.
        if (distance < best || (distance == best && nearest && engine::ListedBefore(s, nearest))) {
            best = distance;
            nearest = s;
        }
    };
    SlotGrid& grid = engine::World::Current().Local<SlotGrid>();
    if (!grid.Current() && grid.Wanted()) grid.Build();
    if (grid.Current())
        grid.Around(target, consider, [&] { return best; });
    else
        engine::ForEachOfType<Slot>(consider);
    return nearest;
}
