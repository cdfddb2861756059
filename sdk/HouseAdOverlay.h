// What the player sees of the house network and the consent dialog: the banner at the bottom centre, a
// full-screen advert (its card, a countdown and a close button; a rewarded one counts down to its reward)
// and the consent dialog with its two answers, each over a backdrop that holds the game while it shows.
// Plain widgets, drawn above the rest of the interface, kept in step with the services every frame. An
// advert for a tower look shows a small tower in that look on its card: real floors drawn by the scene's
// renderer over the interface, standing just in front of the camera, turning slowly.
#pragma once

#include <functional>
#include <string>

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

    // Builds the objects of a small tower in a look under `root`, about a unit high, its foot at the root.
    using TowerBuilder = std::function<void(engine::GameObject& root, const std::string& look)>;
    // Where a tower stands, its middle and height in pixels: on the card between the tag and the accent
    // line; at the banner's left end.
    struct TowerPlace {
        float x, y, pixels;
    };
    static constexpr TowerPlace kCardTower{360, 225, 250}, kBannerTower{64, 1280 - kBannerHeight / 2, 84};
    // Caption and countdown: the advert's body text, one size.
    static constexpr float kBodyFontSize = 32;

    // Builds the widgets under `parent` and the overlay that drives them; without a builder no advert
    // shows a tower.
    static HouseAdOverlay* Create(engine::Transform* parent, TowerBuilder tower = {});

    // The look of the tower the full-screen advert shows, and the banner's; "" for none.
    const std::string& TowerShown() const { return cardTower_.look; }
    const std::string& BannerTowerShown() const { return bannerTower_.look; }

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
    struct Showcase {
        engine::Ref<engine::GameObject> tower;
        std::string look;
    };
    // The tower of `look` ("" for none) at `place`, made anew when the look changes.
    void ShowTower(Showcase& showcase, const std::string& look, const TowerPlace& place);

    Banner banner_;
    FullScreen ad_;
    Consent consent_;
    TowerBuilder buildTower_;
    Showcase cardTower_, bannerTower_;
};

} // namespace Vessly
