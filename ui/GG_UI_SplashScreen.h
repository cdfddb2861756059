// The splash at start: shown over the first level while its bar fills, then gone for the rest of the
// run. It lives on an object kept across scene loads.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

class GG_UI_ProgressBar_Slider;

class GG_UI_SplashScreen : public engine::Component {
  public:
    engine::Ref<engine::GameObject> splashPanel;
    engine::Ref<GG_UI_ProgressBar_Slider> loadingBar;
    float showTime = 0.8f;

    void OnStart() override;
    bool Shown() const { return splashPanel && splashPanel->activeInHierarchy(); }

  private:
    engine::Routine f_Show();
};
