#include "app/WindowRunner.h"

#include "app/EndingSignals.h"

#include <malloc.h>

#include <memory>
#include <ostream>
#include <string>

#include "app/CommandLine.h"
#include "app/DataFolder.h"
#include "app/GameIcons.h"
#include "app/WindowSession.h"
#include "platform/engine/Application.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screenshot.h"
#include "platform/render/Window.h"
#include "sdk/SdkServices.h"

namespace app {
namespace {

// About once a second the heap's free pages go back to the system: the GL driver compiles a program's
// variants on the frames that first need them and frees its scratch memory, which otherwise stays
// resident between the blocks still in use (about 1.5 MB in a fight under llvmpipe). A trim takes
// 0.1 to 0.5 ms of one frame in sixty.
constexpr int kFramesBetweenTrims = 60;

void GiveBackFreeHeap(int framesShown) {
#ifdef __GLIBC__
    if (framesShown % kFramesBetweenTrims == 0) malloc_trim(0);
#else
    (void)framesShown;
#endif
}

} // namespace

int RunWindow(const Options& options, std::ostream& err) {
    std::string error;
    render::WindowOptions look;
    look.iconPath = GameDataFolder() + "/icon.png";
    std::unique_ptr<render::Window> window = render::Window::Open(look, error);
    if (!window) {
        err << "floorfall: " << error << '\n';
        return 2;
    }
    std::unique_ptr<render::Renderer> renderer = render::Renderer::Create(GameDrawing(), error);
    if (!renderer) {
        err << "floorfall: " << error << '\n';
        return 2;
    }

    WindowSession session;
    if (!session.Start(options, error)) {
        err << error << '\n';
        window->ShowError(error);
        return session.startFailure();
    }
    // The desktop window takes no dumps: the services' records go to events.jsonl alone.
    Corvane::SdkServices::Get()->Events().KeepForTaking(false);

    bool drawn = false;
    int framesShown = 0;
    // A frame that would look as the last one is neither drawn nor shown: an idle screen costs no GPU.
    engine::Engine::SetDrawHook([&] {
        if (window->TakeExposed()) renderer->ForgetLastFrame();
        drawn = !window->minimised() &&
                renderer->DrawFrameIfChanged(window->drawableWidth(), window->drawableHeight(),
                                             window->drawableBox());
    });
    while (window->PumpEvents()) {
        // Laid out for the window's shape as it is now; scripts keep to the design screen.
        engine::Camera::SetVisibleArea(render::VisibleArea(window->drawableBox()));
        session.Step();
        if (drawn) {
            window->Present();
            GiveBackFreeHeap(++framesShown);
        }
        // The sound is fed on every frame the window shows, drawn anew or not.
        if (!window->minimised()) session.Shown();
        if (session.TimeIsUp() || engine::Application::TakeQuitRequest() || EndingSignals::Caught()) break;
        window->WaitForNextFrame();
    }
    engine::Engine::SetDrawHook({});

    int status = 0;
    // The picture is of the design screen itself, or of the shape asked, laid out for that shape.
    const render::ImageSize shot = options.screenshotWidth
                                       ? render::ImageSize{options.screenshotWidth, options.screenshotHeight}
                                       : render::ImageSize{};
    engine::Camera::SetVisibleArea(
        render::VisibleArea(render::FitScreen(float(shot.width), float(shot.height))));
    if (!options.screenshotFile.empty() &&
        !render::Screenshot(options.screenshotFile, GameDrawing(), error, shot)) {
        err << "floorfall: " << error << '\n';
        status = 1;
    }
    // Closing the window, or Esc with no panel open, is how a player quits: what was played is kept.
    // Each failed save has told its own line; the status says some progress never reached the disk.
    if (!session.Save()) status = 1;
    if (int signal = EndingSignals::Caught())
        err << "floorfall: " << EndingSignals::Name(signal) << " ended the run before its end\n";
    return status;
}

} // namespace app
