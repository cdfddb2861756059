/*
 * Draws the house network's banner and full-screen advert and the consent question. Create builds
 * the three panels once, all hidden; from then on OnFrame asks the services what is showing,
 * switches each panel on or off and copies in the current texts and colours. The buttons change no
 * panel themselves: they tell the advert network or the consent service, and the panels follow
 * when OnFrame next asks. The spinning towers are 3D objects under the overlay, not under their
 * panels, so ShowTower builds, places and removes them separately.
 */
#include "sdk/HouseAdOverlay.h"

#include <cmath>
#include <functional>
#include <string>

#include "platform/engine/Backdrop.h"
#include "platform/engine/Camera.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "sdk/SdkServices.h"
#include "sdk/URLButton.h"

namespace Vessly {
namespace {

using engine::Color;
using engine::Vec2;

// Above every panel of the game, as an outside SDK's screens are; the consent question above an advert.
constexpr int kBannerOrder = 30;
// The gap to the consent order leaves room for the advert's own layers: its close button is at
// 101, while the question takes 110 to 112. A new advert layer must stay below 110.
constexpr int kAdOrder = 100;
constexpr int kConsentOrder = 110;
constexpr const char* kPrivacyLink = "https://floorfall.example/privacy";

// Positions are centres, not corners, on a design screen of 720 by 1280 with y growing downwards:
// centre {360, 640} with size {720, 1280} covers it exactly.
template <class W>
W* AddWidget(const std::string& name, engine::Transform* parent, Vec2 center, Vec2 size, int order) {
    W* widget = engine::CreateObject(name, parent)->AddComponent<W>();
    widget->center = center;
    widget->size = size;
    widget->order = order;
    return widget;
}

engine::Text* AddText(const std::string& name, engine::Transform* parent, Vec2 center, Vec2 size, int order,
                      float fontSize, Color color) {
    auto* text = AddWidget<engine::Text>(name, parent, center, size, order);
    text->fontSize = fontSize;
    text->color = color;
    return text;
}

// The caption is a child of the button, so it is hidden and shown with it. Pass captionOut to
// restyle the caption later; it may be left null.
engine::Button* AddButton(const std::string& name, engine::Transform* parent, Vec2 center, Vec2 size,
                          int order, const std::string& caption, engine::Text** captionOut = nullptr) {
    auto* button = AddWidget<engine::Button>(name, parent, center, size, order);
    engine::Text* text =
        AddText(name + " Caption", button->transform(), center, size, order, 40, Color::White());
    text->text = caption;
    if (captionOut) *captionOut = text;
    return button;
}

// Over the whole screen, taking every press its own buttons do not, and the back key.
void AddBackdrop(engine::Transform* parent, int order, std::function<void()> onBack) {
    auto* backdrop = engine::CreateObject(parent->gameObject()->name() + "Backdrop", parent)
                         ->AddComponent<engine::Backdrop>();
    backdrop->CoverScreen();
    backdrop->order = order;
    backdrop->onBack = std::move(onBack);
}

void SetShown(const engine::Ref<engine::GameObject>& root, bool shown) {
    // Called every frame, so the object is touched only when its state really changes.
    if (root && root->activeSelf() != shown) root->SetActive(shown);
}

// How far in front of the camera the tower stands: near, so nothing of the level comes between.
constexpr float kTowerDepth = 2.5f;
constexpr float kSpinDegreesPerSecond = 30;

// Whether a widget drawn above `order` hides any of the place: a tower, drawn over every widget, then
// gives way (the full-screen advert over the banner, the consent question over both, a panel's veil).
bool Covered(const HouseAdOverlay::TowerPlace& place, int order) {
    // Two boxes overlap when their centres are closer than the sum of their half sizes on both
    // axes. For a place of 100 pixels and an image 200 wide the limit is 150: at 149 apart they
    // overlap, at 150 they only touch and do not count. Images at the same order or below, fully
    // transparent ones and inactive ones are passed over, so a panel never covers its own tower.
    float half = place.pixels / 2;
    for (const engine::Image* image : engine::ObjectsOfType<engine::Image>()) {
        if (image->order <= order || image->color.a <= 0 || !image->isActiveAndEnabled()) continue;
        // Where it shows: an edge's shift taken in, a veil over the design screen over all a window shows.
        engine::Vec2 at = image->ScreenCenter();
        if (image->CoversScreen() || (std::fabs(at.x - place.x) < image->size.x / 2 + half &&
                                      std::fabs(at.y - place.y) < image->size.y / 2 + half))
            return true;
    }
    return false;
}

// Looked up at each use and never kept, so a press or a frame without services simply finds no
// network.
services::HouseAdNetwork* HouseAds() {
    services::Services* services = Corvane::SdkServices::Get();
    return services ? &services->HouseAds() : nullptr;
}

} // namespace

HouseAdOverlay* HouseAdOverlay::Create(engine::Transform* parent, TowerBuilder tower) {
    engine::GameObject* object = engine::CreateObject("AdOverlay", parent);
    auto* overlay = object->AddComponent<HouseAdOverlay>();
    overlay->buildTower_ = std::move(tower);
    engine::Transform* root = object->transform();

    engine::GameObject* banner = engine::CreateObject("AdBanner", root);
    // Half the banner's height above the bottom of the design screen, so the strip's lower edge
    // lies exactly on 1280.
    float y = 1280 - kBannerHeight / 2;
    overlay->banner_.root = banner;
    overlay->banner_.strip = AddWidget<engine::Image>("AdBannerStrip", banner->transform(), {360, y},
                                                      {720, kBannerHeight}, kBannerOrder);
    overlay->banner_.title = AddText("AdBannerTitle", banner->transform(), {360, y - 18}, {680, 44},
                                     kBannerOrder, 34, Color::Black());
    overlay->banner_.caption = AddText("AdBannerCaption", banner->transform(), {360, y + 24}, {680, 32},
                                       kBannerOrder, 24, Color::Black());
    // Along the bottom edge, under the buttons held to it.
    overlay->banner_.strip->edge = overlay->banner_.title->edge = overlay->banner_.caption->edge =
        engine::Widget::Edge::kBottom;
    banner->SetActive(false);

    engine::GameObject* ad = engine::CreateObject("AdContent", root);
    engine::Transform* at = ad->transform();
    FullScreen& full = overlay->ad_;
    full.root = ad;
    full.card = AddWidget<engine::Image>("AdCard", at, {360, 640}, {720, 1280}, kAdOrder);
    full.accent = AddWidget<engine::Image>("AdAccent", at, {360, 380}, {520, 16}, kAdOrder);
    AddText("AdTag", at, {360, 60}, {200, 40}, kAdOrder, 26, {1, 1, 1, 0.7f})->text = "ADVERT";
    full.title = AddText("AdTitle", at, {360, 480}, {640, 100}, kAdOrder, 64, Color::White());
    full.caption = AddText("AdCaption", at, {360, 600}, {640, 80}, kAdOrder, kBodyFontSize, Color::White());
    full.countdown =
        AddText("AdCountdown", at, {360, 900}, {640, 60}, kAdOrder, kBodyFontSize, Color::White());
    // Tapping the card is a click on the advert.
    auto* cardButton = AddWidget<engine::Button>("AdCreativeButton", at, {360, 640}, {720, 1280}, kAdOrder);
    // Invisible, but it still takes presses over the whole card. The close button is one order
    // higher, so that pressing it closes the advert instead of counting as a click.
    cardButton->color = Color::Clear();
    cardButton->AddListener([] {
        if (services::HouseAdNetwork* ads = HouseAds()) ads->ClickShowing();
    });
    engine::Text* closeCaption = nullptr;
    full.close =
        AddButton("AdCloseButton", at, {360, 1060}, {360, 130}, kAdOrder + 1, "CLOSE", &closeCaption);
    full.closeCaption = closeCaption;
    auto close = [] {
        if (services::HouseAdNetwork* ads = HouseAds()) ads->CloseShowing();
    };
    full.close->AddListener(close);
    // Back closes the advert only when its close button would.
    AddBackdrop(at, kAdOrder, close);
    ad->SetActive(false);

    // The question holds the game until it is answered: the screen is veiled, the sheet opaque in the
    // middle, clear of the interface at the top, and back does not dismiss it.
    engine::GameObject* consent = engine::CreateObject("ConsentContent", root);
    engine::Transform* ct = consent->transform();
    overlay->consent_.root = consent;
    AddWidget<engine::Image>("ConsentVeil", ct, {360, 640}, {720, 1280}, kConsentOrder)->color = {
        0.05f, 0.05f, 0.12f, 0.55f};
    AddBackdrop(ct, kConsentOrder, [] {});
    auto* sheet = AddWidget<engine::Image>("ConsentSheet", ct, {360, 640}, {680, 340}, kConsentOrder);
    sheet->color = {0.97f, 0.95f, 0.9f, 1};
    sheet->radius = 28;
    Color ink{0.2f, 0.17f, 0.25f, 1};
    AddText("ConsentTitle", ct, {360, 520}, {640, 50}, kConsentOrder + 1, 38, ink)->text = "Your privacy";
    AddText("ConsentText", ct, {360, 568}, {640, 36}, kConsentOrder + 1, 24, ink)->text =
        "We show adverts and count how the game is played.";
    AddText("ConsentText2", ct, {360, 602}, {640, 36}, kConsentOrder + 1, 24, ink)->text =
        "May we use your data to choose them?";
    auto* link = AddWidget<engine::Button>("ConsentPolicyLink", ct, {360, 646}, {520, 40}, kConsentOrder + 2);
    link->color = Color::Clear();
    // The text goes on the button's own object, beside URLButton, instead of on a child as
    // AddButton would do. AddWidget always makes a new object, so centre, size and order are
    // copied by hand here.
    engine::Text* linkText = link->gameObject()->AddComponent<engine::Text>();
    linkText->center = link->center;
    linkText->size = link->size;
    linkText->order = kConsentOrder + 2;
    linkText->fontSize = 22;
    linkText->color = {0.15f, 0.4f, 0.85f, 1};
    linkText->text = kPrivacyLink;
    link->gameObject()->AddComponent<Corvane::GDPR::URLButton>();
    engine::Text* yesCaption = nullptr;
    // Answering does not hide the question here; ShowConsent does that once the consent service
    // reports its dialog closed.
    AddButton("ConsentYesButton", ct, {200, 730}, {300, 90}, kConsentOrder + 2, "YES", &yesCaption)
        ->AddListener([] {
            if (services::Services* services = Corvane::SdkServices::Get()) services->Consent().Answer(true);
        });
    engine::Text* noCaption = nullptr;
    engine::Button* no =
        AddButton("ConsentNoButton", ct, {530, 730}, {300, 90}, kConsentOrder + 2, "NO, THANKS", &noCaption);
    yesCaption->fontSize = noCaption->fontSize = 32;
    no->color = {0.55f, 0.55f, 0.6f, 1};
    no->AddListener([] {
        if (services::Services* services = Corvane::SdkServices::Get()) services->Consent().Answer(false);
    });
    consent->SetActive(false);
    return overlay;
}

void HouseAdOverlay::OnFrame() {
    ShowBanner();
    ShowFullScreen();
    ShowConsent();
}

void HouseAdOverlay::ShowBanner() {
    services::HouseAdNetwork* ads = HouseAds();
    auto view = ads ? ads->VisibleBanner() : std::nullopt;
    SetShown(banner_.root, view.has_value());
    // The strip keeps to the bottom edge of a taller screen, and its tower with it.
    TowerPlace place = kBannerTower;
    // Works on a copy, since kBannerTower is given for the design screen. The shift is the one the
    // strip gets from being held to the bottom edge, so the tower stays on it.
    if (banner_.strip) place.y += banner_.strip->EdgeShift().y;
    if (!view) {
        // Hiding the banner's root does not reach the tower, which hangs under the overlay; the
        // empty look is what removes it.
        ShowTower(bannerTower_, "", place);
        return;
    }
    const services::AdCreative& creative = *view->creative;
    // A covered banner keeps its strip and texts and loses only its tower, which would otherwise
    // be drawn over whatever lies on top. It is built again when the place is clear.
    ShowTower(bannerTower_, Covered(place, kBannerOrder) ? "" : creative.look, place);
    if (banner_.strip) banner_.strip->color = view->background;
    if (banner_.title) {
        banner_.title->text = creative.title;
        banner_.title->color = creative.text;
    }
    if (banner_.caption) {
        banner_.caption->text = creative.caption;
        banner_.caption->color = creative.text;
    }
}

void HouseAdOverlay::ShowFullScreen() {
    services::HouseAdNetwork* ads = HouseAds();
    auto view = ads ? ads->Showing() : std::nullopt;
    SetShown(ad_.root, view.has_value());
    // In practice the consent question is what can cover this tower: its veil spans the screen at
    // order 110, above the advert's 100.
    bool shown = view && !Covered(kCardTower, kAdOrder);
    ShowTower(cardTower_, shown ? view->creative.look : "", kCardTower);
    if (!view) return;
    const services::AdCreative& creative = view->creative;
    if (ad_.card) ad_.card->color = creative.background;
    if (ad_.accent) ad_.accent->color = creative.accent;
    for (auto* text : {ad_.title.get(), ad_.caption.get(), ad_.countdown.get()})
        if (text) text->color = creative.text;
    if (ad_.title) ad_.title->text = creative.title;
    if (ad_.caption) ad_.caption->text = creative.caption;
    // Rounded up, so 2.1 seconds left reads as 3 and 0 appears only when the time is really over.
    int seconds = static_cast<int>(std::ceil(view->secondsLeft));
    bool rewarded = view->format == services::FullScreenFormat::Rewarded;
    std::string countdown;
    // A rewarded advert tells about its reward and never about closing. Any other format counts
    // down until it can be closed, after which the empty text clears the line.
    if (rewarded)
        countdown = view->rewardGranted ? "Reward earned!" : "Reward in " + std::to_string(seconds) + " s";
    else if (!view->closable)
        countdown = "Close in " + std::to_string(seconds) + " s";
    if (ad_.countdown) ad_.countdown->text = countdown;
    if (ad_.close) {
        ad_.close->interactable = view->closable;
        ad_.close->color = view->closable ? creative.accent : Color::White();
    }
    if (ad_.closeCaption) ad_.closeCaption->color = view->closable ? creative.background : Color::White();
}

void HouseAdOverlay::ShowTower(Showcase& showcase, const std::string& look, const TowerPlace& place) {
    engine::Camera* camera = engine::Camera::Main();
    // Without a builder or a camera the look counts as empty, which takes down a standing tower.
    // When the camera returns, the look differs again and the tower is rebuilt.
    std::string shown = buildTower_ && camera ? look : "";
    // Building is done only when the look changes; in other frames the standing tower is just
    // moved, turned and scaled. The look is remembered even when empty, so nothing is destroyed
    // twice.
    if (shown != showcase.look) {
        if (showcase.tower) engine::Destroy(showcase.tower.get());
        showcase.tower = nullptr;
        showcase.look = shown;
        if (!shown.empty()) {
            showcase.tower = engine::CreateObject("AdTower", transform());
            buildTower_(*showcase.tower, shown);
            // Marked after the builder has run, because the parts do not exist before. A part
            // added to the tower later would not get the mark.
            for (auto* part : showcase.tower->GetComponentsInChildren<engine::MeshRenderer>(true))
                part->overInterface = true;
        }
    }
    engine::Transform* tower = showcase.tower ? showcase.tower->transform() : nullptr;
    // A tower that is still standing here implies a camera, since without one the look became
    // empty and the tower was dropped above. The camera is therefore used below without another
    // check.
    if (!tower) return;
    // Its foot low in its place, upright to the camera, turning about its own axis.
    engine::Transform* eye = camera->transform();
    // Screen y grows downwards, so adding half the place's size puts the foot on its lower edge:
    // for a place of 200 pixels centred at y 600, the foot is at 700.
    tower->SetPosition(camera->ScreenToWorldPoint({place.x, place.y + place.pixels / 2, kTowerDepth}));
    // At 30 degrees per second a full turn takes 12 seconds. The angle comes from the clock and
    // not from a running sum, so a rebuilt tower carries on at the same angle, and both towers
    // turn in step.
    float turn = kSpinDegreesPerSecond * float(engine::Time::ambientTime());
    tower->SetRotation(eye->rotation() * engine::Quat::AngleAxis(180 + turn, {0, 1, 0}));
    // As tall on the screen as its place wants, whatever the camera's field of view.
    float unitsPerPixel = (camera->ScreenToWorldPoint({place.x, 0, kTowerDepth}) -
                           camera->ScreenToWorldPoint({place.x, 1, kTowerDepth}))
                              .Length();
    // The distance between two points one pixel apart, measured at the tower's depth, gives the
    // world size of a pixel there. With 0.002 units to a pixel, a place of 200 pixels gives a
    // scale of 0.4. This fits the place only if the builder makes the tower one unit tall with its
    // foot at the origin, so a new builder must keep to that.
    tower->SetLocalScale(engine::Vec3::One() * (place.pixels * unitsPerPixel));
}

void HouseAdOverlay::ShowConsent() {
    services::Services* services = Corvane::SdkServices::Get();
    // With no services the question is hidden, as it is when the dialog is closed.
    SetShown(consent_.root, services && services->Consent().IsDialogShown());
}

} // namespace Vessly
