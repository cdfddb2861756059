// Keeps the splash artwork square and large enough to cover the canvas, whatever its aspect: once, at
// start.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Widget.h"

class SplashScreenLayout : public engine::Component {
  public:
    engine::Ref<engine::Widget> canvasRectTransform;

    void OnStart() override;
};
