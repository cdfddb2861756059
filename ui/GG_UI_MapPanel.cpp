/*
 * Turns a zero-based level into a page of the map and a place on that page. SetVariable opens the
 * panel from the saved record, SetActive chooses the pictures and gives each marker its status and
 * kind, and the PlayGame event hides the panel again.
 */
#include "ui/GG_UI_MapPanel.h"

#include "core/EventManager.h"
#include "core/GameData.h"
#include "platform/engine/Image.h"
#include "ui/GG_UI_MapIndicator.h"

void GG_UI_MapPanel::SetSceneData(engine::GameObject* panelValue, engine::Image* currentMap,
                                  engine::Image* nextMap, std::vector<MapImage> images,
                                  std::vector<GG_UI_MapIndicator*> indicators) {
    panel = panelValue;
    img_currentMap = currentMap;
    img_nextMap = nextMap;
    mapImages = std::move(images);
    mapIndicators.assign(indicators.begin(), indicators.end());
}

void GG_UI_MapPanel::OnEnable() {
    events_ += EventManager::PlayGame.Connect(this, &GG_UI_MapPanel::PlayGame);
}

void GG_UI_MapPanel::OnDisable() {
    events_.Clear();
}

void GG_UI_MapPanel::SetVariable(const GameData* data) {
    if (data) SetActive(true, data->levelLoop);
}

void GG_UI_MapPanel::SetActive(bool value, int level) {
    int n = static_cast<int>(mapIndicators.size());
    int m = static_cast<int>(mapImages.size());
    // A negative level would give negative remainders, and so an index outside the pictures.
    if (level < 0) level = 0;
    if (m > 0 && n > 0) {
        // Each run through the markers moves on one pair of pictures, starting over after the
        // last. With 10 markers and 3 pairs, level 34 is run 3, which wraps to pair 0, and marker
        // 4 is the current one.
        const MapImage& pair = mapImages[(level / n) % m];
        if (img_currentMap) img_currentMap->sprite = pair.current;
        if (img_nextMap) img_nextMap->sprite = pair.next;
    }
    if (panel) panel->SetActive(value);
    if (n == 0) return;
    int p = level % n;
    for (int i = 0; i < n; ++i) {
        MapIndicatorStatu statu = i < p    ? MapIndicatorStatu::Complate
                                  : i == p ? MapIndicatorStatu::Current
                                           : MapIndicatorStatu::Empty;
        // Compared as a float: only an even count has a chest marker.
        MapIndicatorType type = static_cast<float>(i) == n * 0.5f - 1 ? MapIndicatorType::Chest
                                : i == n - 1                          ? MapIndicatorType::Boss
                                                                      : MapIndicatorType::Empty;
        if (mapIndicators[i]) mapIndicators[i]->SetActive(statu, type);
    }
}

void GG_UI_MapPanel::PlayGame() {
    if (panel) panel->SetActive(false);
}
