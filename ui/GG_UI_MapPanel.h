// The level map shown before a level: the chapter's markers and pictures, hidden once play starts.
#pragma once

#include <string>
#include <vector>

#include "core/Event.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace engine {
class Image;
}
struct GameData;
class GG_UI_MapIndicator;

class GG_UI_MapPanel : public engine::Component {
  public:
    struct MapImage {
        std::string current;
        std::string next;
    };

    void OnEnable() override;
    void OnDisable() override;
    // Handed the saved record by the user-interface root when the level is set up.
    void SetVariable(const GameData* data);
    void SetActive(bool value, int level);
    void PlayGame();

    // Scene data.
    void SetSceneData(engine::GameObject* panelValue, engine::Image* currentMap, engine::Image* nextMap,
                      std::vector<MapImage> images, std::vector<GG_UI_MapIndicator*> indicators);

  private:
    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::Image> img_currentMap;
    engine::Ref<engine::Image> img_nextMap;
    std::vector<MapImage> mapImages;
    std::vector<engine::Ref<GG_UI_MapIndicator>> mapIndicators;
    Connections events_; // ended in the disabled hook, and with the component
};
