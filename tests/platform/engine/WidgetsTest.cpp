// The switch, the slider and the drop-down list driven by the finger through the input queue, as the
// window and scripts drive them.
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/Button.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Dropdown.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Image.h"
#include "platform/engine/Input.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Slider.h"
#include "platform/engine/Toggle.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

class Widgets : public ::testing::Test {
  protected:
    // The component is attached first and placed afterwards, so a widget has its defaults until
    // these two assignments. The returned pointer owns nothing; the object belongs to the world.
    template <class T> T* Add(Vec2 center, Vec2 size) {
        T* widget = CreateObject("Widget")->AddComponent<T>();
        widget->center = center;
        widget->size = size;
        return widget;
    }
    // Press and release go into separate frames, so the widget sees one whole frame with the
    // finger down before it lifts.
    static void Tap(Vec2 p) {
        Input::QueuePointerDown(p);
        Engine::Step();
        Input::QueuePointerUp(p);
        Engine::Step();
    }
    // Takes four frames: press, halfway, end, release. A drag from {360, 640} to {360, 900} passes
    // through {360, 770}, so the widget sees the finger travel and not just jump to its end.
    static void Drag(Vec2 from, Vec2 to) {
        Input::QueuePointerDown(from);
        Engine::Step();
        Input::QueuePointerMove((from + to) * 0.5f);
        Engine::Step();
        Input::QueuePointerMove(to);
        Engine::Step();
        Input::QueuePointerUp(to);
        Engine::Step();
    }
    testsupport::TestWorld world_;
};

// Each option's text is its own index, so option 12 reads "12".
Dropdown* Numbers(Dropdown* list, int count) {
    for (int i = 0; i < count; ++i)
        list->options.push_back(std::to_string(i));
    return list;
}

TEST_F(Widgets, ADropDownOpensPicksScrollsAndClosesOnAPressElsewhere) {
    Dropdown* list = Numbers(Add<Dropdown>({360, 200}, {300, 60}), 30);
    int changes = 0;
    list->onValueChanged = [&](int) { ++changes; };
    Tap(list->center);
    ASSERT_TRUE(list->expanded());
    EXPECT_EQ(list->RowCount(), 8);
    EXPECT_GT(list->ListCenter().y, list->center.y) << "room below: the list opens under the box";
    Vec2 row;
    // RowCenter answers false for a row that is scrolled out of view, so its result is checked
    // before the point is tapped.
    ASSERT_TRUE(list->RowCenter(3, &row));
    Tap(row);
    EXPECT_FALSE(list->expanded());
    EXPECT_EQ(list->value(), 3);

    // Dragging the rows up five rows brings later options into view and picks nothing.
    Tap(list->center);
    // Read and not assumed to be 0, since the list is reopened with option 3 already chosen.
    int first = list->firstRow();
    Vec2 middle = list->ListCenter();
    // y grows downwards, so subtracting moves the finger up: 5 rows of 60 make 300 units.
    Drag(middle, middle - Vec2{0, 5 * list->size.y});
    EXPECT_TRUE(list->expanded());
    EXPECT_EQ(list->firstRow(), first + 5);
    EXPECT_EQ(list->value(), 3);
    EXPECT_FALSE(list->RowCenter(0, &row));
    ASSERT_TRUE(list->RowCenter(12, &row));
    Tap(row);
    EXPECT_EQ(list->value(), 12);

    // Dragged past the end, the list stops at its last rows.
    Tap(list->center);
    // 100 rows is far more than the 30 options allow. With 8 rows in view the first row can be at
    // most 22, which shows options 22 to 29.
    Drag(list->ListCenter(), list->ListCenter() - Vec2{0, 100 * list->size.y});
    EXPECT_EQ(list->firstRow(), 30 - 8);

    Tap({50, 1200});
    EXPECT_FALSE(list->expanded()) << "a press elsewhere closes the list";
    EXPECT_EQ(list->value(), 12);
    // Only the picks of 3 and 12 count as changes; neither the scrolling nor the closing press
    // raises one.
    EXPECT_EQ(changes, 2);
}

TEST_F(Widgets, ADropDownNearTheFootOpensAboveAndTakesPressesOverWhatItCovers) {
    // The foot of the box is at 1130, so three rows of 60 below it would reach 1310, past the
    // design height of 1280. That leaves the space above.
    Dropdown* list = Numbers(Add<Dropdown>({360, 1100}, {300, 60}), 3);
    Button* under = Add<Button>({360, 1000}, {300, 60});
    int clicks = 0;
    under->AddListener([&] { ++clicks; });
    Tap(list->center);
    EXPECT_LT(list->ListCenter().y, list->center.y);
    Vec2 row;
    ASSERT_TRUE(list->RowCenter(1, &row));
    EXPECT_TRUE(under->Contains(row));
    Tap(row);
    EXPECT_EQ(list->value(), 1);
    EXPECT_EQ(clicks, 0) << "the open list was on top";
    // The same button takes a press once the pick has closed the list, so the zero before came
    // from being covered.
    Tap(under->center);
    EXPECT_EQ(clicks, 1);
}

