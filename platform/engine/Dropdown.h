// A drop-down list. A tap opens the list of options under the box (over it when there is no room below);
// a tap on a row picks that option and closes the list, a drag across the rows scrolls a long list, and a
// press anywhere else closes it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Button.h"

namespace engine {

class Dropdown : public Button {
  public:
    std::vector<std::string> options;
    // Rows shown at once while open; the others come into view by dragging.
    int maxRows = 8;
    std::function<void(int)> onValueChanged;

    int value() const { return value_; }
    void SetValue(int v);

    bool expanded() const { return expanded_; }
    void Open();
    void Close();
    // The open list: the first option in view, how many rows show, and where they stand.
    int firstRow() const { return first_; }
    int RowCount() const;
    Vec2 ListCenter() const;
    Vec2 ListSize() const;
    // The centre of the row showing option `index`, when the list is open and the row is in view.
    bool RowCenter(int index, Vec2* out) const;

    bool Contains(Vec2 screenPoint) const override;
    void PointerDown(Vec2 p) override;
    void PointerDrag(Vec2 p) override;
    void PointerUpOver(Vec2 p) override;
    void PressedElsewhere() override { Close(); }

  private:
    // The option under `p` in the open list, or -1.
    int OptionAt(Vec2 p) const;
    int LastFirstRow() const;

    int value_ = 0;
    bool expanded_ = false;
    int first_ = 0;
    float pressY_ = 0;
    int firstAtPress_ = 0;
    bool scrolled_ = false;
};

} // namespace engine
