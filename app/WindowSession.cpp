#include "app/WindowSession.h"

#include <algorithm>
#include <iostream>
#include <memory>

#include "app/AttemptRecorder.h"
#include "app/Browser.h"
#include "app/DataFolder.h"
#include "app/HeadlessRunner.h"
#include "app/RunAudio.h"
#include "app/RunServices.h"
#include "content/Game.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/render/Rumble.h"
#include "sdk/SdkServices.h"

namespace app {
namespace {

constexpr float kLongestFrame = 1.0f / 20;
// Seconds with nothing happening before the idle motions stand still.
constexpr float kRestSeconds = 3;
#ifdef __EMSCRIPTEN__
// Each of the replays' and the reports' folders in a page's storage.
constexpr size_t kPageReplayBytes = 2 << 20;
#endif

// The vibration (a desktop's game controller, a phone's buzz) and the web links' opener.
void UseDevices(bool mute) {
    std::shared_ptr<render::Rumble> rumble = render::Rumble::Open();
    services::Services* outside = Corvane::SdkServices::Get();
    if (rumble)
        outside->Haptics().SetDevice(
            [rumble](const services::HapticPattern& p) { rumble->Play(p.strength, p.seconds); });
    outside->Sound().SetSilenced(mute);
    outside->Links().SetOpener(OpenInBrowser);
    engine::Application::SetURLOpener(OpenInBrowser);
}

} // namespace

WindowSession::WindowSession() = default;
WindowSession::~WindowSession() = default;

bool WindowSession::Start(const Options& options, std::string& error, bool splash) {
    options_ = options;
    world_ = std::make_unique<engine::World>(GameWorldDef());
    // A screen left alone stops its idle sway: the window then draws nothing new.
    engine::Time::SetRestAfter(kRestSeconds);
    engine::Log::SetEcho(LogEcho(options.verbosity));
    std::string dataDir = options.dataDir.empty() ? engine::Prefs::DefaultDataDir() : options.dataDir;
    if (!lock_.Take(dataDir, 0, &error)) {
        error = "floorfall: " + error;
        startFailure_ = lock_.heldElsewhere() ? 2 : 1;
        return false;
    }
    // A player's first start draws the level-list variant from this: the clock, unless a seed is given.
    auto now = std::chrono::system_clock::now().time_since_epoch().count();
    uint32_t seed = options_.seed.value_or(static_cast<uint32_t>(now));
    core::Locale locale = options_.lang.value_or(core::SystemLocale());
    RecordingSetup recording{dataDir, GameDataFolder(), options.levelFile, options.sceneName,
                             seed,    options.dev,      options.mute,      options.services,
                             locale};
#ifdef __EMSCRIPTEN__
    // The page's local storage holds a few MiB, shared with the save, which the replays must not crowd out.
    recording.keptBytes = kPageReplayBytes;
#endif
    // Made before the storage opens, so the attempt keeps the files as the run found them.
    recorder_ = std::make_unique<AttemptRecorder>(recording, std::cerr);
    if (!engine::Prefs::Open(dataDir, &error)) {
        error = "floorfall: " + error;
        startFailure_ = 1;
        return false;
    }
    if (!OpenRunServices(dataDir, options.services, &error)) {
        error = "floorfall: " + error;
        return false;
    }
    UseDevices(options.mute);
    wantsAudio_ = !options.mute;
    if (wantsAudio_) audio_ = std::make_unique<RunAudio>();
    engine::Random::InitState(seed);
    engine::Application::SetDevelopmentBuild(options_.dev);
    if (!content::StartGame({GameDataFolder(), options_.levelFile, options_.sceneName, splash, locale},
                            error))
        return false;
    if (recorder_) recorder_->Begin();
    return true;
}

// Real time since the previous frame, clamped so a stall (a dragged window, a breakpoint, a tab in the
// background) is one slow frame rather than a jump.
float WindowSession::Tick() {
    auto now = std::chrono::steady_clock::now();
    float dt = ticked_ ? std::chrono::duration<float>(now - last_).count() : engine::Engine::kHeadlessFrame;
    ticked_ = true;
    last_ = now;
    return std::clamp(dt, 0.0f, kLongestFrame);
}

void WindowSession::Step() {
    engine::Engine::Step(Tick());
    if (recorder_) recorder_->AfterFrame();
}

void WindowSession::Shown() {
    if (!wantsAudio_) return;
    services::Services* outside = Corvane::SdkServices::Get();
    audio_->Open();
    audio_->Poll(outside->Sound());
    audio_->SetMuted(outside->HouseAds().Showing().has_value());
}

bool WindowSession::TimeIsUp() const {
    if (!options_.maxSeconds) return false;
    // The clock reads the start of the frame just run; count the frame itself.
    double elapsed = engine::Time::time() + engine::Time::deltaTime();
    return elapsed + 1e-6 >= *options_.maxSeconds;
}

bool WindowSession::Save() {
    if (recorder_) recorder_->Finish();
    bool saved = engine::Prefs::Save() && engine::Prefs::FailedSaves() == 0;
    if (!saved && recorder_) recorder_->Report(AttemptRecorder::SaveFailure());
    return saved;
}

std::string WindowSession::LastReplay() const {
    return recorder_ ? recorder_->lastFile() : "";
}

std::string WindowSession::LastReport() const {
    return recorder_ ? recorder_->lastReport() : "";
}

} // namespace app
