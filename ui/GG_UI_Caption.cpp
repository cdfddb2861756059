/*
 * Measures how far up and down the screen the level in view reaches, and puts the caption in one
 * of two fixed places clear of it. Show measures once through LevelInView and lets ClearMiddle
 * choose, so when the view moves the line must be shown again to be placed afresh. Show and Hide
 * switch the caption's own object, while OnAfterFrame switches only the text and pill, so a
 * closing panel does not bring back a hidden caption.
 */
#include "ui/GG_UI_Caption.h"

#include <algorithm>

#include "battle/Character.h"
#include "battle/Tower.h"
#include "platform/engine/Backdrop.h"
#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"

namespace {

// A floor's slab and a figure's body reach this far about the points projected for them.
constexpr float kSlabReach = 26;
constexpr float kLabelReach = 22;

// Starts inverted, so the first point added sets both ends, and a span nothing was added to keeps
// top > bottom, which ClearMiddle reads as an empty view.
struct Span {
    float top = 1e9f, bottom = -1e9f;
    void Add(engine::Vec3 screen, float reach) {
        if (screen.z <= 0 || screen.x < 0 || screen.x > 720 || screen.y < -reach || screen.y > 1280 + reach)
            return;
        top = std::min(top, screen.y - reach);
        bottom = std::max(bottom, screen.y + reach);
    }
};

// From the highest label to the lowest slab of what the camera shows now.
Span LevelInView() {
    Span span;
    const engine::Camera* camera = engine::Camera::Main();
    if (!camera) return span;
    for (const Character* figure : engine::FindObjectsOfType<Character>()) {
        if (!figure->gameObject()->activeInHierarchy() || figure->fall) continue;
        span.Add(camera->WorldToScreenPoint(figure->transform()->position()), kLabelReach);
        if (figure->healtText)
            span.Add(camera->WorldToScreenPoint(figure->healtText->transform()->position()), kLabelReach);
    }
    for (const Tower* floor : engine::FindObjectsOfType<Tower>())
        if (floor->gameObject()->activeInHierarchy())
            span.Add(camera->WorldToScreenPoint(floor->transform()->position()), kSlabReach);
    return span;
}

} // namespace

// The places are 240 (high) and 1144 (low). A span of 300 to 1100 leaves 76 above, enough for the
// 56 of the pill: high. A span of 250 to 1100 leaves 26 above and 60 below: low. When neither side
// has room the larger wins, a tie going high.
float GG_UI_Caption::ClearMiddle(float top, float bottom) {
    float high = kHighest + kHeight / 2;
    float low = kLowest - kHeight / 2;
    if (top > bottom) return high;
    float roomAbove = top - kMargin - kHighest;
    float roomBelow = kLowest - (bottom + kMargin);
    if (roomAbove >= kHeight || roomAbove >= roomBelow) return high;
    return low;
}

void GG_UI_Caption::OnAfterFrame() {
    // Drawn over the level but under every panel: under an open one it would only show through its veil.
    bool covered = engine::TopmostBackdrop() != nullptr;
    if (text) text->gameObject()->SetActive(!covered);
    if (pill) pill->gameObject()->SetActive(!covered);
}

void GG_UI_Caption::Show(const std::string& line) {
    if (line.empty() || !text) {
        Hide();
        return;
    }
    Span span = LevelInView();
    PlaceAt(ClearMiddle(span.top, span.bottom));
    text->text = line;
    gameObject()->SetActive(true);
}

void GG_UI_Caption::Hide() {
    gameObject()->SetActive(false);
}

bool GG_UI_Caption::Shown() const {
    return text && text->gameObject()->activeInHierarchy();
}

std::string GG_UI_Caption::ShownText() const {
    return Shown() && text ? text->text : "";
}

void GG_UI_Caption::PlaceAt(float middle) {
    text->center.y = middle;
    if (pill) pill->center.y = middle;
}
