// One floor of a tower: a row of slots, a set of looks of which one is shown, and an end marker on which
// the next floor stands.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/Color.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"

namespace engine {
class Transform;
}
class Slot;
class TowerManager;

class Tower : public engine::Component {
  public:
    struct MeshData {
        std::string towerName;
        // A child of the floor carrying a MeshRenderer.
        engine::Ref<engine::GameObject> mesh;
        // The authored colour of each material of the look's renderer, once captured.
        std::vector<engine::Color> colors;
    };

    engine::Ref<TowerManager> towerManager;
    int index = 0;
    // Scaled by the grow and shrink animations; the root, slots and end marker are not.
    engine::Ref<engine::Transform> mesh;
    engine::Ref<engine::Transform> endPos;
    // slots[0] carries the lock of an upgrade floor.
    std::vector<engine::Ref<Slot>> slots;
    std::vector<MeshData> meshDatas;
    // Set on an enemy's floor: it wears this look whatever the shop shows, so friend and foe stay apart.
    std::string keptLook;
    bool firstStart = false;

    void FirstStart();
    // (0, 0, 0, 0) restores the captured colours; any other colour tints every look. A floor that keeps its
    // look takes no tint: the shop's preview is not about it.
    void SetTowerShadow(engine::Color clr);
    // Shows the look of that name, or the kept look if the floor has one.
    void SetTowerMesh(const std::string& towerName);
    void StartAnimation();
    void RemoveAnimation();
    // Authoring helper: fills the looks' meshes from the children of "Meshs".
    void SearchMesh();

    engine::Routine f_StartAnimation();
    engine::Routine f_RemoveAnimation();
};
