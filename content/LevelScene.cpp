// The level assembler. Sections: managers and camera, towers (floors, figures, pieces), user interface.
#include "content/LevelScene.h"

#include <algorithm>
#include <cmath>

#include "battle/Character.h"
#include "battle/CharacterUpgrade.h"
#include "battle/Chest.h"
#include "battle/FightManager.h"
#include "battle/Lock.h"
#include "battle/Slot.h"
#include "battle/Tower.h"
#include "battle/TowerManager.h"
#include "battle/TowerPrefabData.h"
#include "content/DevToolMenu.h"
#include "content/DropMarkers.h"
#include "content/LabelClearance.h"
#include "content/Layout.h"
#include "content/LevelPanels.h"
#include "content/ProgressBars.h"
#include "content/RewardScreen.h"
#include "content/Scenery.h"
#include "content/SdkObject.h"
#include "content/Splash.h"
#include "content/Templates.h"
#include "content/Themes.h"
#include "content/TowerFraming.h"
#include "content/Tutorial.h"
#include "content/WidgetMotion.h"
#include "content/Widgets.h"
#include "content/WinFraming.h"
#include "flow/CameraManager.h"
#include "flow/GameManager.h"
#include "flow/LevelManager.h"
#include "flow/UIManager.h"
#include "platform/engine/Application.h"
#include "platform/engine/BoxCollider.h"
#include "platform/engine/Button.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Image.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Skybox.h"
#include "platform/engine/Text.h"
#include "sdk/HapticFeedbackManager.h"
#include "sdk/HouseAdOverlay.h"
#include "sdk/SoundManager.h"
#include "ui/GG_UI_CoinPanel.h"
#include "ui/GG_UI_CurrencyPanel.h"
#include "ui/GG_UI_FPS.h"
#include "ui/GG_UI_LosePanel.h"
#include "ui/GG_UI_MapIndicator.h"
#include "ui/GG_UI_MapPanel.h"
#include "ui/GG_UI_Tutorial.h"
#include "ui/GG_UI_WinPanel.h"
#include "ui/HelperPanel.h"
#include "ui/RatePopUpAndroid.h"
#include "ui/RequestStoreReview.h"

