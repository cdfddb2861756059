/*
 * Drives a slider, its panel and the two level ends with whatever the caller passes in.
 * SetSceneData has to come first: until the panel and slider are set, the calls that need them do
 * nothing. CreateProgressBar sets up the range, and the two SetValue forms then move the bar
 * within it, at once or over time.
 */
#include "ui/GG_UI_ProgressBar_Slider.h"

#include "platform/engine/Tween.h"

void GG_UI_ProgressBar_Slider::SetSceneData(engine::GameObject* panel, engine::Slider* slider,
                                            engine::Image* currentImage, engine::Image* nextImage,
                                            engine::Text* currentText, engine::Text* nextText) {
    sliderPanel = panel;
    progressSlider = slider;
    ends = {currentImage, nextImage, currentText, nextText};
}

void GG_UI_ProgressBar_Slider::OpenClosePanel(bool active) {
    if (active)
        OpenBar();
    else
        CloseBar();
}

void GG_UI_ProgressBar_Slider::OpenBar() {
    if (sliderPanel) sliderPanel->SetActive(true);
}

void GG_UI_ProgressBar_Slider::CloseBar() {
    if (sliderPanel) sliderPanel->SetActive(false);
}

// The range goes in before the value, so that the value is set against the new limits and not
// those of an earlier bar.
void GG_UI_ProgressBar_Slider::CreateProgressBar(float value, float minValue, float maxValue) {
    if (!progressSlider) return;
    progressSlider->minValue = minValue;
    progressSlider->maxValue = maxValue;
    progressSlider->SetValue(value);
}

void GG_UI_ProgressBar_Slider::CreateProgressBar(float value, float minValue, float maxValue,
                                                 int currentLevel, int nextLevel) {
    CreateProgressBar(value, minValue, maxValue);
    SetLevelText(currentLevel, nextLevel);
}

void GG_UI_ProgressBar_Slider::SetValue(float val) {
    if (progressSlider) progressSlider->SetValue(val);
}

// Starts from the value the slider has now, so a glide asked for at 0.4 with target 0.9 runs from
// 0.4 and does not restart at the minimum.
void GG_UI_ProgressBar_Slider::SetValue(float value, float duration) {
    if (!progressSlider) return;
    engine::Slider* slider = progressSlider.get();
    // The tween belongs to the slider and dies with it.
    engine::Tween::Float(*slider, slider->value(), value, duration,
                         [slider](float v) { slider->SetValue(v); });
}

void GG_UI_ProgressBar_Slider::SetLevelText(int currentLevel, int nextLevel) {
    ends.SetLevelText(currentLevel, nextLevel);
}
