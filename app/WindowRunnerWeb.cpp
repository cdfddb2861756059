// `floorfall play` in the browser: the canvas for the window, and the browser's animation frames for the
// loop. The run lives on after main returns, held by the loop, until --max-seconds end it.
#include "app/WindowRunner.h"

#include <memory>
#include <ostream>
#include <string>

#include "app/CommandLine.h"
#include "app/WindowSession.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Prefs.h"
#include "platform/render/Renderer.h"
#include "platform/render/WebWindow.h"

namespace app {
namespace {

struct WebRun {
    std::unique_ptr<render::WebWindow> window;
    std::unique_ptr<render::Renderer> renderer;
    // Last, so the game ends before its drawing does.
    WindowSession session;
};

// One frame; false once the run has ended.
bool Frame(WebRun& run) {
    run.window->PumpEvents();
    run.session.Step();
    // A tab is not quit: what was played is saved and the page goes back to the one before it.
    if (engine::Application::TakeQuitRequest()) {
        run.session.Save();
        run.window->Leave();
    }
    run.window->Present();
    run.session.Shown();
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
    render::RendererOptions drawing;
    drawing.fontPath.clear();
    run->renderer = render::Renderer::Create(drawing, error);
    if (!run->renderer) {
        err << "floorfall: " << error << '\n';
        return 2;
    }
    if (!run->session.Start(options, error)) {
        err << error << '\n';
        return 2;
    }

    render::WebWindow* window = run->window.get();
    render::Renderer* renderer = run->renderer.get();
    engine::Engine::SetDrawHook([window, renderer] {
        if (!window->minimised())
            renderer->DrawFrame(window->drawableWidth(), window->drawableHeight(), window->drawableBox());
    });
    // A closed tab runs no more code: what was played is saved when the page is hidden.
    window->OnHidden([] { engine::Prefs::Save(); });
    render::WebWindow::RunFrames([run] { return Frame(*run); });
    return 0;
}

} // namespace app