namespace content {

using engine::CreateObject;
using engine::GameObject;
using engine::Ref;
using engine::Vec2;
using engine::Vec3;
using Kind = LevelCell::Kind;

namespace {

// The pan points, the shop point and the camera itself are all set to this tilt, so the opening
// pose and the points agree in angle and differ in position alone.
constexpr float kCameraTilt = 0.0f;
// Centre of the map strip in interface units, with y growing downward. The pictures are 96 high,
// so they cover 242 to 338; the markers share the same centre line.
constexpr float kMapY = 290;
constexpr float kPlayY = 1080;

// The hero's tower, column 0, stands at x = 0 and the others follow to the right: column 2 is at
// twice kTowerSpacing.
float TowerX(size_t column) {
    return static_cast<float>(column) * kTowerSpacing;
}

// ---- managers and camera -------------------------------------------------------------------------

GameManager* AddGameManager(SceneType type) {
    auto* gm = CreateObject("GameManager")->AddComponent<GameManager>();
    gm->sceneType = type;
    return gm;
}

// The floors a column is built with: upgrade cells of enemy towers wait for the take-over, and the hero's
// tower has room to grow.
size_t BuiltFloors(const LevelLayout& layout, size_t column) {
    // Must give the same number of floors as AddTower builds, because the camera is framed from it
    // before the towers exist. A hero column of one floor counts as 2 and one of three as 3; an
    // enemy column of enemies, upgrade, boss counts as 2.
    const auto& cells = layout.columns[column].floors;
    if (column == 0) return std::max<size_t>(2, cells.size());
    return std::count_if(cells.begin(), cells.end(),
                         [](const LevelCell& c) { return c.kind != Kind::Upgrade; });
}

// Frames a tower by its own height and that of its right-hand neighbour. The last column has no
// neighbour and is paired with itself: with three columns, i = 2 gives next = 2. The layout must
// hold at least one column, since size() - 1 wraps around at zero.
Vec3 CameraPose(const LevelLayout& layout, size_t i) {
    size_t next = std::min(i + 1, layout.columns.size() - 1);
    return TowerFraming::Pose(i, layout.columns.size(), BuiltFloors(layout, i), BuiltFloors(layout, next));
}

CameraManager* AddCamera(const LevelLayout& layout) {
    // One point per column, created left to right, so a point's place among the children is its
    // column. AddTowerFraming relies on that order.
    GameObject* points = CreateObject("Camera Points");
    for (size_t i = 0; i < layout.columns.size(); ++i) {
        GameObject* point = CreateObject("Point " + std::to_string(i), points->transform());
        point->transform()->SetPosition(CameraPose(layout, i));
        point->transform()->SetLocalEulerAngles({kCameraTilt, 0, 0});
    }
    // Kept outside "Camera Points": the children of that object are taken as one point per tower,
    // and an extra child would have no tower to match.
    GameObject* shop = CreateObject("Shop Point");
    // Lower, so the towers wearing the look stand above the shop sheet.
    shop->transform()->SetPosition(CameraPose(layout, 0) + Vec3{0, -2.5f, 0});
    shop->transform()->SetLocalEulerAngles({kCameraTilt, 0, 0});

    GameObject* object = CreateObject("Main Camera");
    object->tag = "MainCamera";
    // The level opens on its finish tower, the goal, and pans back to the hero's.
    object->transform()->SetPosition(CameraPose(layout, layout.columns.size() - 1));
    object->transform()->SetLocalEulerAngles({kCameraTilt, 0, 0});
    object->AddComponent<engine::Camera>();
    // The camera is built before the level's theme is looked up, so it starts with the first
    // theme's sky. The level manager gets a sky for every theme.
    object->AddComponent<engine::Skybox>()->material = SkyMaterial(Themes()[0]);
    auto* camera = object->AddComponent<CameraManager>();
    camera->moveType = engine::Ease::OutQuad;
    camera->moveTime = 1.0f;
    camera->playOnStart = true;
    camera->startPan = true;
    camera->pointParent = points->transform();
    camera->shopPoint = shop->transform();
    return camera;
}

// The poses follow the towers as they grow and shrink.
void AddTowerFraming(const CameraManager& camera, const std::vector<TowerManager*>& towers) {
    // Towers and points are both listed in column order, so entry n of one list goes with entry n
    // of the other. This needs AddCamera and every AddTower call to have run already.
    auto* framing = CreateObject("TowerFraming")->AddComponent<TowerFraming>();
    framing->towers.assign(towers.begin(), towers.end());
    for (engine::Transform* point : camera.pointParent->children())
        framing->points.push_back(point);
}

LevelManager* AddLevelManager() {
    auto* level = CreateObject("LevelManager")->AddComponent<LevelManager>();
    level->mat_enemy = Materials().enemy;
    level->mat_enemyTower = Materials().enemyTower;
    // The three lists grow together, so entry n of each comes from Themes()[n]. A theme index is
    // then valid for all of them; adding to one list alone would mix the looks of different
    // themes.
    for (const Theme& theme : Themes()) {
        level->clrs_Enemy.push_back(theme.enemy);
        level->clrs_EnemyTower.push_back(theme.enemyTower);
        level->skyboxes.push_back(SkyMaterial(theme));
    }
    return level;
}

// The hero is dragged over this plane at the slots' depth; it covers every point of the screen.
void AddDragPlane() {
    GameObject* plane = CreateObject("Drag Plane");
    plane->layer = kDragLayer;
    auto* collider = plane->AddComponent<engine::BoxCollider>();
    // The box is 0.1 deep and centred at 0.05, so it reaches from z = 0 to z = 0.1 and one of its
    // faces lies exactly at z = 0.
    collider->center = {0, 0, 0.05f};
    collider->size = {100000, 100000, 0.1f};
}

// ---- towers ---------------------------------------------------------------------------------------

FloorId EnemyFloorId(const LevelCell& cell) {
    // The result picks a prefab within group 0. Boss is tested first, so a boss floor keeps its
    // look whatever its list of enemies holds. An Enemies cell with exactly two gets the pair
    // floor and any other count the single one. Upgrade cells do not come here, as AddTower sets
    // them aside first.
    if (cell.kind == Kind::Boss) return kBossFloor;
    if (cell.kind == Kind::Enemies) return cell.enemies.size() == 2 ? kPairEnemyFloor : kSingleEnemyFloor;
    return kEmptyFloor;
}

Character* PlaceFigure(const std::string& look, int power, Slot* slot) {
    // The figure is created at the slot's world position and not as its child, so the floor must
    // already stand in its final place. AddFloor moves the floor before returning it, which makes
    // this hold.
    GameObject* figure = engine::Instantiate(FigureTemplate(look, power), slot->transform()->position(),
                                             engine::Quat::Identity());
    return figure->GetComponent<Character>();
}

void PlaceChest(const LevelCell& cell, Tower& floor, Character* guard) {
    // A child of the floor, unlike the figures, so its position below is relative to the floor and
    // it moves along with it.
    GameObject* object = engine::Instantiate(ChestTemplate(), floor.transform(), false);
    // Behind and right of the enemies, on the slab.
    object->transform()->SetLocalPosition({kPairEnemyX[1] + 0.15f, kSlabTop, 0.3f});
    Chest* chest = object->GetComponent<Chest>();
    // "Fx" and "Hinge" are looked up by name among the chest's children. The template must keep
    // both names, as the result for "Fx" is used at once.
    chest->SetSceneData(cell.chestCoin, object->transform()->Find("Fx")->gameObject(),
                        object->transform()->Find("Hinge"), guard);
}

void PlaceUpgrade(const LevelCell& cell, Tower& floor) {
    // The upgrade takes the floor's first slot, the same one PopulateHeroFloor uses for the hero;
    // a cell has one kind, so the two never meet on one floor.
    Slot* slot = floor.slots.front().get();
    GameObject* object =
        engine::Instantiate(UpgradeTemplate(), slot->transform()->position(), engine::Quat::Identity());
    auto* upgrade = object->GetComponent<CharacterUpgrade>();
    upgrade->value = cell.value;
    upgrade->upgradeType = cell.upgrade;
    if (cell.hasLock) {
        // The lock hangs on the floor but is told which slot it guards and the step from the level
        // file. Without a lock in the cell, the upgrade is placed alone.
        GameObject* lock = engine::Instantiate(LockTemplate(), floor.transform(), false);
        lock->GetComponent<Lock>()->SetLock(slot, cell.lockStep);
    }
}

// Enemies (and a chest by the first of them) on an enemy floor; the enemies are added to `placed`.
void PopulateEnemyFloor(const LevelCell& cell, Tower& floor, std::vector<Character*>& placed) {
    std::vector<Character*> guards;
    // Enemy i goes to slot i + 1, which leaves slot 0 free. Two enemies fill slots 1 and 2, so a
    // floor needs one slot more than it has enemies. Boss floors are filled the same way from
    // their own list.
    for (size_t i = 0; i < cell.enemies.size(); ++i)
        guards.push_back(PlaceFigure(cell.enemies[i].look, cell.enemies[i].power, floor.slots[i + 1].get()));
    // Neighbours stand a unit apart, closer than a long label is wide: their labels lean apart.
    if (guards.size() == 2)
        for (size_t i = 0; i < 2; ++i)
            if (engine::Text* label = guards[i]->healtText.get()) {
                // Reads the position back so that just x is replaced; the label keeps the height
                // and depth its template gave it. A figure without a label is passed over.
                Vec3 at = label->transform()->localPosition();
                at.x = kPairLabelShift[i];
                label->transform()->SetLocalPosition(at);
            }
    // A chest needs a guard, the floor's first enemy. A cell that asks for a chest but lists no
    // enemies gets none, which also keeps front() from being called on an empty list.
    if (cell.hasChest && !guards.empty()) PlaceChest(cell, floor, guards.front());
    // Appended, not assigned: the list is shared by all columns and ends up ordered by tower from
    // the left, then by floor from the bottom.
    placed.insert(placed.end(), guards.begin(), guards.end());
}

// Cells of any other kind leave the floor empty, so an enemy listed in the hero's column is not
// placed.
void PopulateHeroFloor(const LevelCell& cell, Tower& floor, std::vector<Character*>& placed) {
    if (cell.kind == Kind::Player)
        placed.push_back(PlaceFigure("Hero", cell.power, floor.slots.front().get()));
    if (cell.kind == Kind::Upgrade) PlaceUpgrade(cell, floor);
}

// The caller passes towerDatas.size() as `index`, so a floor's index, its height and its place in
// towerDatas agree. Index 3, for example, stands at three times kFloorHeight. The manager must
// have its prefab catalogue before the first call.
Tower* AddFloor(TowerManager& manager, int group, int id, size_t index) {
    const engine::Template* prefab = manager.towerPrefabData->GetPrefab(group, id);
    GameObject* object = engine::Instantiate(*prefab, manager.transform(), false);
    object->transform()->SetLocalPosition({0, static_cast<float>(index) * kFloorHeight, 0});
    Tower* floor = object->GetComponent<Tower>();
    floor->towerManager = &manager;
    floor->index = static_cast<int>(index);
    // The group and id are stored beside the floor, so the manager's record tells which prefab
    // each floor was made from.
    manager.towerDatas.push_back({group, id, floor});
    return floor;
}

TowerManager* AddTower(const LevelLayout& layout, size_t column, std::vector<Character*>& enemies,
                       std::vector<Character*>& heroes) {
    const LevelColumn& data = layout.columns[column];
    GameObject* object = CreateObject(data.name);
    object->transform()->SetPosition({TowerX(column), 0, 0});
    auto* manager = object->AddComponent<TowerManager>();
    // True for the last column alone. In a level of one column the hero's tower is the finish
    // tower as well.
    manager->finishTower = column + 1 == layout.columns.size();
    manager->towerPrefabData = FloorCatalogue();
    // The same group 1 and prefab 0 that the hero's floors are built from further down; change
    // both places together to keep the looks alike.
    manager->add_GroupID = 1;
    manager->add_PrefabID = 0;
    manager->upgradePrefab = UpgradeTemplate();
    manager->lockPrefab = LockTemplate();

    bool heroTower = column == 0;
    // A tower grows by inserting above its bottom floor, so the hero's tower needs a second floor to grow.
    size_t floors = heroTower ? BuiltFloors(layout, 0) : data.floors.size();
    for (size_t f = 0; f < floors; ++f) {
        // A copy and not a reference, because a hero floor added beyond the level file has no cell
        // and gets a default one.
        const LevelCell cell = f < data.floors.size() ? data.floors[f] : LevelCell{};
        // An upgrade in an enemy tower is recorded in the manager, not built. From then on `f`
        // runs ahead of the floors that stand, which is why AddFloor is given towerDatas.size():
        // enemies, upgrade, boss become floors 0 and 1 with no gap between them.
        if (!heroTower && cell.kind == Kind::Upgrade) {
            manager->towerUpgrades.push_back({cell.hasLock, cell.lockStep, cell.value, cell.upgrade});
            continue;
        }
        if (heroTower) {
            PopulateHeroFloor(cell, *AddFloor(*manager, 1, 0, manager->towerDatas.size()), heroes);
        } else {
            FloorId id = EnemyFloorId(cell);
            PopulateEnemyFloor(cell, *AddFloor(*manager, 0, id, manager->towerDatas.size()), enemies);
        }
    }
    return manager;
}

// A flat ring over a slot, drawn translucent; hidden until needed.
engine::GameObject* AddRing(const std::string& name, engine::Color color) {
    GameObject* ring = CreateObject(name);
    auto* shape = ring->AddComponent<engine::MeshRenderer>();
    shape->primitive = engine::Primitive::Cylinder;
    shape->size = {1.3f, 0.05f, 1.0f};
    shape->sharedMaterials = {engine::MakeMaterial(name, color)};
    ring->SetActive(false);
    return ring;
}

// The ring where the hero may land wears the theme's accent, lightened; a refused drop stays red.
void AddDropMarkers(Character* hero, engine::Color accent) {
    auto* markers = CreateObject("DropMarkers")->AddComponent<DropMarkers>();
    markers->hero = hero;
    // Moves a channel 35% of the way to full: 0.2 becomes 0.2 + 0.8 * 0.35 = 0.48, while 1 stays
    // 1, so the result cannot leave the range 0 to 1.
    auto lighten = [](float c) { return c + (1 - c) * 0.35f; };
    markers->target = AddRing("DropTarget", {lighten(accent.r), lighten(accent.g), lighten(accent.b), 0.55f});
    markers->refused = AddRing("DropRefused", {1.0f, 0.25f, 0.2f, 0.6f});
}

// ---- user interface -------------------------------------------------------------------------------

// Ten markers over the chapter pictures; the play button sits on the map, which hides when play starts.
GG_UI_MapPanel* AddMapPanel(engine::Transform* parent) {
    GameObject* map = CreateObject("MapPanel", parent);
    auto* panel = map->AddComponent<GG_UI_MapPanel>();
    // Has to stay the first child of the map panel: AddUserInterface fetches it with GetChild(0)
    // to hang the play button on it.
    GameObject* content = CreateObject("MapContent", map->transform());
    // A strip under the level bar, clear of the tallest towers a level starts with.
    auto* current = AddWidget<engine::Image>("CurrentMap", content->transform(), {360, kMapY}, {640, 96});
    auto* next = AddWidget<engine::Image>("NextMap", content->transform(), {360, kMapY}, {640, 96});
    current->radius = next->radius = 24;
    current->edge = next->edge = engine::Widget::Edge::kTop;
    current->color = {1, 1, 1, 0.35f};
    // The next picture lies exactly over the current one and starts fully transparent, so it does
    // not cover it.
    next->color = {1, 1, 1, 0.0f};
    // Rows are the marker's kind (plain, boss, chest) and columns its status. The same order gives
    // the index into `objects`, kind * 3 + status: a boss in status 2 is entry 5.
    const engine::Color looks[3][3] = {{{0.6f, 0.6f, 0.6f, 1}, {1, 1, 1, 1}, {0.3f, 0.8f, 0.3f, 1}},
                                       {{0.5f, 0.2f, 0.5f, 1}, {0.9f, 0.3f, 0.9f, 1}, {0.3f, 0.8f, 0.3f, 1}},
                                       {{0.6f, 0.45f, 0.2f, 1}, {1, 0.8f, 0.2f, 1}, {0.3f, 0.8f, 0.3f, 1}}};
    std::vector<GG_UI_MapIndicator*> indicators;
    for (int i = 0; i < 10; ++i) {
        // Centres run from 72 to 648 in steps of 64, which is symmetric about the screen's middle
        // at 360. Markers are 44 wide, so 20 remains between neighbours; another count needs a new
        // start and step.
        Vec2 at{72.0f + i * 64.0f, kMapY};
        GameObject* marker = CreateObject("Marker " + std::to_string(i), content->transform());
        auto* indicator = marker->AddComponent<GG_UI_MapIndicator>();
        std::array<GameObject*, 9> objects{};
        for (int kind = 0; kind < 3; ++kind) {
            for (int status = 0; status < 3; ++status) {
                auto* image = AddWidget<engine::Image>("Look", marker->transform(), at, {44, 44});
                image->radius = 12;
                image->edge = engine::Widget::Edge::kTop;
                image->color = looks[kind][status];
                image->order = 1;
                // Chest and boss levels by shape too, not by colour only.
                if (kind > 0) AddIcon("Icon", image->transform(), at, 30, kind == 1 ? "boss" : "chest", 2);
                objects[kind * 3 + status] = image->gameObject();
            }
        }
        indicator->SetSceneData(objects);
        // All nine looks lie on the same spot, so they are closed until one is chosen. The
        // indicator must receive them first, or it would have nothing to close.
        indicator->AllObjectClose();
        indicators.push_back(indicator);
    }
    panel->SetSceneData(content, current, next, {{"chapter-1", "chapter-2"}, {"chapter-2", "chapter-3"}},
                        indicators);
    return panel;
}

UIManager* AddUserInterface() {
    GameObject* root = CreateObject("UI");
    auto* ui = root->AddComponent<UIManager>();
    engine::Transform* parent = root->transform();

    ui->levelText = AddWidget<engine::Text>("LevelText", parent, {360, 90}, {640, 70});
    ui->levelText->edge = engine::Widget::Edge::kTop;

    ui->mapPanel = AddMapPanel(parent);
    // The button's listener outlives this function, so it captures a Ref and tests it before the
    // call instead of holding the bare pointer.
    Ref<UIManager> uiRef(ui);
    engine::Transform* mapContent = ui->mapPanel->transform()->GetChild(0);
    engine::Button* play = AddButton("PlayButton", mapContent, {360, kPlayY}, {360, 130}, "PLAY", 10);
    play->edge = engine::Widget::Edge::kBottom;
    play->AddListener([uiRef] {
        if (uiRef) uiRef->PLAYGAME();
    });
    // Child 0 of a button is its label. It moves from 360 to 390 to make room for the icon, which
    // is centred at 280.
    play->transform()->GetChild(0)->gameObject()->GetComponent<engine::Text>()->center.x += 30;
    // Widgets take screen positions, not offsets from their parent, so the icon's 1080 has to
    // equal kPlayY to stay level with the button.
    AddIcon("PlayIcon", play->transform(), {280, 1080}, 56, "play", 11);
    play->gameObject()->GetComponent<ButtonBounce>()->pulse = true;

    GameObject* winObject = CreateObject("WinPanel", parent);
    auto* win = winObject->AddComponent<GG_UI_WinPanel>();
    win->winPanel = AddPanel("WinContent", winObject->transform(), 20);
    AddTitle("WinTitle", win->winPanel->transform(), "LEVEL COMPLETE", 315);
    // Stars at x = 270, 360 and 450; the middle one is larger and sits 10 higher. Order 21 draws
    // them over the panel's 20.
    for (int i = 0; i < 3; ++i)
        AddIcon("WinStar", win->winPanel->transform(), {270.0f + 90 * i, i == 1 ? 235.0f : 245.0f},
                i == 1 ? 84.0f : 68.0f, "star", 21);
    // The reward screen's get and claim buttons confirm the win: each pays, then goes on.
    ui->currencyPanel = AddCurrencyPanel(parent, win->winPanel->transform());
    ui->winPanel = win;
    CreateObject("WinFraming")->AddComponent<WinFraming>()->winPanel = win->winPanel;

    GameObject* loseObject = CreateObject("LosePanel", parent);
    auto* lose = loseObject->AddComponent<GG_UI_LosePanel>();
    lose->losePanel = AddPanel("LoseContent", loseObject->transform(), 20);
    AddTitle("LoseTitle", lose->losePanel->transform(), "LEVEL FAILED");
    Ref<GG_UI_LosePanel> loseRef(lose);
    // Below the towers' base and above the banner; retrying is the one to press, so it leads in green.
    engine::Button* next =
        AddButton("LoseButton", lose->losePanel->transform(), {360, 1095}, {300, 90}, "CONTINUE", 21);
    next->color = {0.42f, 0.47f, 0.58f, 1};
    next->AddListener([loseRef] {
        if (loseRef) loseRef->LoseGame();
    });
    engine::Button* retry =
        AddButton("RetryButton", lose->losePanel->transform(), {360, 965}, {380, 120}, "RETRY", 21);
    retry->color = {0.3f, 0.75f, 0.35f, 1};
    retry->transform()->GetChild(0)->gameObject()->GetComponent<engine::Text>()->center.x += 30;
    AddIcon("RetryIcon", retry->transform(), {255, 965}, 54, "retry", 22);
    retry->AddListener([loseRef] {
        if (loseRef) loseRef->RestartLevel();
    });
    lose->retryButton = retry->gameObject();
    ui->losePanel = lose;
    ui->tutorial = AddTutorialPanel(parent);
    ui->helperPanel = AddHelperPanel(parent);

    AddTowerShop(parent);
    AddSettings(parent, *ui);
    ui->reviewRequest = AddReviewPrompt(parent);

    auto* fps = CreateObject("FPS", parent)->AddComponent<GG_UI_FPS>();
    // Above the banner's strip.
    fps->fpsDisplay = AddWidget<engine::Text>("FPSText", fps->transform(), {90, 1150}, {160, 40});
    fps->fpsDisplay->fontSize = 24;
    fps->fpsDisplay->edge = engine::Widget::Edge::kBottom;
    // Switches the text's own object and leaves the one carrying the component active.
    fps->fpsDisplay->gameObject()->SetActive(GG_UI_FPS::Shown());
    return ui;
}

} // namespace

// The order of steps matters. The camera points and towers come before the framing that pairs
// them, and the interface before the progress bar, captions and debug menu that hang on it. The
// game manager's gameData must be available by the time the theme is chosen.
LevelParts BuildLevel(const LevelLayout& layout, bool mayTeach) {
    LevelParts parts;
    GameManager* gm = parts.gameManager = AddGameManager(SceneType::Game);
    gm->cameraManager = AddCamera(layout);
    gm->levelManager = AddLevelManager();
    CreateObject("FightManager")->AddComponent<FightManager>();
    AddHelperManager();
    AddDragPlane();
    // Column 0 alone can add to this list. It stays empty when that column has no Player cell, and
    // the drop markers then get a null hero.
    std::vector<Character*> heroes;
    for (size_t column = 0; column < layout.columns.size(); ++column)
        parts.towers.push_back(AddTower(layout, column, parts.enemies, heroes));
    AddTowerFraming(*gm->cameraManager, parts.towers);
    CreateObject("LabelClearance")->AddComponent<LabelClearance>();
    const int themeIndex = LevelManager::ThemeIndex(gm->gameData->level, int(Themes().size()));
    const Theme& theme = Themes()[themeIndex];
    // The accent material is shared, so this one assignment recolours whatever wears it, whether
    // built already or later.
    Materials().accent->color = theme.accent;
    AddScenery(layout.columns.size(), theme, size_t(themeIndex));
    AddDropMarkers(heroes.empty() ? nullptr : heroes.front(), theme.accent);
    gm->uIManager = AddUserInterface();
    // levelLoop counts from zero and players count from one: a levelLoop of 4 is shown as level 5.
    AddLevelProgress(gm->uIManager->transform(), parts.towers, gm->gameData->levelLoop + 1);
    if (mayTeach && LevelTeaches(gm->gameData->levelLoop)) AddTutorial(layout, parts.towers);
    // Footage teaches nothing.
    if (mayTeach) AddElementCaptions(gm->uIManager->transform(), gm->uIManager->tutorial.get());
    // Only developers get the debug menu; its transform page moves the hero's tower.
    if (engine::Application::isDevelopmentBuild())
        AddDevTool(gm->uIManager->transform(), parts.towers.empty() ? nullptr : parts.towers[0]->transform());
    return parts;
}

void BuildLevelScene(const LevelLayout& layout) {
    // The returned parts can be dropped, since the objects belong to the scene and not to the
    // LevelParts.
    BuildLevel(layout, true);
}

void BuildLoadingScene(bool splash) {
    // Before the game manager: its loading state asks the consent gate to start.
    AddSdkObject();
    AddGameManager(SceneType::Loading);
    // Kept across scene loads.
    CreateObject("HapticFeedbackManager")->AddComponent<HapticFeedbackManager>();
    CreateObject("SoundManager")->AddComponent<SoundManager>();
    CreateObject("RatePopUpAndroid")->AddComponent<RatePopUpAndroid>();
    if (splash) AddSplashScreen();
}

void BuildMainScene() {
    AddGameManager(SceneType::Main);
}

} // namespace content
