/*
 * Holds the open state, chosen index and scroll position of a drop-down and turns pointer events
 * into picks. PointerDown records where the gesture began, PointerDrag scrolls relative to that,
 * and PointerUpOver opens the list, picks a row or merely ends a scroll. Hit tests and row centres
 * both build on ListCenter and ListSize, so they agree on where the rows stand.
 */
#include "platform/engine/Dropdown.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Camera.h"

namespace engine {
namespace {

// An open list draws and takes presses above everything near it.
constexpr int kOpenLift = 1000;

bool InRect(Vec2 p, Vec2 center, Vec2 size) {
    return std::fabs(p.x - center.x) <= size.x / 2 && std::fabs(p.y - center.y) <= size.y / 2;
}

} // namespace

void Dropdown::SetValue(int v) {
    if (v < 0 || v >= static_cast<int>(options.size()) || v == value_) return;
    value_ = v;
    if (onValueChanged) onValueChanged(v);
}

// With 20 options, 8 rows and value 10, first_ becomes 10 - 4 = 6; value 19 gives 15, held to the
// last full page at 12.
void Dropdown::Open() {
    if (expanded_ || options.empty()) return;
    expanded_ = true;
    order += kOpenLift;
    // The chosen option in view, in the middle where the list allows.
    first_ = std::clamp(value_ - RowCount() / 2, 0, LastFirstRow());
}

void Dropdown::Close() {
    if (!expanded_) return;
    expanded_ = false;
    order -= kOpenLift;
}

int Dropdown::RowCount() const {
    return std::min(std::max(maxRows, 1), static_cast<int>(options.size()));
}

int Dropdown::LastFirstRow() const {
    return static_cast<int>(options.size()) - RowCount();
}

Vec2 Dropdown::ListSize() const {
    return {size.x, size.y * static_cast<float>(RowCount())};
}

Vec2 Dropdown::ListCenter() const {
    Vec2 box = ScreenCenter();
    float height = ListSize().y;
    float below = box.y + size.y / 2 + height / 2;
    if (below + height / 2 <= static_cast<float>(Camera::kScreenHeight)) return {box.x, below};
    return {box.x, box.y - size.y / 2 - height / 2};
}

bool Dropdown::RowCenter(int index, Vec2* out) const {
    if (!expanded_ || index < first_ || index >= first_ + RowCount()) return false;
    Vec2 list = ListCenter();
    float top = list.y - ListSize().y / 2;
    *out = {list.x, top + size.y * (static_cast<float>(index - first_) + 0.5f)};
    return true;
}

int Dropdown::OptionAt(Vec2 p) const {
    if (!expanded_ || !InRect(p, ListCenter(), ListSize())) return -1;
    float top = ListCenter().y - ListSize().y / 2;
    // InRect includes the edges, so a point on the bottom edge of 8 rows divides to 8 and must be
    // held to row 7.
    int row = std::clamp(static_cast<int>((p.y - top) / size.y), 0, RowCount() - 1);
    return first_ + row;
}

bool Dropdown::Contains(Vec2 p) const {
    return Widget::Contains(p) || OptionAt(p) >= 0;
}

void Dropdown::PointerDown(Vec2 p) {
    pressY_ = p.y;
    firstAtPress_ = first_;
    scrolled_ = false;
}

void Dropdown::PointerDrag(Vec2 p) {
    if (!expanded_) return;
    float moved = pressY_ - p.y; // up the screen brings later options into view
    if (std::fabs(moved) > size.y / 2) scrolled_ = true;
    if (!scrolled_) return;
    // Counted from the press, not from the last event, so rounding never adds up: 90 up with rows
    // of 40 gives 2 rows.
    int rows = static_cast<int>(std::lround(moved / size.y));
    first_ = std::clamp(firstAtPress_ + rows, 0, LastFirstRow());
}

void Dropdown::PointerUpOver(Vec2 p) {
    if (!expanded_) {
        Open();
    } else if (!scrolled_) {
        // SetValue comes first, so onValueChanged runs while the list is still open.
        int option = OptionAt(p);
        if (option >= 0) SetValue(option);
        Close();
    }
    Click();
}

} // namespace engine
