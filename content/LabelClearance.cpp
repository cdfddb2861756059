#include "content/LabelClearance.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <optional>
#include <vector>

#include "battle/Character.h"
#include "battle/Slot.h"
#include "battle/Tower.h"
#include "battle/TowerManager.h"
#include "content/Layout.h"
#include "content/Models.h"
#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/Scene.h"
#include "platform/engine/ScreenBounds.h"
#include "platform/engine/Text.h"
#include "platform/engine/Transform.h"

namespace content {
namespace {

using engine::Vec3;

// The hero's tuft of hair stands this share of its head over the body's height.
constexpr float kTuft = 0.14f;

// A label's letters reach this share of its font size over the point it is drawn at, and this share
// under it (digits in the game's font, their outline included).
constexpr float kInkAbove = 0.44f, kInkBelow = 0.49f;

// The floor the figure stands on, if it stands on its slot.
const Tower* StandingFloor(const Character& figure) {
    const Slot* slot = figure.currentSlot.get();
    const Tower* floor = slot ? slot->tower.get() : nullptr;
    if (!floor || !floor->towerManager.get()) return nullptr;
    // Lifted, dragged or pushed off, it is not under that floor.
    if (std::fabs(figure.transform()->position().y - slot->transform()->position().y) > 0.3f) return nullptr;
    return floor;
}

// The slabs shown of the floor over this one; false where there is none over it.
bool SlabsAbove(const Tower& floor, std::vector<const engine::MeshRenderer*>& slabs) {
    slabs.clear();
    const auto& floors = floor.towerManager->towerDatas;
    for (size_t i = 0; i + 1 < floors.size(); ++i) {
        if (floors[i].tower.get() != &floor) continue;
        const Tower* above = floors[i + 1].tower.get();
        if (!above) return false;
        for (const Tower::MeshData& look : above->meshDatas)
            if (look.mesh && look.mesh->activeInHierarchy())
                if (auto* slab = look.mesh->GetComponent<engine::MeshRenderer>()) slabs.push_back(slab);
        return true;
    }
    return false;
}

// All that the slabs' box on the screen is made of: the camera, and each slab's pose and size.
void KeyOf(const engine::Camera::Projection& eye, const std::vector<const engine::MeshRenderer*>& slabs,
           std::vector<float>& key) {
    key.assign({eye.inverse.x, eye.inverse.y, eye.inverse.z, eye.inverse.w, eye.eye.x, eye.eye.y, eye.eye.z,
                eye.tanHalf, eye.aspect, eye.width, eye.height});
    for (const engine::MeshRenderer* slab : slabs) {
        const engine::Transform& t = *slab->transform();
        const Vec3 at = t.position(), scale = t.lossyScale(), size = slab->size;
        const engine::Quat turn = t.rotation();
        key.insert(key.end(), {at.x, at.y, at.z, turn.x, turn.y, turn.z, turn.w, scale.x, scale.y, scale.z,
                               size.x, size.y, size.z});
    }
}

// The top of the figure standing at rest, as the camera sees it: its head (the hero's tuft, the boss's
// crown) seen from its front to its back. The breathing and hops the animator adds stay within the gap;
// a label that followed them would never be still.
float HeadRow(const Character& figure, const engine::MeshRenderer& body,
              const engine::Camera::Projection& camera) {
    const Vec3 size = body.size;
    const float head = std::min(0.82f * size.x, 0.5f * size.y);
    float top = size.y;
    if (body.model == kHeroModel) top += kTuft * head;
    if (figure.boss) top += kCrownHeight;
    const Vec3 feet = figure.mesh->position();
    float row = 1e9f;
    for (float z : {-0.5f * head, 0.5f * head})
        row = std::min(row, camera.ToScreen(feet + Vec3{0, top, z}).y);
    return row;
}

// Where the label of this figure is drawn on the screen (its row) and at what size.
struct Place {
    float row;
    float font;
};

Place PlaceOver(float head, std::optional<float> ceiling) {
    constexpr float kInk = kInkAbove + kInkBelow;
    float font = kPowerFontSize;
    float row = head - LabelClearance::kGap - kInkBelow * font;
    if (!ceiling) return {row, font};
    float highest = *ceiling + LabelClearance::kGap + kInkAbove * font;
    if (row >= highest) return {row, font};
    // Pressed under the floor: as high as it allows, smaller if the gap is short.
    float room = head - *ceiling - 2 * LabelClearance::kGap;
    font = std::clamp(room / kInk, LabelClearance::kSmallestFont, kPowerFontSize);
    return {*ceiling + LabelClearance::kGap + kInkAbove * font, font};
}

// Moves the label up or down its figure's vertical line until the camera sees it on `row`.
void PutOnRow(engine::Text& label, float row, const engine::Camera::Projection& camera) {
    engine::Transform* t = label.transform();
    Vec3 at = t->position();
    float here = camera.ToScreen(at).y, above = camera.ToScreen(at + Vec3::Up()).y;
    // Already there: a label at rest stays put to the last bit.
    if (std::fabs(here - above) < 1e-4f || std::fabs(row - here) < 0.002f) return;
    at.y += (row - here) / (above - here);
    t->SetPosition(at);
}

} // namespace

void LabelClearance::OnAfterFrame() {
    const engine::Camera* camera = engine::Camera::Main();
    if (!camera) return;
    const engine::Camera::Projection eye = camera->projection();
    std::vector<Seen>& seen = seen_;
    seen.clear();
    ++frame_;
    for (Character* figure : engine::ObjectsOfType<Character>()) {
        engine::Text* label = figure->healtText.get();
        engine::Transform* mesh = figure->mesh.get();
        auto* body = mesh ? mesh->gameObject()->GetComponent<engine::MeshRenderer>() : nullptr;
        if (!label || !body || !label->isActiveAndEnabled() || figure->fall) continue;
        float head = HeadRow(*figure, *body, eye);
        if (eye.ToScreen(label->transform()->position()).z <= camera->nearClip) continue;
        const Slot* slot = figure->currentSlot.get();
        seen.push_back({figure, label, head, head, slot != nullptr, slot ? slot->tower.get() : nullptr});
    }
    ClearTallestHeads();
    for (const Seen& s : seen) {
        Place place = PlaceOver(s.floorHead, Ceiling(*s.figure, eye));
        s.label->fontSize = place.font;
        PutOnRow(*s.label, place.row, eye);
    }
    // Floors no label stood under this frame are forgotten.
    std::erase_if(measured_, [&](const auto& entry) { return entry.second.frame != frame_; });
}

// A long number leans over its neighbour: the labels of a floor clear its tallest head. The figures on
// a slot are grouped by its floor (in order of it), so many floors cost no more than one each.
void LabelClearance::ClearTallestHeads() {
    byFloor_.clear();
    for (size_t i = 0; i < seen_.size(); ++i)
        if (seen_[i].onSlot) byFloor_.push_back({seen_[i].floor, i});
    std::sort(byFloor_.begin(), byFloor_.end(), [](const auto& a, const auto& b) {
        return std::less<const Tower*>()(a.first, b.first) || (a.first == b.first && a.second < b.second);
    });
    for (size_t first = 0, last = 0; first < byFloor_.size(); first = last) {
        float tallest = seen_[byFloor_[first].second].head;
        for (last = first + 1; last < byFloor_.size() && byFloor_[last].first == byFloor_[first].first;
             ++last)
            tallest = std::min(tallest, seen_[byFloor_[last].second].head);
        for (size_t k = first; k < last; ++k)
            seen_[byFloor_[k].second].floorHead = tallest;
    }
}

// The lowest screen row of the floor over the figure's. Measured again only when the camera or that
// floor moved: most frames, nothing did.
std::optional<float> LabelClearance::Ceiling(const Character& figure, const engine::Camera::Projection& eye) {
    const Tower* floor = StandingFloor(figure);
    if (!floor || !SlabsAbove(*floor, slabs_)) return std::nullopt;
    KeyOf(eye, slabs_, key_);
    Measured& measured = measured_[floor];
    measured.frame = frame_;
    if (measured.key.size() == key_.size() &&
        std::memcmp(measured.key.data(), key_.data(), key_.size() * sizeof(float)) == 0)
        return measured.row;
    measured.key = key_;
    engine::ScreenBox box;
    for (const engine::MeshRenderer* slab : slabs_)
        engine::AddBoxOnScreen(box, *slab->transform(), {}, slab->size, eye);
    measured.row = box.Empty() ? std::nullopt : std::optional<float>(box.y1);
    return measured.row;
}

} // namespace content
