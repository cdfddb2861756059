/*
 * Looks things up in the live scene and gives their screen position, or nothing as soon as a link
 * in the chain is missing. The hero and the slots are world points projected by OnScreen, whereas
 * buttons supply a screen centre of their own. ScreenPointJson reads a text query and picks one of
 * the three lookups.
 */
#include "app/ScreenPoints.h"

#include <sstream>

#include "app/LevelLayout.h"
#include "battle/Character.h"
#include "battle/Slot.h"
#include "platform/engine/BoxCollider.h"
#include "platform/engine/Button.h"
#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Json.h"
#include "platform/engine/Transform.h"

namespace app {
namespace {

std::optional<engine::Vec2> OnScreen(engine::Vec3 world) {
    engine::Camera* camera = engine::Camera::Main();
    if (!camera) return std::nullopt;
    engine::Vec3 p = camera->WorldToScreenPoint(world);
    return engine::Vec2{p.x, p.y};
}

} // namespace

std::optional<engine::Vec2> HeroPoint() {
    Character* hero = FindHero();
    engine::BoxCollider* collider = hero ? hero->boxCollider.get() : nullptr;
    if (!collider) return std::nullopt;
    return OnScreen(collider->worldCenter());
}

std::optional<engine::Vec2> SlotPoint(int tower, int floor, int slot) {
    Slot* target = SlotAt(LevelLayout(), tower, floor, slot);
    if (!target) return std::nullopt;
    return OnScreen(target->transform()->position());
}

std::optional<engine::Vec2> ButtonPoint(const std::string& name) {
    engine::Button* button = nullptr;
    // When several pressable buttons share the name, the last one in the list is taken.
    for (engine::Button* b : engine::PressableButtons())
        if (b->gameObject()->name() == name) button = b;
    if (!button) return std::nullopt;
    engine::Vec2 center = button->ScreenCenter();
    // A button counts as covered when another one with a strictly higher order contains its
    // centre: order 2 over order 1 gives nothing, two of equal order do not hide each other.
    for (engine::Button* b : engine::PressableButtons())
        if (b != button && b->Contains(center) && b->order > button->order) return std::nullopt;
    return center;
}

std::string ScreenPointJson(const std::string& what) {
    std::istringstream words(what);
    std::string kind, name;
    words >> kind;
    std::optional<engine::Vec2> point;
    int tower = 0, floor = 0, slot = 0;
    if (kind == "hero")
        point = HeroPoint();
    else if (kind == "slot" && words >> tower >> floor >> slot)
        point = SlotPoint(tower, floor, slot);
    else if (kind == "button" && words >> name)
        point = ButtonPoint(name);
    // An unknown kind, a missing or non-numeric index and a thing that was not found all end here:
    // "slot 0 1" fails at the third read and leaves `point` empty.
    if (!point) return "null";
    return engine::Json::Dump(nlohmann::ordered_json{{"x", point->x}, {"y", point->y}});
}

} // namespace app
