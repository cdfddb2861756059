#include "content/Tutorial.h"

#include <algorithm>

#include "battle/Slot.h"
#include "battle/Tower.h"
#include "battle/TowerManager.h"
#include "content/Widgets.h"
#include "ui/GG_UI_Caption.h"
#include "ui/GG_UI_ElementCaptions.h"
#include "ui/GG_UI_Tutorial.h"
#include "ui/TutorialSystem.h"

namespace content {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using Kind = LevelCell::Kind;

namespace {

constexpr int kHandOrder = 15;
// Over the figures' labels, under the hand and every panel.
constexpr int kCaptionOrder = 13;
constexpr Color kCaptionPill{0.1f, 0.1f, 0.18f, 0.78f};
constexpr Color kSkin{1.0f, 0.9f, 0.78f, 1};
constexpr Color kRim{0.22f, 0.16f, 0.2f, 1};

// One round part of the hand, at an offset in pixels from the fingertip, with a dark rim behind it.
void AddHandPart(GameObject& hand, const std::string& name, Vec3 offset, float diameter) {
    // Only the part's transform carries the offset; both images sit at its origin, so the whole
    // hand moves and turns with its parent. The rim is 3 pixels wider on each side: a 64 pixel
    // palm gets a 70 pixel rim.
    GameObject* part = engine::CreateObject(name, hand.transform());
    part->transform()->SetLocalPosition(offset);
    float rim = diameter + 6;
    AddImage(name + " Rim", part->transform(), {}, {rim, rim}, kRim, kHandOrder, rim / 2);
    // One order above the rims, so where parts overlap the skins cover the rims and the hand reads
    // as one outline.
    AddImage(name + " Skin", part->transform(), {}, {diameter, diameter}, kSkin, kHandOrder + 1,
             diameter / 2);
}

// A pointing hand, the tip of its finger at the transform; unturned the finger points up the screen.
engine::Transform* AddHand(engine::Transform* parent) {
    GameObject* hand = engine::CreateObject("Hand", parent);
    AddHandPart(*hand, "Finger Tip", {0, 10, 0}, 24);
    AddHandPart(*hand, "Finger", {0, 30, 0}, 26);
    AddHandPart(*hand, "Thumb", {-30, 62, 0}, 26);
    AddHandPart(*hand, "Palm", {6, 74, 0}, 64);
    hand->SetActive(false);
    return hand->transform();
}

// A gesture overlay: a caption over a pill that shows the motion's span.
GameObject* AddOverlay(engine::Transform* parent, const std::string& name, const std::string& caption,
                       Vec2 span) {
    GameObject* overlay = engine::CreateObject(name, parent);
    AddLabel(name + " Caption", overlay->transform(), {360, 760}, {640, 80}, caption, 56, kHandOrder);
    // Half the shorter side rounds the ends fully: a 420 by 60 span gets radius 30, and 120 by 120
    // becomes a circle of radius 60.
    float radius = std::min(span.x, span.y) / 2;
    AddImage(name + " Span", overlay->transform(), {360, 900}, span, {1, 1, 1, 0.45f}, kHandOrder, radius);
    overlay->SetActive(false);
    return overlay;
}

// A hidden one-line caption on a dark pill, as wide as a phone's line of text allows.
GG_UI_Caption* AddCaption(const std::string& name, engine::Transform* parent) {
    GameObject* object = engine::CreateObject(name, parent);
    auto* caption = object->AddComponent<GG_UI_Caption>();
    float middle = GG_UI_Caption::kHighest + GG_UI_Caption::kHeight / 2;
    caption->pill =
        AddImage(name + " Pill", object->transform(), {360, middle}, {680, GG_UI_Caption::kHeight},
                 kCaptionPill, kCaptionOrder, GG_UI_Caption::kHeight / 2);
    caption->text = AddLabel(name + " Text", object->transform(), {360, middle},
                             {660, GG_UI_Caption::kHeight}, "", 30, kCaptionOrder + 1);
    object->SetActive(false);
    return caption;
}

struct Leg {
    int floor = 0;
    long long sum = 0;
};

// The enemy floors of a column in built order (upgrade cells wait for the take-over), with their sums.
std::vector<Leg> EnemyLegs(const LevelColumn& column) {
    // Enemies of 2 and 3, then an upgrade, then a boss of 10 give the legs {0, 5} and {1, 10}: the
    // upgrade takes no index, while an empty floor still does.
    std::vector<Leg> legs;
    int built = 0;
    for (const LevelCell& cell : column.floors) {
        if (cell.kind == Kind::Upgrade) continue;
        long long sum = 0;
        for (const EnemyPart& enemy : cell.enemies)
            sum += enemy.power;
        if (cell.kind == Kind::Enemies || cell.kind == Kind::Boss) legs.push_back({built, sum});
        ++built;
    }
    return legs;
}

Slot* HeroSlot(const LevelLayout& layout, const TowerManager& heroTower) {
    const auto& cells = layout.columns[0].floors;
    // Bounded by both lists, since the same index reads the cell and the built floor. Without a
    // player cell the result is null and no tutorial is made.
    for (size_t f = 0; f < cells.size() && f < heroTower.towerDatas.size(); ++f)
        if (cells[f].kind == Kind::Player) return heroTower.towerDatas[f].tower->slots.front().get();
    return nullptr;
}

} // namespace

GG_UI_Tutorial* AddTutorialPanel(engine::Transform* parent) {
    GameObject* object = engine::CreateObject("Tutorial", parent);
    auto* panel = object->AddComponent<GG_UI_Tutorial>();
    panel->hand = AddHand(object->transform());
    panel->tutorial_Swipe = AddOverlay(object->transform(), "Tutorial Swipe", "SWIPE", {420, 60});
    panel->tutorial_Horizontal =
        AddOverlay(object->transform(), "Tutorial Horizontal", "SWIPE LEFT AND RIGHT", {520, 60});
    panel->tutorial_Vertical =
        AddOverlay(object->transform(), "Tutorial Vertical", "SWIPE UP AND DOWN", {60, 300});
    panel->tutorial_TapAndHold =
        AddOverlay(object->transform(), "Tutorial TapAndHold", "TAP AND HOLD", {120, 120});
    panel->caption = AddCaption("TutorialCaption", object->transform());
    return panel;
}

void AddElementCaptions(engine::Transform* uiRoot, const GG_UI_Tutorial* tutorial) {
    GameObject* object = engine::CreateObject("ElementCaptions", uiRoot);
    auto* captions = object->AddComponent<GG_UI_ElementCaptions>();
    captions->caption = AddCaption("Caption", object->transform());
    if (tutorial) captions->tutorialCaption = tutorial->caption;
}

bool LevelTeaches(int levelLoop) {
    return levelLoop == 0 && !TutorialSystem::Finished();
}

void AddTutorial(const LevelLayout& layout, const std::vector<TowerManager*>& towers) {
    if (towers.size() < 2 || layout.columns.size() < 2) return;
    Slot* hero = HeroSlot(layout, *towers[0]);
    if (!hero) return;
    std::vector<Slot*> path{hero};
    long long power = 0;
    for (const LevelCell& cell : layout.columns[0].floors)
        if (cell.kind == Kind::Player) power = cell.power;

    std::vector<Leg> legs = EnemyLegs(layout.columns[1]);
    size_t standing = towers[1]->towerDatas.size();
    // Stable, so floors with equal sums keep their built order.
    std::stable_sort(legs.begin(), legs.end(), [](const Leg& a, const Leg& b) { return a.sum < b.sum; });
    for (const Leg& leg : legs) {
        // An equal sum still counts as a win. The legs ascend, so the first one too strong ends
        // the search: power 10 against 8, 15 and 40 grows to 18, then 33, and stops at 40.
        if (leg.sum > power) break;
        path.push_back(towers[1]->towerDatas[leg.floor].tower->slots.front().get());
        power += leg.sum;
        // A win on one of the last three floors takes the tower over: the path ends there.
        if (standing <= 3) break;
        // Of five floors, wins happen with 5, 4 and 3 standing, so the path takes at most three.
        --standing;
    }
    // The hero's slot alone gives the hand nowhere to go.
    if (path.size() < 2) return;
    auto* tutorial = engine::CreateObject("TutorialSystem")->AddComponent<TutorialSystem>();
    tutorial->SetSceneData(path, {0, 0, 0});
}

} // namespace content
