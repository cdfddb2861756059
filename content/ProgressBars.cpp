/*
 * Builds two kinds of progress display and wires their parts together. The level bar has a
 * numbered badge at each end and a group between them, and it is handed a template from which its
 * steps can be made; a separate component on the same object ties the bar to the level's towers
 * and number. The plain bar is a single slider. In each case the widgets are created first and
 * then passed over through SetSceneData, and anything that closes them must come after that.
 */
#include "content/ProgressBars.h"

#include "battle/TowerManager.h"
#include "content/Widgets.h"
#include "platform/engine/Slider.h"
#include "ui/GG_UI_LevelProgress.h"
#include "ui/GG_UI_ProgressBar_Slider.h"
#include "ui/GG_UI_ProgressBar_Step.h"
#include "ui/GG_UI_ProgressBar_Step_Slider.h"

namespace content {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

namespace {

constexpr int kBarOrder = 2;
constexpr float kBarX = 360; // the middle of the screen
constexpr float kBarY = 170;
constexpr Color kCurrent{0.3f, 0.8f, 0.35f, 1};
constexpr Color kNext{0.55f, 0.55f, 0.6f, 1};

// A part of a step at an offset in pixels from the step's centre (the step lays its parts out).
template <class W> W* AddPart(GameObject& step, const std::string& name, engine::Vec3 offset, Vec2 size) {
    // The widget's own centre is left at zero, because its place comes from the local offset set
    // next, measured from the step.
    W* part = AddWidget<W>(name, step.transform(), {}, size);
    part->transform()->SetLocalPosition(offset);
    part->order = kBarOrder;
    return part;
}

engine::Template StepTemplate() {
    return {"Step", [](GameObject& root) {
                auto* step = root.AddComponent<GG_UI_ProgressBar_Step_Slider>();
                auto* fill = AddPart<engine::Slider>(root, "Fill", {}, {80, 40});
                fill->handle = false;
                auto* marker = AddPart<engine::Image>(root, "Indicator", {0, 22, 0}, {14, 14});
                marker->radius = 7;
                auto* label = AddPart<engine::Text>(root, "Label", {0, -28, 0}, {60, 30});
                label->fontSize = 24;
                // The parts must be handed over before the two Close calls, which act on them.
                // Each new step thus starts with its indicator and level number hidden.
                step->SetSceneData(fill, marker->gameObject(), label);
                step->CloseIndicator();
                step->CloseLevelText();
            }};
}

// A level number on a round badge at one end of a bar.
engine::Text* AddEnd(engine::Transform* parent, const std::string& name, Vec2 at, Color badge,
                     engine::Image** image) {
    *image = AddImage(name + "Image", parent, at, {56, 56}, badge, kBarOrder, 28);
    (*image)->edge = engine::Widget::Edge::kTop;
    // Created with no text; the number is filled in later through the pointer returned here.
    engine::Text* label = AddLabel(name + "Text", parent, at, {56, 56}, "", 30, kBarOrder);
    label->edge = engine::Widget::Edge::kTop;
    return label;
}

} // namespace

GG_UI_LevelProgress* AddLevelProgress(engine::Transform* parent, const std::vector<TowerManager*>& towers,
                                      int levelNumber) {
    GameObject* object = engine::CreateObject("LevelProgress", parent);
    auto* bar = object->AddComponent<GG_UI_ProgressBar_Step>();
    GameObject* panel = engine::CreateObject("StepPanel", object->transform());
    engine::Image* currentImage = nullptr;
    engine::Image* nextImage = nullptr;
    engine::Text* current =
        AddEnd(panel->transform(), "CurrentLevel", {kBarX - 206, kBarY}, kCurrent, &currentImage);
    engine::Text* next = AddEnd(panel->transform(), "NextLevel", {kBarX + 206, kBarY}, kNext, &nextImage);
    // Fully transparent: it marks out the area for the steps. At 320 wide it covers x = 200 to
    // 520, while the badges, centred at 154 and 566, end at 182 and 538, which leaves 18 free on
    // each side.
    auto* group =
        AddImage("StepGroup", panel->transform(), {kBarX, kBarY}, {320, 40}, {0, 0, 0, 0}, kBarOrder);
    group->edge = engine::Widget::Edge::kTop;
    bar->SetSceneData(StepTemplate(), panel, group, currentImage, nextImage, current, next);
    bar->CloseBar();

    auto* progress = object->AddComponent<GG_UI_LevelProgress>();
    progress->progressBar = bar;
    progress->towers.assign(towers.begin(), towers.end());
    progress->levelNumber = levelNumber;
    return progress;
}

GG_UI_ProgressBar_Slider* AddPlainBar(engine::Transform* parent, float centerY, float width, int order) {
    GameObject* object = engine::CreateObject("ProgressBar", parent);
    auto* bar = object->AddComponent<GG_UI_ProgressBar_Slider>();
    auto* slider = AddWidget<engine::Slider>("Slider", object->transform(), {360, centerY}, {width, 48});
    slider->handle = false;
    slider->order = order;
    // The four nulls stand for optional parts this bar does without; it has just its root object
    // and the slider.
    bar->SetSceneData(object, slider, nullptr, nullptr, nullptr, nullptr);
    return bar;
}

} // namespace content
