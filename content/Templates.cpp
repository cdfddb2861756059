// Templates are plain builders: each makes a fresh hierarchy with its components wired.
#include "content/Templates.h"

#include <algorithm>

#include "battle/Character.h"
#include "battle/CharacterUpgrade.h"
#include "battle/CharacterUpgradeManager.h"
#include "battle/Chest.h"
#include "battle/Lock.h"
#include "battle/LockKey.h"
#include "battle/Slot.h"
#include "battle/Tower.h"
#include "battle/TowerPrefabData.h"
#include "content/Burst.h"
#include "content/CoinsToCounter.h"
#include "content/FloorLooks.h"
#include "content/Layout.h"
#include "content/Models.h"
#include "content/RingPulse.h"
#include "platform/engine/Animator.h"
#include "platform/engine/BoxCollider.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/Physics.h"
#include "platform/engine/Rigidbody.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Text.h"
#include "platform/engine/World.h"

namespace content {

using engine::Color;
using engine::CreateObject;
using engine::GameObject;
using engine::Vec3;

namespace {

// Gold sparkles of pickups and opening locks; the coins of a chest.
const BurstDef kSparkle{{1.0f, 0.9f, 0.45f, 1}, {}, 12, 2.5f, 2.0f, 0.1f, 0.6f, false};
constexpr Color kRingGold{1.0f, 0.93f, 0.55f, 1};
// A burst is given either a colour or a material. The material is left empty here; a figure's fall
// and blow bursts leave the colour empty instead.
const BurstDef kCoins{{1.0f, 0.78f, 0.15f, 1}, {}, 10, 2.0f, 3.5f, 0.16f, 0.8f, false};
// Where a pushed figure leaves its floor.
const BurstDef kDust{{0.86f, 0.82f, 0.74f, 1}, {}, 7, 1.6f, 0.5f, 0.16f, 0.5f, false, true};

// Positions are relative to the parent, so a hierarchy can be laid out around its root before
// anyone decides where the root stands.
GameObject* Child(GameObject& parent, const std::string& name, Vec3 localPosition) {
    GameObject* child = CreateObject(name, parent.transform());
    child->transform()->SetLocalPosition(localPosition);
    return child;
}

// `model` names one of the models in Models.h; empty draws a plain box.
engine::MeshRenderer* AddShape(GameObject& object, const std::string& model, Vec3 size,
                               engine::MaterialRef material) {
    auto* renderer = object.AddComponent<engine::MeshRenderer>();
    renderer->model = model;
    renderer->size = size;
    renderer->sharedMaterials = {std::move(material)};
    return renderer;
}

engine::Text* AddLabel(GameObject& object, float fontSize) {
    auto* text = object.AddComponent<engine::Text>();
    // The text stands in the scene beside its figure or pickup instead of on the screen. It is
    // left blank for the owning component to fill.
    text->worldSpace = true;
    text->fontSize = fontSize;
    text->size = {160, 60};
    return text;
}

// The floor must already carry its Tower, which is looked up here; that is why both floor builders
// add the Tower before anything else.
Slot* AddSlot(GameObject& floor, const std::string& name, float x, SlotType type,
              engine::Transform* fallPoint) {
    GameObject* object = Child(floor, name, {x, kSlabTop, 0});
    auto* slot = object->AddComponent<Slot>();
    slot->slotType = type;
    slot->fallPoint = fallPoint;
    slot->tower = floor.GetComponent<Tower>();
    return slot;
}

// The slab in every tower look; only the shown look is active.
void AddLooks(GameObject& floor, Tower& tower, const engine::MaterialRef& material, float width) {
    // Builds one slab for each look and lists it by name in meshDatas. All are left switched off,
    // so no slab shows until the tower picks one.
    GameObject* mesh = Child(floor, "Mesh", {0, 0, 0});
    tower.mesh = mesh->transform();
    GameObject* looks = Child(*mesh, "Meshs", {0, 0, 0});
    for (const std::string& look : TowerLooks()) {
        // The slab is placed by its centre, half a thickness below kSlabTop, which puts its upper
        // face exactly where the slots stand.
        GameObject* object = Child(*looks, "Look " + look, {0, kSlabTop - kSlabThickness / 2, 0});
        AddShape(*object, FloorModel(look), {width, kSlabThickness, kSlabDepth}, material)->castShadows =
            false;
        object->SetActive(false);
        tower.meshDatas.push_back({look, object, {}});
    }
}

// An enemy-side floor: a drop slot facing the floor's enemy slots.
void BuildEnemyFloor(GameObject& root, FloorId id) {
    auto* tower = root.AddComponent<Tower>();
    // The look bought in the shop is the hero's; an enemy's floor keeps the theme's colour.
    tower->keptLook = TowerLooks().front();
    AddLooks(root, *tower, Materials().enemyTower, kSlabWidth);
    // One floor height above this floor's origin, the level at which the next floor up begins.
    tower->endPos = Child(root, "EndPos", {0, kFloorHeight, 0})->transform();
    // The friendly slot gets the left fall point and the enemy slots the right one, so the two
    // sides leave the floor in opposite directions.
    engine::Transform* fallLeft = Child(root, "Fall Left", {-kFallPointX, kSlabTop, 0})->transform();
    engine::Transform* fallRight = Child(root, "Fall Right", {kFallPointX, kSlabTop, 0})->transform();

    Slot* drop = AddSlot(root, "Drop Slot", kDropSlotX, SlotType::Friendly, fallLeft);
    // The drop slot goes in first, so it is slot 0 on each enemy floor and the enemy slots follow
    // it.
    tower->slots.push_back(drop);
    // A floor id that matches neither test leaves this empty: the empty floor then has its drop
    // slot and no enemies.
    std::vector<float> enemyX;
    if (id == kSingleEnemyFloor || id == kBossFloor) enemyX = {kSingleEnemyX};
    if (id == kPairEnemyFloor) enemyX = {kPairEnemyX[0], kPairEnemyX[1]};
    for (size_t i = 0; i < enemyX.size(); ++i) {
        Slot* enemy = AddSlot(root, "Enemy Slot " + std::to_string(i), enemyX[i], SlotType::Enemy, fallRight);
        // Each enemy slot is listed twice: in the drop slot, which needs to know whom a dropped
        // figure faces, and in the tower, which holds all its slots.
        drop->enemySlots.push_back(enemy);
        tower->slots.push_back(enemy);
    }
}

// A hero-side floor: one free place in the middle.
void BuildHeroFloor(GameObject& root) {
    auto* tower = root.AddComponent<Tower>();
    AddLooks(root, *tower, Materials().heroTower, kHeroSlabWidth);
    tower->endPos = Child(root, "EndPos", {0, kFloorHeight, 0})->transform();
    engine::Transform* fall = Child(root, "Fall Left", {-kFallPointX, kSlabTop, 0})->transform();
    tower->slots.push_back(AddSlot(root, "Slot", 0, SlotType::Friendly, fall));
}

// `size` is what the hero is picked up by; `body` is what is drawn: short and chunky, so the power label
// fits between the head and the floor above.
struct Look {
    Vec3 size;
    Vec3 body;
    engine::MaterialRef material;
};

// Names must match exactly; any other name gets the ordinary enemy's shape. The pick-up size is
// taller than the drawn body, as with the hero's 1.6 against 0.9.
Look LookOf(const std::string& look) {
    if (look == "Fat") return {{1.1f, 1.4f, 1.1f}, {1.1f, 0.86f, 1.05f}, Materials().enemy};
    if (look == "Muscle") return {{0.9f, 1.8f, 0.9f}, {1.0f, 0.94f, 0.9f}, Materials().enemy};
    if (look == "Boss") return {{1.3f, 2.4f, 1.3f}, {1.45f, 1.62f, 1.3f}, Materials().boss};
    if (look == "Hero") return {{0.8f, 1.6f, 0.8f}, {0.88f, 0.9f, 0.84f}, Materials().hero};
    return {{0.8f, 1.5f, 0.8f}, {0.88f, 0.88f, 0.84f}, Materials().enemy};
}

// The power label's place over a figure of this height, never higher than the underside of the floor
// above allows wherever that floor stands in the view (seen from below or above, a slab's far edge is the
// one nearest the label).
Vec3 LabelPlace(float bodyHeight, bool topFloor) {
    // The label wants to sit kLabelGap over the head. With a floor above, a tall figure's label is
    // held down at kLabelCeiling, even if that brings it closer to the head; on a top floor it may
    // rise freely.
    float y = bodyHeight + kLabelGap;
    if (!topFloor) y = std::min(y, kLabelCeiling);
    return {0, y, 0};
}

// What a pickup adds to the hero, in gold, so the hero reads as stronger: a crown for an added amount, a
// sword for a multiple, a shield for a percentage; and the cloak of the rewarded boost.
void AddOutfit(GameObject& mesh, CharacterUpgradeManager& outfit, Vec3 body) {
    struct Piece {
        UpgradeType type;
        const char* name;
        engine::Primitive primitive;
        Vec3 at, size, turn;
    };
    // Places are worked out from the body, so the pieces follow a change of its size. For the
    // hero, 0.88 wide and 0.9 high, the sword is at x 0.56 and y 0.558, the shield at x -0.52 and
    // y 0.405.
    const float h = body.y;
    const Piece pieces[] = {
        // Low and wide, so the power label just over the head clears it.
        {UpgradeType::Add, "Hat", engine::Primitive::Cylinder, {0, h - 0.01f, 0}, {0.5f, 0.1f, 0.5f}, {}},
        {UpgradeType::Multiple,
         "Sword",
         engine::Primitive::Cube,
         {0.5f * body.x + 0.12f, 0.62f * h, 0},
         {0.08f, 0.62f, 0.05f},
         {0, 0, -20}},
        {UpgradeType::Percent,
         "Shield",
         engine::Primitive::Cylinder,
         {-0.5f * body.x - 0.08f, 0.45f * h, 0},
         {0.46f, 0.07f, 0.46f},
         {90, 0, 0}},
    };
    for (const Piece& p : pieces) {
        GameObject* piece = Child(mesh, p.name, p.at);
        piece->transform()->SetLocalEulerAngles(p.turn);
        // With no model named, the primitive decides the shape, so it is set right after AddShape.
        AddShape(*piece, "", p.size, Materials().pickup)->primitive = p.primitive;
        piece->SetActive(false);
        // Filed under its upgrade type, by which the manager can find the piece to show. A new
        // upgrade type needs an entry here to be visible on the hero.
        outfit.upgradeObjectDatas.push_back({"", p.type, {piece}});
    }
    GameObject* cloak = Child(mesh, "Cloak", {0, h * 0.55f, 0.3f});
    AddShape(*cloak, "", {0.8f * body.x, h * 0.6f, 0.06f}, Materials().confetti);
    cloak->SetActive(false);
    // The cloak belongs to no upgrade type, so it is passed separately and stays out of the list
    // above.
    outfit.SetCloak(cloak);
    // Called last, when the list and the cloak are complete.
    outfit.OnValidate();
}

// Builds hero, enemies and boss alike; the look's name decides which. The root carries the logic
// and the collider, a Mesh child the drawn body, and a Canvas child the label, so the body can
// turn without turning the number.
void BuildFigure(GameObject& root, const std::string& look, int power) {
    Look shape = LookOf(look);
    bool hero = look == "Hero";
    auto* character = root.AddComponent<Character>();
    // Any look but "Hero" makes an enemy, a misspelt one included.
    character->slotType = hero ? SlotType::Friendly : SlotType::Enemy;
    character->boss = look == "Boss";
    character->healt = power;
    character->movementLayers = engine::Physics::LayerMask(kDragLayer);
    character->selectedDistance = kHeldDepth;
    // The bursts are stored as templates, so nothing of them is in the scene until the character
    // builds one.
    character->confetti = ConfettiTemplate();
    character->hitBurst =
        BurstTemplate({{1.0f, 0.95f, 0.7f, 1}, {}, 8, 3.0f, 1.5f, 0.1f, 0.35f, character->boss});
    // Made of the figure's own material, so the pieces match the body they come from. The blow
    // burst does the same.
    character->fallBurst = BurstTemplate({{}, shape.material, 12, 3.5f, 2.5f, 0.14f, 0.55f, false});
    character->dustBurst = BurstTemplate(kDust);
    character->blowBurst = BurstTemplate({{}, shape.material, 10, 3.0f, 1.8f, 0.13f, 0.45f, false});
    character->bodyWidth = shape.size.x;
    character->floorHalfWidth = kSlabWidth / 2;

    auto* collider = root.AddComponent<engine::BoxCollider>();
    // The root is at the feet, so the box is raised by half its height. It is 0.2 wider and deeper
    // than the figure to make it easier to grab: for the hero 1.0 by 1.6 by 1.0, centred at 0.8.
    collider->center = {0, shape.size.y / 2, 0};
    collider->size = {shape.size.x + 0.2f, shape.size.y, shape.size.z + 0.2f};
    character->boxCollider = collider;

    // The body faces the camera; a fight turns it towards the opponent.
    GameObject* mesh = Child(root, "Mesh", {0, 0, 0});
    mesh->transform()->SetLocalEulerAngles({0, 180, 0});
    const char* model = hero ? kHeroModel : character->boss ? kBossModel : kFigureModel;
    AddShape(*mesh, model, shape.body, shape.material);
    character->mesh = mesh->transform();
    character->animator = mesh->AddComponent<engine::Animator>();
    // The rigidbody is on the mesh, not the root, and kinematic so that physics leaves it alone
    // until the character releases it.
    auto* body = mesh->AddComponent<engine::Rigidbody>();
    body->isKinematic = true;
    character->ragdollRigidbodys = {body};

    // The canvas sits on the anchor (a won fight glides it back to zero); its label floats over the head.
    GameObject* canvas = Child(root, "Canvas", {0, 0, 0});
    character->canvas = canvas->transform();
    // Only the boss stands on a top floor with nothing above it.
    character->healtText =
        AddLabel(*Child(*canvas, "Healt",
                        LabelPlace(shape.body.y + (character->boss ? kCrownHeight : 0), character->boss)),
                 kPowerFontSize);

    if (hero) {
        // The manager is on the root but its pieces hang under the mesh, so they turn with the
        // body.
        auto* outfit = root.AddComponent<CharacterUpgradeManager>();
        outfit->character = character;
        AddOutfit(*mesh, *outfit, shape.body);
    }
}

} // namespace

namespace {

// Each level recolours these, so every world has its own.
struct KeptMaterials {
    // The entries are matched to the members of SharedMaterials by position. Swapping two still
    // compiles and paints the wrong objects, so a new member needs its entry in the same place.
    SharedMaterials m{
        engine::MakeMaterial("Enemy", {0.85f, 0.2f, 0.2f, 1}),
        engine::MakeMaterial("Enemy Tower", {0.55f, 0.3f, 0.3f, 1}),
        engine::MakeMaterial("Hero Tower", {0.35f, 0.5f, 0.8f, 1}),
        engine::MakeMaterial("Hero", {0.2f, 0.45f, 0.95f, 1}),
        engine::MakeMaterial("Boss", {0.45f, 0.1f, 0.5f, 1}),
        engine::MakeMaterial("Pickup", {1.0f, 0.8f, 0.1f, 1}),
        engine::MakeMaterial("Lock", {0.75f, 0.75f, 0.8f, 1}),
        engine::MakeMaterial("Chest", {0.6f, 0.4f, 0.15f, 1}),
        engine::MakeMaterial("Confetti", {1.0f, 0.4f, 0.7f, 1}),
        engine::MakeMaterial("Accent", {0.42f, 0.78f, 0.36f, 1}),
    };
};

} // namespace

// The set is kept per engine world and returned by reference, so a caller can change it in place.
// Templates read it when they build, not when they are made.
SharedMaterials& Materials() {
    return engine::World::Current().Local<KeptMaterials>().m;
}

const std::vector<std::string>& TowerLooks() {
    return FloorLooks();
}

namespace {

// Both groups get kFloorIds entries, so one floor id is a valid index in either. On the hero's
// side all of them build the same floor.
std::shared_ptr<TowerPrefabData> MakeFloorCatalogue() {
    auto data = std::make_shared<TowerPrefabData>();
    TowerPrefabData::TowerGroup enemySide{"Enemy side", {}};
    TowerPrefabData::TowerGroup heroSide{"Hero side", {}};
    // In the order of FloorId, since the id is the index. If kFloorIds grows without a new name
    // here, the last entry is a null pointer.
    const char* names[kFloorIds] = {"Single Enemy Floor", "Pair Enemy Floor", "Empty Floor", "Boss Floor"};
    for (int id = 0; id < kFloorIds; ++id) {
        enemySide.towerPrefab.push_back(
            {names[id], [id](GameObject& root) { BuildEnemyFloor(root, static_cast<FloorId>(id)); }});
        heroSide.towerPrefab.push_back({"Hero Floor", [](GameObject& root) { BuildHeroFloor(root); }});
    }
    // The groups are copied in here, so they must be filled first. The enemy side is group 0, the
    // hero side group 1.
    data->towerGroups = {enemySide, heroSide};
    return data;
}

struct KeptCatalogue {
    std::shared_ptr<TowerPrefabData> data = MakeFloorCatalogue();
};

} // namespace

// Callers share the one catalogue of the current world, so a change made through the pointer is
// seen by all of them.
std::shared_ptr<TowerPrefabData> FloorCatalogue() {
    return engine::World::Current().Local<KeptCatalogue>().data;
}

engine::Template FigureTemplate(const std::string& look, int power) {
    // Look and power are copied into the builder, which may run after the caller's string is gone.
    // FigureTemplate("Boss", 50) builds a character with `boss` set and `healt` at 50.
    return {look, [look, power](GameObject& root) { BuildFigure(root, look, power); }};
}

// One template serves all three kinds of pickup: each kind's look is built and hidden, and the
// component shows the one that fits its type.
engine::Template UpgradeTemplate() {
    return {"Upgrade", [](GameObject& root) {
                auto* upgrade = root.AddComponent<CharacterUpgrade>();
                GameObject* mesh = Child(root, "Mesh", {0, 0, 0});
                upgrade->mesh = mesh;
                const std::pair<UpgradeType, const char*> kinds[] = {{UpgradeType::Add, "Add"},
                                                                     {UpgradeType::Multiple, "Multiple"},
                                                                     {UpgradeType::Percent, "Percent"}};
                for (auto [type, name] : kinds) {
                    GameObject* look = Child(*mesh, name, {0, 0.5f, 0});
                    AddShape(*look, kPickupModel, {0.7f, 0.7f, 0.7f}, Materials().pickup);
                    look->SetActive(false);
                    upgrade->upgradeDatas.push_back({"", type, look});
                }
                // 0.85 is the top of the pickup: its centre at 0.5 plus half of its 0.7 height. A
                // pickup may have a floor above it, so the label's ceiling applies.
                upgrade->infoText = AddLabel(*Child(root, "Info", LabelPlace(0.85f, false)), kPowerFontSize);
                GameObject* sparkle = Child(root, "Sparkle", {0, 0.5f, 0});
                AddShape(*sparkle, kGlowModel, {0.9f, 0.9f, 0.9f}, Materials().pickup);
                upgrade->sparkle = sparkle;
                upgrade->upgradeFx = UpgradeFxTemplate();
                // Has to come after the loop, once all three looks are listed.
                upgrade->OnValidate();
            }};
}

engine::Template KeyTemplate() {
    return {"Key", [](GameObject& root) {
                auto* key = root.AddComponent<LockKey>();
                GameObject* mesh = Child(root, "KeyMesh", {0, 0.8f, 0});
                AddShape(*mesh, kKeyModel, {0.3f, 0.6f, 0.1f}, Materials().pickup);
                // The animator is on the mesh and moves it relative to the key's root, so the
                // component is given both.
                key->SetSceneData(mesh->AddComponent<engine::Animator>(), mesh->transform());
            }};
}

engine::Template LockTemplate() {
    return {"Lock", [](GameObject& root) {
                auto* lock = root.AddComponent<Lock>();
                GameObject* body = Child(root, "Body", {0, 1.0f, -0.5f});
                AddShape(*body, kLockModel, {0.8f, 0.9f, 0.3f}, Materials().lock);
                auto* opening = body->AddComponent<engine::Animator>();
                // Held back so that the opening does not play while the lock is still closed; the
                // lock enables it when it is opened.
                opening->SetEnabled(false);
                // Just in front of the lock: the body is centred at -0.5 and 0.3 deep, so its
                // front is at -0.65 and the keyhole 0.05 nearer the camera.
                lock->key = Child(root, "Keyhole", {0, 1.0f, -0.7f})->transform();
                GameObject* sparkle = Child(root, "OpenFx", {0, 1.0f, -0.6f});
                // Calling build directly fills an object that already exists, which lets burst and
                // ring share one parent.
                BurstTemplate(kSparkle).build(*sparkle);
                RingTemplate(kRingGold).build(*Child(*sparkle, "Ring", {0, 0, 0}));
                // Switched off before a frame can pass, so the short-lived effects start their
                // time when the lock shows them and not when it is made.
                sparkle->SetActive(false);
                lock->openFx = sparkle;
                // The lock receives the recipe for its key, not a key, and can make one when it
                // needs it.
                lock->SetSceneData(opening, KeyTemplate());
            }};
}

engine::Template ChestTemplate() {
    return {
        "Chest", [](GameObject& root) {
            root.AddComponent<Chest>();
            AddShape(*Child(root, "Body", {0, 0.25f, 0}), kChestModel, {0.7f, 0.5f, 0.5f}, Materials().chest);
            // The hinge lies on the body's upper back edge: the body is 0.5 high and 0.5 deep
            // around z 0, which gives y 0.5 and z 0.25. The lid's offset of -0.25 brings it back
            // over the body, so turning the hinge swings the lid open from behind.
            GameObject* hinge = Child(root, "Hinge", {0, 0.5f, 0.25f});
            AddShape(*Child(*hinge, "Lid", {0, 0.1f, -0.25f}), "", {0.7f, 0.2f, 0.5f}, Materials().chest);
            // Glow, coins, ring and the flight to the counter hang on this one object, so
            // switching it on starts them together.
            GameObject* fx = Child(root, "Fx", {0, 0.8f, 0});
            AddShape(*fx, kGlowModel, {0.6f, 0.6f, 0.6f}, Materials().pickup);
            // Coins fly out as it opens.
            BurstTemplate(kCoins).build(*Child(*fx, "Coins", {0, 0, -0.3f}));
            RingTemplate(kRingGold).build(*Child(*fx, "Ring", {0, 0, -0.3f}));
            fx->AddComponent<CoinsToCounter>();
            fx->SetActive(false);
        }};
}

engine::Template ConfettiTemplate() {
    return {"Confetti", [](GameObject& root) {
                // Four columns and three rows. Piece 5 is in column 1 and row 1, at x -0.3 and y
                // 2.5; i / 4 must stay an integer division, or the rows would slant.
                for (int i = 0; i < 12; ++i) {
                    float x = (i % 4 - 1.5f) * 0.6f;
                    float y = 2.0f + (i / 4) * 0.5f;
                    AddShape(*Child(root, "Piece", {x, y, -0.5f}), kConfettiModel, {0.15f, 0.15f, 0.02f},
                             Materials().accent);
                }
            }};
}

engine::Template UpgradeFxTemplate() {
    return {"Upgrade Fx", [](GameObject& root) {
                // A halo behind the hero: in front of it the translucent shell washed the legs grey.
                AddShape(*Child(root, "Halo", {0, 0.5f, 0.55f}), kGlowModel, {1.1f, 1.1f, 0.4f},
                         Materials().pickup);
                // Sparkle and ring are at z -0.4, on the camera's side of the hero, while the halo
                // is behind.
                BurstTemplate(kSparkle).build(*Child(root, "Sparkle", {0, 0.3f, -0.4f}));
                RingTemplate(kRingGold).build(*Child(root, "Ring", {0, 0.6f, -0.4f}));
            }};
}

// A small model of the hero's tower for an advert. It has shapes but no Tower, Character or
// collider, so it takes no part in play.
void BuildAdTower(GameObject& root, const std::string& look) {
    constexpr int kFloors = 3;
    const Look hero = LookOf("Hero");
    // From the root to the top of the hero's head: two full floors, the top slab's height and the
    // drawn body.
    const float height = kFloorHeight * (kFloors - 1) + kSlabTop + hero.body.y;
    GameObject* tower = Child(root, "Scaled", {0, 0, 0});
    // Dividing by the height makes the whole one unit tall. The scale is on a child, which leaves
    // the root's own scale free for the caller to size it.
    tower->transform()->SetLocalScale(Vec3::One() / height);
    for (int i = 0; i < kFloors; ++i) {
        GameObject* slab =
            Child(*tower, "Floor", {0, kFloorHeight * float(i) + kSlabTop - kSlabThickness / 2, 0});
        AddShape(*slab, FloorModel(look), {kHeroSlabWidth, kSlabThickness, kSlabDepth}, Materials().heroTower)
            ->castShadows = false;
    }
    // Stands on the third slab, two floor heights up, turned to the camera like the figures in
    // play.
    GameObject* figure = Child(*tower, "Hero", {0, kFloorHeight * (kFloors - 1) + kSlabTop, 0});
    figure->transform()->SetLocalEulerAngles({0, 180, 0});
    AddShape(*figure, kHeroModel, hero.body, hero.material);
}

} // namespace content
