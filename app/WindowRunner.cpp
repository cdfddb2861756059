#include "app/WindowRunner.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <ostream>
#include <string>

#include "app/Browser.h"
#include "app/CommandLine.h"
#include "app/DataFolder.h"
#include "app/HeadlessRunner.h"
#include "app/RunAudio.h"
#include "app/RunServices.h"
#include "content/Game.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/render/Renderer.h"
#include "platform/render/Rumble.h"
#include "platform/render/Screenshot.h"
#include "platform/render/Window.h"
#include "sdk/SdkServices.h"

namespace app {
namespace {

constexpr float kLongestFrame = 1.0f / 20;

// Real time since the previous frame, clamped so a stall (a dragged window, a breakpoint) is one slow frame
// rather than a jump.
class FrameClock {
  public:
    float Tick() {
        auto now = std::chrono::steady_clock::now();
        float dt =
            started_ ? std::chrono::duration<float>(now - last_).count() : engine::Engine::kHeadlessFrame;
        started_ = true;
        last_ = now;
        return std::clamp(dt, 0.0f, kLongestFrame);
    }

  private:
    bool started_ = false;
    std::chrono::steady_clock::time_point last_;
};

bool TimeIsUp(const Options& options) {
    if (!options.maxSeconds) return false;
    // The clock reads the start of the frame just run; count the frame itself.
    double elapsed = engine::Time::time() + engine::Time::deltaTime();
    return elapsed + 1e-6 >= *options.maxSeconds;
}

} // namespace

int RunWindow(const Options& options, std::ostream& err) {
    std::string error;
    std::unique_ptr<render::Window> window = render::Window::Open({}, error);
    if (!window) {
        err << "floorfall: " << error << '\n';
        return 2;
    }
    std::unique_ptr<render::Renderer> renderer = render::Renderer::Create({}, error);
    if (!renderer) {
        err << "floorfall: " << error << '\n';
        return 2;
    }

    engine::World world(GameWorldDef());
    std::string dataDir = options.dataDir.empty() ? engine::Prefs::DefaultDataDir() : options.dataDir;
    engine::Prefs::Open(dataDir);
    if (!OpenRunServices(dataDir, options.services, &error)) {
        err << "floorfall: " << error << '\n';
        return 2;
    }
    std::shared_ptr<render::Rumble> rumble = render::Rumble::Open();
    services::Services* outside = Corvane::SdkServices::Get();
    if (rumble)
        outside->Haptics().SetDevice(
            [rumble](const services::HapticPattern& p) { rumble->Play(p.strength, p.seconds); });
    outside->Sound().SetSilenced(options.mute);
    // Closed before the world ends: the device's thread reads the mixer the services hold.
    std::unique_ptr<render::AudioDevice> audio;
    bool wantsAudio = !options.mute;
    outside->Links().SetOpener(OpenInBrowser);
    engine::Application::SetURLOpener(OpenInBrowser);
    // A player's first start draws the level-list variant from this: the clock, unless a seed is given.
    auto now = std::chrono::system_clock::now().time_since_epoch().count();
    engine::Random::InitState(options.seed.value_or(static_cast<uint32_t>(now)));
    if (!content::StartGame({GameDataFolder(), options.levelFile, options.sceneName}, error)) {
        err << error << '\n';
        return 2;
    }

    bool drawn = false;
    engine::Engine::SetDrawHook([&] {
        drawn = !window->minimised();
        if (drawn)
            renderer->DrawFrame(window->drawableWidth(), window->drawableHeight(), window->drawableBox());
    });
    FrameClock clock;
    while (window->PumpEvents()) {
        engine::Engine::Step(clock.Tick());
        if (drawn) window->Present();
        // The sound opens once the first frame shows, so making it never delays the first look.
        if (drawn && wantsAudio) {
            wantsAudio = false;
            audio = OpenRunAudio(outside->Sound());
        }
        if (TimeIsUp(options)) break;
        window->WaitForNextFrame();
    }
    engine::Engine::SetDrawHook({});

    int status = 0;
    if (!options.screenshotFile.empty() && !render::Screenshot(options.screenshotFile, error)) {
        err << "floorfall: " << error << '\n';
        status = 1;
    }
    // Closing the window is how a player quits: what was played is kept.
    // Each failed save has told its own line; the status says some progress never reached the disk.
    if (!engine::Prefs::Save() || engine::Prefs::FailedSaves() > 0) status = 1;
    return status;
}

} // namespace app
