/*
 * Holds the parts of a single step and changes each on its own: fill, indicator and label. The bar
 * that owns the step decides its place through PlaceAt, and a part that is not set is skipped.
 */
#include "ui/GG_UI_ProgressBar_Step_Slider.h"

#include "platform/engine/Widget.h"

void GG_UI_ProgressBar_Step_Slider::SetSceneData(engine::Slider* slider, engine::GameObject* indicatorObject,
                                                 engine::Text* label) {
    progressSlider = slider;
    indicator = indicatorObject;
    levelText = label;
}

void GG_UI_ProgressBar_Step_Slider::SetValue(float val) {
    if (progressSlider) progressSlider->SetValue(val);
}

void GG_UI_ProgressBar_Step_Slider::OpenIndicator() {
    if (indicator) indicator->SetActive(true);
}

void GG_UI_ProgressBar_Step_Slider::CloseIndicator() {
    if (indicator) indicator->SetActive(false);
}

void GG_UI_ProgressBar_Step_Slider::SetLevelText(int level) {
    SetLevelText(std::to_string(level));
}

// Also switches the label on, so setting a text undoes an earlier CloseLevelText.
void GG_UI_ProgressBar_Step_Slider::SetLevelText(const std::string& level) {
    if (!levelText) return;
    levelText->gameObject()->SetActive(true);
    levelText->text = level;
}

void GG_UI_ProgressBar_Step_Slider::CloseLevelText() {
    if (levelText) levelText->gameObject()->SetActive(false);
}

// Centres are worked out from local positions, which stay unchanged here, so repeated layouts do
// not add up: with the step at x 100, a part offset by 12 lands at 112 each time. Only the slider
// is resized.
void GG_UI_ProgressBar_Step_Slider::PlaceAt(engine::Vec2 center, float width) {
    // A part's local position is its offset in pixels from the step's centre.
    for (engine::Widget* widget : gameObject()->GetComponentsInChildren<engine::Widget>(true)) {
        engine::Vec3 offset = widget->transform()->localPosition();
        widget->center = {center.x + offset.x, center.y + offset.y};
        if (widget == progressSlider.get()) widget->size.x = width;
    }
}

std::string GG_UI_ProgressBar_Step_Slider::ShownText() const {
    return levelText && levelText->isActiveAndEnabled() ? levelText->text : std::string();
}
