// What the player sees of the house network and the consent dialog: the banner at the bottom centre, a
// full-screen advert (its card, a countdown and a close button; a rewarded one counts down to its reward)
// and the consent dialog with its two answers, each over a backdrop that holds the game while it shows.
// Plain widgets, drawn above the rest of the interface, kept in step with the services every frame.
#pragma once

#include "platform/engine/Button.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Image.h"
#include "platform/engine/Object.h"
#include "platform/engine/Text.h"
#include "platform/engine/Transform.h"

namespace Vessly {

class HouseAdOverlay : public engine::Component {
  public:
    // The banner's strip: the level's interface keeps clear of it.
    static constexpr float kBannerHeight = 100;

    // Builds the widgets under `parent` and the overlay that drives them.
    static HouseAdOverlay* Create(engine::Transform* parent);

    void OnFrame() override;

  private:
    struct Banner {
        engine::Ref<engine::GameObject> root;
        engine::Ref<engine::Image> strip;
        engine::Ref<engine::Text> title, caption;
    };
    struct FullScreen {
        engine::Ref<engine::GameObject> root;
        engine::Ref<engine::Image> card, accent;
        engine::Ref<engine::Text> title, caption, countdown;
        engine::Ref<engine::Button> close;
        engine::Ref<engine::Text> closeCaption;
    };
    struct Consent {
        engine::Ref<engine::GameObject> root;
    };

    void ShowBanner();
    void ShowFullScreen();
    void ShowConsent();

    Banner banner_;
    FullScreen ad_;
    Consent consent_;
};

} // namespace Vessly
