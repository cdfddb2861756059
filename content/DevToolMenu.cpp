/*
 * Builds the developer menu out of widgets and wires it to the page components that act on it.
 * AddDevTool makes a root object that holds an invisible corner button, a panel and the pages. The
 * row helpers put their widgets on the panel and hand back the control, which is then stored in
 * the matching page. Pages hang from the root, not the panel, and are also listed in the root's
 * tools. Button callbacks reach the root or a dropdown through a Ref tested at each click.
 */
#include "content/DevToolMenu.h"

#include <algorithm>
#include <string>

#include "content/Widgets.h"
#include "devtools/DevTool.h"
#include "devtools/DevTool_ABSelect.h"
#include "devtools/DevTool_Example.h"
#include "devtools/DevTool_LevelSelect.h"
#include "devtools/DevTool_RetryButton.h"
#include "devtools/DevTool_Transform.h"
#include "platform/engine/Dropdown.h"
#include "platform/engine/Image.h"
#include "platform/engine/Slider.h"
#include "platform/engine/Toggle.h"
#include "ui/GG_UI_FPS.h"

namespace content {

using engine::Ref;
using engine::Transform;
using engine::Vec2;

namespace {

// Above every panel and the advert overlay: the menu is for developers and covers everything.
constexpr int kOrder = 90;
// Alpha 0 leaves the corner button without a visible colour while it keeps its place and its
// listener.
constexpr engine::Color kClear{0, 0, 0, 0};

// Moves the selection by a signed amount and stops at either end instead of wrapping: with 8
// options and 3 selected, +10 gives 7 and -10 gives 0. An empty list has to return first, because
// last would be -1 and std::clamp needs its lower bound no greater than its upper.
void Step(const Ref<engine::Dropdown>& dropdown, int by) {
    if (!dropdown || dropdown->options.empty()) return;
    int last = static_cast<int>(dropdown->options.size()) - 1;
    dropdown->SetValue(std::clamp(dropdown->value() + by, 0, last));
}

// The dropdown gets no options here, and the arrows do nothing while it has none.
engine::Dropdown* AddLevelRow(Transform* panel, float y) {
    AddLabel("DevToolLevelLabel", panel, {360, y - 60}, {600, 44}, "Level", 32, kOrder + 1);
    auto* dropdown = AddWidget<engine::Dropdown>("DevToolLevel", panel, {360, y}, {300, 70});
    dropdown->order = kOrder + 2;
    Ref<engine::Dropdown> ref(dropdown);
    struct Arrow {
        const char* name;
        const char* caption;
        float x;
        int by;
    };
    // The dropdown spans x 210 to 510 and each arrow is 76 wide, so the inner pair (107 to 183,
    // 537 to 613) and the outer pair (22 to 98, 622 to 698) clear it and each other within the 720
    // width. The step is copied into the callback, since the loop's Arrow is gone by the time of a
    // click.
    for (Arrow a : {Arrow{"DevToolLevelDown10", "-10", 60, -10}, Arrow{"DevToolLevelDown", "-1", 145, -1},
                    Arrow{"DevToolLevelUp", "+1", 575, 1}, Arrow{"DevToolLevelUp10", "+10", 660, 10}})
        AddButton(a.name, panel, {a.x, y}, {76, 70}, a.caption, kOrder + 2)->AddListener([ref, by = a.by] {
            Step(ref, by);
        });
    return dropdown;
}

engine::Dropdown* AddVariantRow(Transform* panel, float y) {
    AddLabel("DevToolVariantLabel", panel, {360, y - 60}, {600, 44}, "Variant", 32, kOrder + 1);
    auto* dropdown = AddWidget<engine::Dropdown>("DevToolVariant", panel, {360, y}, {300, 70});
    dropdown->order = kOrder + 2;
    // Unlike the level row, this one fills its own choices.
    dropdown->options = {"Test4_Control", "Test4_A"};
    return dropdown;
}

engine::Toggle* AddRetryRow(Transform* panel, float y) {
    AddLabel("DevToolRetryLabel", panel, {200, y}, {260, 44}, "Retry button", 32, kOrder + 1);
    auto* toggle = AddWidget<engine::Toggle>("DevToolRetry", panel, {520, y}, {140, 70});
    toggle->order = kOrder + 2;
    return toggle;
}

// Not a page of its own: the frame rate shows at once and for the rest of the run, nothing is saved.
void AddFrameRateRow(Transform* panel, float y) {
    AddLabel("DevToolFpsLabel", panel, {200, y}, {260, 44}, "Frame rate", 32, kOrder + 1);
    auto* toggle = AddWidget<engine::Toggle>("DevToolFps", panel, {520, y}, {140, 70});
    toggle->order = kOrder + 2;
    // Set before the handler is attached, so showing the current state does not call SetShown.
    toggle->SetIsOn(GG_UI_FPS::Shown());
    toggle->onValueChanged = [](bool on) { GG_UI_FPS::SetShown(on); };
}

// Each row's widgets are stored in the page's own slider entry, taken by reference so that the
// page sees them.
void AddSliders(DevTool_Transform& page, Transform* panel, float top) {
    const char* names[6] = {"Pos X", "Pos Y", "Pos Z", "Rot X", "Rot Y", "Rot Z"};
    // The page may hold at most six entries, one for each name. The first three are positions and
    // the rest angles, the same split the ranges below make at index 3.
    for (size_t i = 0; i < page.devSliders.size(); ++i) {
        float y = top + 75 * static_cast<float>(i);
        auto& devSlider = page.devSliders[i];
        devSlider.className = names[i];
        AddLabel("DevToolSliderLabel" + std::to_string(i), panel, {90, y}, {150, 44}, names[i], 28,
                 kOrder + 1);
        auto* slider =
            AddWidget<engine::Slider>("DevToolSlider" + std::to_string(i), panel, {390, y}, {380, 44});
        slider->order = kOrder + 2;
        // Positions within the level's reach; angles once round.
        slider->minValue = i < 3 ? -50.0f : 0.0f;
        slider->maxValue = i < 3 ? 50.0f : 360.0f;
        slider->interactable = true;
        devSlider.slider = Ref<engine::Slider>(slider);
        devSlider.valueText = Ref<engine::Text>(AddLabel("DevToolSliderValue" + std::to_string(i), panel,
                                                         {650, y}, {120, 44}, "", 28, kOrder + 1));
    }
}

// Gives the page an object of its own and adds it to the root's tools, so tools keeps the order of
// these calls. The page comes back with its controls still unset, for the caller to fill in.
template <class Page> Page* AddPage(DevTool& root, Transform* parent, const char* name) {
    auto* page = engine::CreateObject(name, parent)->AddComponent<Page>();
    root.tools.emplace_back(page);
    return page;
}

void AddActions(DevTool& root, Transform* panel) {
    Ref<DevTool> ref(&root);
    AddButton("DevToolSave", panel, {130, 1170}, {200, 90}, "SAVE", kOrder + 2)->AddListener([ref] {
        if (ref) ref->SAVEBUTTON();
    });
    AddButton("DevToolRestart", panel, {360, 1170}, {200, 90}, "RESTART", kOrder + 2)->AddListener([ref] {
        if (ref) ref->RESTARTBUTTON();
    });
    AddButton("DevToolClose", panel, {590, 1170}, {200, 90}, "CLOSE", kOrder + 2)->AddListener([ref] {
        if (ref) ref->CloseDevTool();
    });
}

} // namespace

DevTool* AddDevTool(Transform* parent, Transform* target) {
    engine::GameObject* object = engine::CreateObject("DevTool", parent);
    auto* root = object->AddComponent<DevTool>();
    Ref<DevTool> ref(root);

    // Positions are widget centres, so with a side of 50 the button is centred at (695, 25) and
    // sits flush in the corner of the 720 wide layout.
    float side = kDevToolButtonSide;
    engine::Button* hidden = AddWidget<engine::Button>("DevToolButton", object->transform(),
                                                       {720 - side / 2, side / 2}, {side, side});
    hidden->color = kClear;
    hidden->order = kOrder;
    hidden->AddListener([ref] {
        if (ref) ref->OpenDevTool();
    });
    root->devToolHiddenButtonObj = Ref<engine::GameObject>(hidden->gameObject());

    engine::GameObject* panel = AddPanel("DevToolPanel", object->transform(), kOrder);
    root->devToolPanel = Ref<engine::GameObject>(panel);
    Transform* t = panel->transform();
    panel->GetComponent<engine::Backdrop>()->onBack = [ref] {
        // Going back closes the menu through the same call as the CLOSE button.
        if (ref) ref->CloseDevTool();
    };
    // Nearly opaque: the level's own labels and buttons behind would read through the menu's.
    auto* backdrop = AddWidget<engine::Image>("DevToolBackdrop", t, {360, 640}, {720, 1280});
    backdrop->color = {0.07f, 0.08f, 0.11f, 0.94f};
    backdrop->order = kOrder;
    AddTitle("DevToolTitle", t, "DEV TOOLS", 90, kOrder + 1);
    // The pages stay active with the menu closed, so a level load they scheduled still runs.
    Transform* pages = object->transform();

    AddPage<DevTool_LevelSelect>(*root, pages, "DevTool_LevelSelect")->dropdown =
        Ref<engine::Dropdown>(AddLevelRow(t, 230));
    AddPage<DevTool_ABSelect>(*root, pages, "DevTool_ABSelect")->dropdown =
        Ref<engine::Dropdown>(AddVariantRow(t, 390));
    AddPage<DevTool_RetryButton>(*root, pages, "DevTool_RetryButton")->toggle =
        Ref<engine::Toggle>(AddRetryRow(t, 500));
    auto* transform = AddPage<DevTool_Transform>(*root, pages, "DevTool_Transform");
    transform->target = Ref<Transform>(target);
    // Rows are placed by hand: six sliders 75 apart run from 610 to 985, above the frame rate at
    // 1070 and the buttons at 1170. A further row needs these heights moved.
    AddSliders(*transform, t, 610);
    AddFrameRateRow(t, 1070);
    // Has no row on the panel; it is only listed among the tools.
    AddPage<DevTool_Example>(*root, pages, "DevTool_Example");
    AddActions(*root, t);
    return root;
}

} // namespace content