TEST_F(Widgets, ASliderIsDisplayOnlyUntilMadeInteractableThenFollowsTheFinger) {
    // Centred on 360 and 400 wide, the slider ends at x = 560, which is where the taps land.
    Slider* slider = Add<Slider>({360, 640}, {400, 40});
    slider->minValue = -50;
    slider->maxValue = 50;
    Tap({560, 640});
    EXPECT_FLOAT_EQ(slider->value(), 0) << "a progress bar takes no press";

    slider->interactable = true;
    Tap({560, 640});
    EXPECT_FLOAT_EQ(slider->value(), 50);
    // The value -12.5 lies 37.5 of 100 units along the range, a point inside the track, so nothing
    // is clamped here. The drag ends at y = 700, below the slider's own 620 to 660.
    Drag({slider->TrackX(50), 640}, {slider->TrackX(-12.5f), 700});
    EXPECT_NEAR(slider->value(), -12.5f, 1e-4f) << "the finger may leave the track's height";
    // The press lands at the place for 0 while the value is -12.5, so a drag need not begin at the
    // current value.
    Drag({slider->TrackX(0), 640}, {2000, 640});
    EXPECT_FLOAT_EQ(slider->value(), 50) << "held at its end";
}

TEST_F(Widgets, ASwitchFlipsOnATapAndNotOnAPressReleasedOutside) {
    Toggle* toggle = Add<Toggle>({360, 640}, {140, 70});
    std::vector<bool> seen;
    toggle->onValueChanged = [&](bool on) { seen.push_back(on); };
    Tap(toggle->center);
    Tap(toggle->center);
    // The press starts on the switch but lifts at y = 900, below its foot at 675, so no third
    // change is recorded.
    Drag(toggle->center, {360, 900});
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

} // namespace

// On a screen taller than the design one, a widget held to an edge keeps its distance to that edge (inside
// the safe area), inherited by what lies inside it; a press finds it where it shows. A panel's backdrop
// over the whole design screen covers the taller screen too.
TEST_F(Widgets, WidgetsHeldToAnEdgeFollowItOnATallerScreen) {
    // The area runs from y = -100 to 1380, with 20 kept clear at the top and 30 at the foot. The
    // safe edges are then -80 and 1350 against the design's 0 and 1280, so top widgets move by -80
    // (90 becomes 10) and bottom ones by +70 (1080 becomes 1150).
    Camera::SetVisibleArea({0, -100, 720, 1380, 20, 30});
    auto* top = Add<Button>({70, 90}, {90, 90});
    top->edge = Widget::Edge::kTop;
    // The icon sets no edge of its own and moves only through its parent. Its center is given in
    // screen units like the parent's, not as an offset from it.
    auto* inside = CreateObject("Icon", top->transform())->AddComponent<Image>();
    inside->center = {70, 90};
    auto* bottom = Add<Button>({360, 1080}, {360, 130});
    bottom->edge = Widget::Edge::kBottom;
    auto* middle = Add<Button>({360, 640}, {200, 60});
    struct Case {
        const char* what;
        const Widget* widget;
        Vec2 shown;
    };
    const Case cases[] = {
        {"held to the top", top, {70, 10}},
        {"inside one held to the top", inside, {70, 10}},
        {"held to the bottom", bottom, {360, 1150}},
        {"held to none", middle, {360, 640}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.widget->ScreenCenter(), c.shown) << c.what;
        EXPECT_TRUE(c.widget->Contains(c.shown)) << c.what;
    }
    int pressed = 0;
    top->AddListener([&] { ++pressed; });
    // By its design place the button covers y 45 to 135, so a press at 10 reaches it only if the
    // shift is applied to presses too.
    Tap({70, 10});
    EXPECT_EQ(pressed, 1);

    auto* shade = Add<Image>({360, 640}, {720, 1280});
    // Both points lie outside the safe edges of -80 and 1350, so the backdrop must reach the whole
    // visible area and not just its safe part.
    EXPECT_TRUE(shade->Contains({360, -90}));
    EXPECT_TRUE(shade->Contains({700, 1370}));
}
