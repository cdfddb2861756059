// One level marker of the map: shows the one of its nine looks that fits its kind and status.
#pragma once

#include <array>
#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

enum class MapIndicatorType : int32_t { Null = 0, Empty = 1, Boss = 2, Chest = 3 };
enum class MapIndicatorStatu : int32_t { Null = 0, Empty = 1, Current = 2, Complate = 3 };

class GG_UI_MapIndicator : public engine::Component {
  public:
    void SetActive(MapIndicatorStatu statu, MapIndicatorType type);
    void AllObjectClose();

    // Scene data, in the order kind by kind: ahead, current, won.
    void SetSceneData(const std::array<engine::GameObject*, 9>& looks);

  private:
    engine::Ref<engine::GameObject> empty, current, complate;
    engine::Ref<engine::GameObject> bossEmpty, bossCurrent, bossComplate;
    engine::Ref<engine::GameObject> chestEmpty, chestCurrent, chestComplate;
};
