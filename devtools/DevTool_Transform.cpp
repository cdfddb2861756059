/*
 * Couples six sliders to a transform. Open copies the target's pose into the sliders and sets
 * toolUpdate; from then on OnFrame reads the sliders back and writes the pose, until Close or the
 * loss of the target clears the flag.
 */
#include "devtools/DevTool_Transform.h"

#include <cstdio>

#include "platform/engine/Log.h"

// Formats to two decimals and then trims: -0.50 becomes "-0.5" and then "-.5", 10.00 becomes "10",
// and 0.00 ends as an empty string.
std::string HashDotHashHash(float value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.2f", static_cast<double>(value));
    std::string text = buffer;
    // "%.2f" puts a point before the decimals, so for a finite number the trimming stops there and
    // the zeros of 100 survive.
    while (text.back() == '0')
        text.pop_back();
    if (text.back() == '.') text.pop_back();
    bool negative = text.front() == '-';
    std::string digits = negative ? text.substr(1) : text;
    // The sign was split off above, so this one test drops the leading zero of both 0.5 and -0.5.
    if (digits.rfind("0", 0) == 0) digits.erase(0, 1);
    if (digits.empty()) return "";
    return negative ? "-" + digits : digits;
}

void DevTool_Transform::DevSlider::SetValue(float value) {
    if (slider) slider->SetValue(value);
    // The label is taken from the slider after the set, so it shows the value the slider really
    // holds.
    if (valueText && slider) valueText->text = HashDotHashHash(slider->value());
}

// Reading also refreshes the label, which keeps the text in step while a slider is dragged. A
// missing slider reads as 0.
float DevTool_Transform::DevSlider::GetValue() {
    if (!slider) return 0;
    if (valueText) valueText->text = HashDotHashHash(slider->value());
    return slider->value();
}

void DevTool_Transform::Open() {
    if (!target) {
        engine::Log::Write(kNoTarget);
        return;
    }
    toolUpdate = true;
    engine::Vec3 p = target->position();
    engine::Vec3 e = target->localEulerAngles();
    // This order is shared with OnFrame: entries 0 to 2 are the position, 3 to 5 the angles.
    float values[6] = {p.x, p.y, p.z, e.x, e.y, e.z};
    for (size_t i = 0; i < devSliders.size(); ++i)
        devSliders[i].SetValue(values[i]);
}

void DevTool_Transform::Close() {
    toolUpdate = false;
}

void DevTool_Transform::OnFrame() {
    if (!toolUpdate) return;
    // The target went with its scene or was destroyed: stop rather than write to nothing.
    if (!target) {
        toolUpdate = false;
        return;
    }
    pos = {devSliders[0].GetValue(), devSliders[1].GetValue(), devSliders[2].GetValue()};
    rot = {devSliders[3].GetValue(), devSliders[4].GetValue(), devSliders[5].GetValue()};
    target->SetPosition(pos);
    target->SetRotation(engine::Quat::Euler(rot));
}
