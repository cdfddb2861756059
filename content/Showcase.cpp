/*
 * Sets up a filmed scene on top of an ordinary level, and keeps the list of scenes that can be
 * started by name. BuildShowcaseScene parses a one-row level, builds it, finds the boss, then
 * places a princess and three camera poses around him. All of these are handed to a Creative
 * component, which the button starts. If the text does not parse or holds no boss, it returns
 * before Creative and the button exist.
 */
#include "content/Showcase.h"

#include "battle/Character.h"
#include "battle/Tower.h"
#include "battle/TowerManager.h"
#include "content/Layout.h"
#include "content/LevelScene.h"
#include "content/Models.h"
#include "content/SdkDemo.h"
#include "content/Widgets.h"
#include "flow/GameManager.h"
#include "flow/UIManager.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Log.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/Rigidbody.h"
#include "showcase/Creative.h"

namespace content {

using engine::GameObject;
using engine::Vec3;

namespace {

// The hero can beat the boss: a won showcase makes the princess dance.
constexpr char kShowcaseLevel[] = "Tower 0,Tower 1\nPlayer=60,Boss=50\n";

engine::MeshRenderer* AddShape(GameObject& object, const std::string& model, Vec3 size, engine::Color color) {
    auto* renderer = object.AddComponent<engine::MeshRenderer>();
    renderer->model = model;
    renderer->size = size;
    renderer->sharedMaterials = {engine::MakeMaterial("Princess", color)};
    return renderer;
}

// Kept apart from the scene's other cameras: while it is on, it is the one the game looks through.
engine::Camera* AddShowcaseCamera() {
    GameObject* object = engine::CreateObject("Creative Camera");
    object->tag = "MainCamera";
    auto* camera = object->AddComponent<engine::Camera>();
    // Switched off from the start, so the level's own camera gives the view until the showcase
    // begins.
    object->SetActive(false);
    return camera;
}

// A figure in pink with a gold crown, its body a ragdoll that waits kinematic.
GameObject* AddPrincess(Tower& floor, engine::Rigidbody** body) {
    GameObject* princess = engine::CreateObject("Princess", floor.transform());
    // Relative to the floor, 1.1 to the right of the single enemy place where the boss stands.
    princess->transform()->SetLocalPosition({kSingleEnemyX + 1.1f, kSlabTop, 0});
    GameObject* mesh = engine::CreateObject("Mesh", princess->transform());
    mesh->transform()->SetLocalEulerAngles({0, 180, 0});
    AddShape(*mesh, kFigureModel, {0.7f, 1.4f, 0.7f}, {1.0f, 0.5f, 0.75f, 1});
    mesh->AddComponent<engine::Animator>();
    *body = mesh->AddComponent<engine::Rigidbody>();
    (*body)->isKinematic = true;
    // A child of the mesh, not of the princess, so the crown goes along when the mesh turns or
    // falls.
    GameObject* crown = engine::CreateObject("Crown", mesh->transform());
    crown->transform()->SetLocalPosition({0, 1.42f, 0});
    AddShape(*crown, "", {0.35f, 0.18f, 0.35f}, {1.0f, 0.8f, 0.1f, 1});
    return princess;
}

// Close on the boss from the left, from the right past the princess, then wide.
std::vector<engine::Transform*> AddPoses(Vec3 boss) {
    GameObject* parent = engine::CreateObject("Creative Points");
    // Each pair is an offset from the boss and the camera's angles in degrees. The points are
    // returned in this order, so reordering the rows reorders the shots.
    const Vec3 poses[][2] = {{{-2.5f, 2.2f, -6.5f}, {8, 18, 0}},
                             {{3.0f, 1.8f, -6.0f}, {6, -22, 0}},
                             {{0.5f, 3.5f, -11.0f}, {10, 0, 0}}};
    std::vector<engine::Transform*> out;
    for (const auto& pose : poses) {
        GameObject* point = engine::CreateObject("Point", parent->transform());
        point->transform()->SetPosition(boss + pose[0]);
        point->transform()->SetLocalEulerAngles(pose[1]);
        out.push_back(point->transform());
    }
    return out;
}

} // namespace

// The check and the printed list both read these names, so a new scene is added here once. The
// vector is made on the first call and kept, which is why a reference can be returned.
const std::vector<std::string>& NamedScenes() {
    static const std::vector<std::string> names = {kShowcaseScene, kSdkDemoScene};
    return names;
}

// The comparison is exact, including case.
bool IsNamedScene(const std::string& name) {
    for (const std::string& named : NamedScenes())
        if (named == name) return true;
    return false;
}

// The separator goes before each name but the first, giving "showcase, sdk-demo".
std::string NamedSceneList() {
    std::string list;
    for (const std::string& name : NamedScenes())
        list += (list.empty() ? "" : ", ") + name;
    return list;
}

void BuildShowcaseScene() {
    engine::Camera* showcaseCamera = AddShowcaseCamera();
    LevelLayout layout;
    std::string error;
    if (!ParseLevelText(kShowcaseLevel, kShowcaseScene, layout, error)) {
        engine::Log::Write(error);
        return;
    }
    LevelParts parts = BuildLevel(layout, false);
    Character* boss = nullptr;
    for (Character* enemy : parts.enemies)
        if (enemy->boss) boss = enemy;
    if (!boss) return;
    // The last tower is the boss's, and its first floor is the right one because the level has a
    // single row. A taller level would need the boss's own floor looked up.
    Tower* bossFloor = parts.towers.back()->towerDatas.front().tower.get();

    auto* creative = engine::CreateObject("Creative")->AddComponent<Creative>();
    creative->moveTime = 1.0f;
    creative->creativeCamera = showcaseCamera;
    creative->boss = boss;
    engine::Rigidbody* body = nullptr;
    creative->princess = AddPrincess(*bossFloor, &body);
    // Must follow AddPrincess, which fills in `body`; until then it is null.
    creative->ragdollRb = {body};
    std::vector<engine::Transform*> poses = AddPoses(boss->transform()->position());
    creative->points.assign(poses.begin(), poses.end());
    // All poses share one parent, so the first one's will do; the list must not be empty.
    creative->pointParent = poses.front()->parent();

    engine::Ref<Creative> creativeRef(creative);
    engine::Button* start = AddButton("CreativeButton", parts.gameManager->uIManager->transform(),
                                      {560, 1225}, {260, 80}, "SHOWCASE", 11);
    // The listener refers to the button that owns it, so it holds a Ref. Hiding the button after
    // the start keeps the sequence from being started twice by clicks.
    engine::Ref<engine::Button> startRef(start);
    start->AddListener([creativeRef, startRef] {
        if (creativeRef) creativeRef->CreativeStart();
        if (startRef) startRef->gameObject()->SetActive(false);
    });
}

} // namespace content
