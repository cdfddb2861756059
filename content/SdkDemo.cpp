/*
 * Lays out a scene of buttons that call the methods of two demo components, plus a logger object.
 * AddDemoButton ties a button to a method through a small lambda, and BuildSdkDemoScene puts the
 * parts together. The SDK object is made here only when no ADManager exists yet, and in that case
 * the consent check is scheduled too.
 */
#include "content/SdkDemo.h"

#include "content/SdkObject.h"
#include "content/Widgets.h"
#include "devtools/ADDemo.h"
#include "devtools/StartupSDKDemo.h"
#include "platform/engine/Camera.h"
#include "sdk/ADManager.h"
#include "sdk/GdprConsentManager.h"
#include "sdk/Logger.h"

namespace content {

using engine::Ref;

namespace {

constexpr int kOrder = 10;
// Columns centred at x 185 and 535 leave 30 between buttons of this width, and rows 100 apart
// leave 20 between them.
constexpr engine::Vec2 kButtonSize{320, 80};

template <class Demo, class Call>
void AddDemoButton(Demo* demo, const char* name, engine::Vec2 at, const char* caption, Call call) {
    // The listener holds a Ref, not the raw pointer, so a press after the demo component is gone
    // does nothing.
    Ref<Demo> ref(demo);
    AddButton(name, demo->transform(), at, kButtonSize, caption, kOrder)->AddListener([ref, call] {
        if (ref) call(*ref);
    });
}

ADDemo* AddAdButtons() {
    auto* demo = engine::CreateObject("ADDemo")->AddComponent<ADDemo>();
    AddDemoButton(demo, "DemoShowRewarded", {185, 200}, "REWARDED", [](ADDemo& d) { d.DemoShowRewarded(); });
    AddDemoButton(demo, "DemoShowInterstitial", {185, 300}, "INTERSTITIAL",
                  [](ADDemo& d) { d.DemoShowInterstitial(); });
    AddDemoButton(demo, "DemoInterstitialStartTime", {185, 400}, "START CLOCK",
                  [](ADDemo& d) { d.DemoInterstitialStartTime(); });
    AddDemoButton(demo, "DemoInterstitialPauseTime", {185, 500}, "PAUSE CLOCK",
                  [](ADDemo& d) { d.DemoInterstitialPauseTime(); });
    return demo;
}

void AddLevelEventButtons() {
    auto* demo = engine::CreateObject("StartupSDKDemo")->AddComponent<StartupSDKDemo>();
    AddDemoButton(demo, "OnLevelStart", {535, 200}, "LEVEL START",
                  [](StartupSDKDemo& d) { d.OnLevelStart(kSdkDemoLevel); });
    AddDemoButton(demo, "OnLevelFail", {535, 300}, "LEVEL FAIL",
                  [](StartupSDKDemo& d) { d.OnLevelFail(kSdkDemoLevel); });
    AddDemoButton(demo, "OnLevelComplete", {535, 400}, "LEVEL DONE",
                  [](StartupSDKDemo& d) { d.OnLevelComplete(kSdkDemoLevel); });
}

void AddLogger() {
    engine::GameObject* object = engine::CreateObject("Logger");
    auto* logger = object->AddComponent<Corvane::Logger>();
    logger->logLineTemplate = Corvane::Logger::DefaultLineTemplate();
    // The content object is a child of the logger's own object, so the two share one lifetime.
    logger->loggerContent =
        Ref<engine::Transform>(engine::CreateObject("LoggerContent", object->transform())->transform());
}

} // namespace

void BuildSdkDemoScene() {
    // Started without the loading scene, the demo makes the kept SDK object itself and, once its
    // components are up, asks for consent as the loading scene would.
    bool withoutSdk = !Vessly::ADManager::Instance();
    // The flag was read before this call because AddSdkObject creates an ADManager; asking again
    // afterwards could no longer tell the two ways of starting apart.
    if (withoutSdk) AddSdkObject();
    engine::CreateObject("Camera")->AddComponent<engine::Camera>();
    AddTitle("SdkDemoTitle", nullptr, "SDK DEMO", 90, kOrder);
    ADDemo* ads = AddAdButtons();
    // Invoke with a delay of 0 defers the check instead of making it inside this function. The
    // ADDemo component merely carries the call.
    if (withoutSdk)
        ads->Invoke("CheckForGdprConsent", 0, [] { Corvane::GdprConsentManager::CheckForGdprConsent(); });
    AddLevelEventButtons();
    AddLogger();
}

} // namespace content
