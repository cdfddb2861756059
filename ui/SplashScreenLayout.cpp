/*
 * Makes its own widget a square with the canvas's longer edge as side: 720 by 1280 gives 1280 by
 * 1280.
 */
#include "ui/SplashScreenLayout.h"

#include <algorithm>

#include "platform/engine/GameObject.h"

void SplashScreenLayout::OnStart() {
    auto* own = gameObject()->GetComponent<engine::Widget>();
    if (!own || !canvasRectTransform) return;
    float side = std::max(canvasRectTransform->size.x, canvasRectTransform->size.y);
    own->size = {side, side};
}
