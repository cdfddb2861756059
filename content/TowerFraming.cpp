#include "content/TowerFraming.h"

#include <algorithm>
#include <cmath>

#include "battle/TowerManager.h"
#include "content/Layout.h"
#include "core/EventManager.h"
#include "platform/engine/Camera.h"
#include "sdk/HouseAdOverlay.h"

namespace content {
namespace {

using engine::Vec3;

constexpr float kMapY = 290;
constexpr float kTopStrip = 140;                            // the settings button's lower edge, with room
constexpr float kPlayY = 1080, kPlayTop = kPlayY - 65 - 10; // PLAY's centre and its top edge, with room

float TowerX(size_t column) {
    return static_cast<float>(column) * kTowerSpacing;
}

// Until play starts the map strip covers the top of the screen and PLAY and SHOP its bottom: the towers of
// the first pose stand between them, the camera going back as far as they need.
void KeepBetweenMapAndPlay(Vec3& pose, float height) {
    constexpr float kMapShare = (kMapY + 55) / 1280.0f;
    constexpr float kPlayShare = (1280 - kPlayTop) / 1280.0f;
    // The top slab with room for its far edge seen from below, and the base slab's underside.
    const float top = height - kFloorHeight + kSlabTop + 0.3f, bottom = -0.3f;
    float tan30 = std::tan(30.0f * engine::kDeg2Rad);
    float distance = -pose.z;
    float view = 2 * distance * tan30;
    bool clearOfMap = pose.y + view / 2 - top >= kMapShare * view;
    bool clearOfPlay = bottom - (pose.y - view / 2) >= kPlayShare * view;
    if (clearOfMap && clearOfPlay) return;
    distance = std::max(distance, (top - bottom) / (1 - kMapShare - kPlayShare) / (2 * tan30));
    view = 2 * distance * tan30;
    // As near the pose asked for as keeps the top under the map and the base over PLAY.
    pose.y = std::clamp(pose.y, top + kMapShare * view - view / 2, bottom - kPlayShare * view + view / 2);
    pose.z = -distance;
}

} // namespace

// Pose i looks at towers i and i + 1 (the last at the finish tower), far enough back for both heights.
Vec3 TowerFraming::Pose(size_t i, size_t towers, size_t here, size_t next) {
    size_t last = towers - 1;
    size_t following = std::min(i + 1, last);
    // The hero's narrow slabs on the left, an enemy tower's wide ones on the right, with room beyond them
    // for the long numbers of a later tower's right-hand enemy.
    // At the start the hero's tower stands whole, its plinth with it, clear of the left edge.
    float left = TowerX(i) - kHeroSlabWidth / 2 - (i == 0 ? 0.7f : 0.25f);
    float right = TowerX(i) + kTowerSpacing + kSlabWidth / 2 + 0.4f;
    // The finish tower alone, once the hero stands on it, is seen as closely and in the middle.
    float x = following == i ? TowerX(i) : (left + right) / 2;
    size_t floors = following == i ? here : std::max(here, next);
    float height = static_cast<float>(floors) * kFloorHeight;
    float framed = height + 4.0f;
    // The banner takes a strip at the bottom of the screen and the level bar with the settings button one
    // at the top: tall towers are framed between them, so the hero on top can still be pressed.
    constexpr float kBannerShare = Vessly::HouseAdOverlay::kBannerHeight / 1280.0f;
    constexpr float kTopShare = kTopStrip / 1280.0f;
    float tan30 = std::tan(30.0f * engine::kDeg2Rad);
    // Near enough that both towers' slabs just fill the width, with a little room at the sides.
    float wide = (right - left) / (2 * engine::Camera::aspect() * tan30);
    float distance = std::max(wide, framed / (1 - kBannerShare - kTopShare) / (2 * tan30));
    float view = 2 * distance * tan30;
    float lift = std::max(0.0f, kBannerShare * view - (view - framed) / 2);
    float drop = std::max(0.0f, kTopShare * view - (view - framed) / 2);
    // The top floor ends with its slab; the room above it is empty.
    Vec3 pose{x, (height - kFloorHeight + kSlabTop) / 2 - lift + drop, -distance};
    if (i == 0) KeepBetweenMapAndPlay(pose, height);
    return pose;
}

void TowerFraming::OnEnable() {
    events_ += EventManager::GameOver.Connect(this, &TowerFraming::GameOver);
}

void TowerFraming::GameOver(bool) {
    over_ = true;
}

void TowerFraming::OnDisable() {
    events_.Clear();
}

size_t TowerFraming::Floors(size_t column) const {
    const TowerManager* tower = column < towers.size() ? towers[column].get() : nullptr;
    return tower ? tower->towerDatas.size() : 0;
}

void TowerFraming::OnFrame() {
    if (over_) return;
    size_t count = std::min(towers.size(), points.size());
    for (size_t i = 0; i < count; ++i) {
        if (!points[i]) continue;
        size_t next = std::min(i + 1, count - 1);
        points[i]->SetPosition(Pose(i, count, Floors(i), Floors(next)));
    }
}

} // namespace content
