/*
 * Builds a row of small bars from a template and shows progress across them. Steps are made under
 * stepGroup, kept in order in steps, and laid out again whenever CreateStep or AddStep changes
 * their number. SetCurrentLevel then paints the whole row from one index and one fill. Entries of
 * steps can be empty, so each use checks them.
 */
#include "ui/GG_UI_ProgressBar_Step.h"

#include "platform/engine/Log.h"
#include "ui/GG_UI_ProgressBar_Step_Slider.h"

namespace {
// Pixels between two steps on the track.
constexpr float kStepGap = 8;
} // namespace

void GG_UI_ProgressBar_Step::SetSceneData(engine::Template step, engine::GameObject* panel,
                                          engine::Widget* group, engine::Image* currentImage,
                                          engine::Image* nextImage, engine::Text* currentText,
                                          engine::Text* nextText) {
    stepPrefab = std::move(step);
    stepPanel = panel;
    stepGroup = group;
    ends = {currentImage, nextImage, currentText, nextText};
}

// Only swaps the list: nothing is created, destroyed or laid out here.
void GG_UI_ProgressBar_Step::Steps(std::vector<engine::Ref<GG_UI_ProgressBar_Step_Slider>> value) {
    steps = std::move(value);
}

void GG_UI_ProgressBar_Step::OpenBar() {
    if (stepPanel) stepPanel->SetActive(true);
}

void GG_UI_ProgressBar_Step::CloseBar() {
    if (stepPanel) stepPanel->SetActive(false);
}

// Laid out once all are made: each step's place depends on how many there are.
void GG_UI_ProgressBar_Step::CreateStep(int stepCount) {
    for (int i = 0; i < stepCount; ++i)
        MakeStep();
    LayOutSteps();
}

// Every step is placed again, since one more step makes all of them narrower.
GG_UI_ProgressBar_Step_Slider* GG_UI_ProgressBar_Step::AddStep() {
    GG_UI_ProgressBar_Step_Slider* step = MakeStep();
    LayOutSteps();
    return step;
}

// Adds the step without placing it, so the caller must run LayOutSteps afterwards. Without a track
// or a template nothing is added and the result is null.
GG_UI_ProgressBar_Step_Slider* GG_UI_ProgressBar_Step::MakeStep() {
    if (!stepGroup || !stepPrefab.build) return nullptr;
    engine::GameObject* object = engine::Instantiate(stepPrefab, stepGroup->transform(), false);
    auto* step = object->GetComponent<GG_UI_ProgressBar_Step_Slider>();
    steps.emplace_back(step);
    return step;
}

// Goes by the group's children and not by the list, so a child that was never listed as a step is
// removed too.
void GG_UI_ProgressBar_Step::ClearStep() {
    if (stepGroup)
        for (int i = 0; i < stepGroup->transform()->childCount(); ++i)
            engine::Destroy(stepGroup->transform()->GetChild(i)->gameObject());
    steps = {};
}

GG_UI_ProgressBar_Step_Slider* GG_UI_ProgressBar_Step::GetStepSlider(int index) const {
    return index >= 0 && index < static_cast<int>(steps.size()) ? steps[index].get() : nullptr;
}

// A bad index, an empty entry and a fill outside 0 to 1 all end in the same log line, with no step
// changed.
void GG_UI_ProgressBar_Step::SetStepValue(int index, float value) {
    GG_UI_ProgressBar_Step_Slider* step = GetStepSlider(index);
    if (!step || value < 0 || value > 1) {
        engine::Log::Write(kOutOfRange);
        return;
    }
    step->SetValue(value);
}

void GG_UI_ProgressBar_Step::SetCurrentLevel(int level, float value, bool stepText, bool stepIndicator) {
    if (level < 0 || value < 0 || value > 1 || level >= static_cast<int>(steps.size())) {
        engine::Log::Write(kOutOfRange);
        return;
    }
    // Emptying all steps first lets the bar go back as well as forward. With four steps, level 2
    // and value 0.25, the fills end as 1, 1, 0.25, 0.
    for (auto& step : steps)
        if (step) step->SetValue(0);
    for (int i = 0; i < level; ++i)
        if (steps[i]) steps[i]->SetValue(1);
    GG_UI_ProgressBar_Step_Slider* current = steps[level].get();
    if (!current) return;
    current->SetValue(value);
    if (stepText) current->SetLevelText(level);
    if (stepIndicator) current->OpenIndicator();
}

void GG_UI_ProgressBar_Step::SetLevelText(int currentLevel, int nextLevel) {
    ends.SetLevelText(currentLevel, nextLevel);
}

void GG_UI_ProgressBar_Step::LayOutSteps() {
    // An empty list would make the width below a division by zero.
    if (!stepGroup || steps.empty()) return;
    float count = static_cast<float>(steps.size());
    // The gaps come off before the split: a track 316 wide with 4 steps gives (316 - 24) / 4 = 73
    // each, with centres 81 apart, and the last step ends at the track's right edge.
    float width = (stepGroup->size.x - kStepGap * (count - 1)) / count;
    float left = stepGroup->center.x - stepGroup->size.x / 2;
    for (size_t i = 0; i < steps.size(); ++i)
        if (steps[i])
            steps[i]->PlaceAt(
                {left + width / 2 + static_cast<float>(i) * (width + kStepGap), stepGroup->center.y}, width);
}
