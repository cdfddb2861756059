// Keeps every figure's power label over its head and under the floor above, as the camera sees them: a
// label is a size on the screen while heads and floors are sizes in the world, so no one height fits both
// a near camera and a far one. Each frame, once everything has moved, a label stands just over its head;
// pressed under the floor above, it stands as high as that floor allows, and where even then the gap is
// short it is drawn smaller.
#pragma once

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/engine/Camera.h"
#include "platform/engine/Component.h"

class Character;
class Tower;
namespace engine {
class MeshRenderer;
class Text;
} // namespace engine

namespace content {

class LabelClearance : public engine::Component {
  public:
    // Screen pixels between a label's letters and the head under them or the floor over them.
    static constexpr float kGap = 3;
    // The smallest a pressed label is drawn.
    static constexpr float kSmallestFont = 22;

    void OnAfterFrame() override;

  private:
    struct Seen {
        Character* figure;
        engine::Text* label;
        float head;         // the top of the figure on the screen
        float floorHead;    // the tallest head of the figures on its floor
        bool onSlot;        // it stands on one
        const Tower* floor; // the slot's
    };
    void ClearTallestHeads();
    std::optional<float> Ceiling(const Character& figure, const engine::Camera::Projection& eye);

    // Kept: an idle frame allocates nothing.
    std::vector<Seen> seen_;
    std::vector<std::pair<const Tower*, size_t>> byFloor_;
    struct Measured {
        std::vector<float> key; // what the row was measured from
        std::optional<float> row;
        uint64_t frame = 0; // the last one a label stood under the floor
    };
    std::unordered_map<const Tower*, Measured> measured_; // by the floor under them
    uint64_t frame_ = 0;
    std::vector<const engine::MeshRenderer*> slabs_;
    std::vector<float> key_;
};

} // namespace content
