// `floorfall play` in the browser: the canvas for the window, and the browser's animation frames for the
// loop. The run lives on after main returns, held by the loop, until --max-seconds end it.
#include "app/WindowRunner.h"

#include <emscripten.h>

#include <memory>
#include <ostream>
#include <string>

#include "app/CommandLine.h"
#include "app/GameIcons.h"
#include "app/WindowSession.h"
#include "platform/engine/Application.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/StoreFiles.h"
#include "platform/render/Renderer.h"
#include "platform/render/WebWindow.h"

namespace app {
namespace {

// What the player reads when the browser keeps nothing: once a run, on the start screen.
constexpr const char* kNotKept = "This browser keeps no storage for the game: progress will not be kept";

// A report's replay, offered to the player as a file to download (start.js makes the link).
// clang-format off
EM_JS(void, OfferFile, (const char* name, const char* text, int size), {
    if (window.floorfallOfferFile) window.floorfallOfferFile(UTF8ToString(name), UTF8ToString(text, size));
});
// clang-format on

// The most a report's replay is read back to offer: what a replay may be.
constexpr size_t kOfferLimit = 8 << 20;

struct WebRun {
    std::unique_ptr<render::WebWindow> window;
    std::unique_ptr<render::Renderer> renderer;
    render::RendererOptions drawing = GameDrawing();
    bool toldNotKept = false;
    std::string offered; // the last report's replay offered as a download
    // Last, so the game ends before its drawing does.
    WindowSession session;
};

// A frame that would look as the last one is not drawn: the browser then keeps showing the canvas as it
// is, and an idle screen costs no GPU.
void Draw(WebRun& run) {
    if (run.renderer && !run.window->minimised() &&
        run.renderer->DrawFrameIfChanged(run.window->drawableWidth(), run.window->drawableHeight(),
                                         run.window->drawableBox()))
        run.window->Drawn();
}

// The old renderer's objects went with the lost context; a new one makes them all again and shows the
// frame the game stood at.
void Rebuild(WebRun& run) {
    run.renderer.reset();
    std::string error;
    run.renderer = render::Renderer::Create(run.drawing, error);
    if (!run.renderer) {
        engine::Log::Write("floorfall: the WebGL context came back unusable: " + error);
        return;
    }
    Draw(run);
}

void TellIfNotKept(WebRun& run) {
    if (run.toldNotKept || engine::Prefs::FailedSaves() == 0) return;
    run.toldNotKept = true;
    render::WebWindow::ShowNotice(kNotKept);
}

// A page keeps its files in the browser's storage, out of the player's reach: a new report's replay is
// handed to them as a download to attach to a bug.
void OfferReport(WebRun& run) {
    std::string path = run.session.LastReport();
    if (path.empty() || path == run.offered) return;
    run.offered = path;
    std::string text, error;
    if (!engine::StoreFiles::Read(path, kOfferLimit, &text, &error)) {
        engine::Log::Write("floorfall: cannot offer " + path + ": " + error);
        return;
    }
    std::string name = path.substr(path.find_last_of('/') + 1);
    OfferFile(name.c_str(), text.data(), int(text.size()));
}

// One frame; false once the run has ended. While the context is lost the game stands still.
bool Frame(WebRun& run) {
    run.window->PumpEvents();
    if (run.window->contextLost()) return true;
    // Laid out for the page's shape as it is now; scripts keep to the design screen.
    engine::Camera::SetVisibleArea(run.window->visibleArea());
    if (run.window->TakeRestored()) {
        Rebuild(run);
        run.session.Resume();
        return true;
    }
    run.session.Step();
    OfferReport(run);
    // A tab is not quit: what was played is saved and the page goes back to the one before it.
    if (engine::Application::TakeQuitRequest()) {
        run.session.Save();
        run.window->Leave();
    }
    run.window->Present();
    run.session.Shown();
    TellIfNotKept(run);
    if (!run.session.TimeIsUp()) return true;
    engine::Engine::SetDrawHook({});
    run.session.Save();
    return false;
}

} // namespace

int RunWindow(const Options& options, std::ostream& err) {
    std::string error;
    auto run = std::make_shared<WebRun>();
    run->window = render::WebWindow::Open(error);
    if (!run->window) {
        err << "floorfall: " << error << '\n';
        return 2;
    }
    // Only the baked glyphs: the font stays on the machine that built the game.
    run->drawing.fontPath.clear();
    run->renderer = render::Renderer::Create(run->drawing, error);
    if (!run->renderer) {
        err << "floorfall: " << error << '\n';
        return 2;
    }
    // The page showed the splash's picture over the download: a second one would only make the player wait.
    if (!run->session.Start(options, error, false)) {
        err << error << '\n';
        return 2;
    }
    // A player's console stays quiet; a developer's shows the log and the development tools.
    if (!options.dev) {
        engine::Application::SetDevelopmentBuild(false);
        engine::Log::SetEcho(false);
    }

    WebRun* drawn = run.get();
    engine::Engine::SetDrawHook([drawn] { Draw(*drawn); });
    // A closed tab runs no more code: what was played is saved when the page is hidden.
    run->window->OnHidden([] { engine::Prefs::Save(); });
    render::WebWindow::RunFrames([run] { return Frame(*run); });
    return 0;
}

} // namespace app
