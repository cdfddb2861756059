// A bar from the current level to the next: a slider between two level numbers and pictures. It shows
// what its caller sets and keeps no game state.
#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Image.h"
#include "platform/engine/Object.h"
#include "platform/engine/Slider.h"
#include "platform/engine/Text.h"
#include "ui/ProgressBarEnds.h"

class GG_UI_ProgressBar_Slider : public engine::Component {
  public:
    // Scene data; the pictures and labels may be left out.
    void SetSceneData(engine::GameObject* panel, engine::Slider* slider, engine::Image* currentImage,
                      engine::Image* nextImage, engine::Text* currentText, engine::Text* nextText);

    void OpenClosePanel(bool active);
    void OpenBar();
    void CloseBar();
    void CreateProgressBar(float value, float minValue, float maxValue);
    void CreateProgressBar(float value, float minValue, float maxValue, int currentLevel, int nextLevel);
    void SetValue(float val);
    // Glides to the value.
    void SetValue(float value, float duration);
    void SetLevelText(int currentLevel, int nextLevel);

    // What the bar shows, for dumps and tests.
    bool Shown() const { return sliderPanel && sliderPanel->activeInHierarchy(); }
    const engine::Slider* slider() const { return progressSlider.get(); }
    const engine::Text* currentText() const { return ends.currentLevelText.get(); }
    const engine::Text* nextText() const { return ends.nextLevelText.get(); }

  private:
    engine::Ref<engine::GameObject> sliderPanel;
    engine::Ref<engine::Slider> progressSlider;
    ProgressBarEnds ends;
};
