// A chest by a guarding figure: it opens when the guard falls and tells the level-end reward its coins.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace engine {
class GameObject;
class Transform;
} // namespace engine
class Character;

class Chest : public engine::Component {
  public:
    void OnStart() override;
    void OnFrame() override;

    void SetActive(bool value);

    // Scene data of the chest.
    void SetSceneData(int coinValue, engine::GameObject* fxValue, engine::Transform* hingeValue,
                      Character* guard);
    // Read-only views for the dump and tests.
    int GetCoin() const { return coin; }
    Character* GetCharacter() const;

  private:
    int coin = 0;
    engine::Ref<engine::GameObject> fx;
    engine::Ref<engine::Transform> hinge;
    engine::Ref<Character> character;
};
