// One moment of the game drawn again and again in a real window, for instruction counts of the drawing
// alone: a scripted headless run brings the game to the moment, then the window draws that state FRAMES
// times without stepping it, so every frame is the same. Under callgrind with LP_NUM_THREADS=0 (the
// rasteriser on the calling thread) --toggle-collect='*DrawFrozenFrames*' counts only the frames, after
// three that compile the driver's shader variants. With --capture FILE one more frame is recorded into
// FILE, every triangle and the samples that passed, for the reference program to draw
// (floorfall_bench_empty_window --frame FILE).
//
//   floorfall_bench_frozen_frame [--capture FILE] LEVEL.csv SCRIPT [FRAMES [PICTURE.png]]
//   (the picture to see the moment)
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

#include "app/DataFolder.h"
#include "app/GameIcons.h"
#include "app/HeadlessRunner.h"
#include "content/Game.h"
#include "platform/engine/World.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screenshot.h"
#include "platform/render/Window.h"

namespace {

bool StartContent(const app::HeadlessOptions& options, std::string& error) {
    return content::StartGame({app::GameDataFolder(), options.levelFile, options.sceneName}, error);
}

void DrawFrames(render::Window& window, render::Renderer& renderer, int frames) {
    for (int i = 0; i < frames && window.PumpEvents(); ++i) {
        renderer.DrawFrame(window.drawableWidth(), window.drawableHeight(), window.drawableBox());
        window.Present();
    }
}

// The counted frames, out of line so callgrind can count them alone.
[[gnu::noinline]] void DrawFrozenFrames(render::Window& window, render::Renderer& renderer, int frames) {
    DrawFrames(window, renderer, frames);
}

} // namespace

int main(int argc, char** argv) {
    std::string capturePath;
    if (argc > 2 && std::string(argv[1]) == "--capture") {
        capturePath = argv[2];
        argv[2] = argv[0];
        argv += 2;
        argc -= 2;
    }
    if (argc < 3) {
        std::fprintf(stderr, "usage: floorfall_bench_frozen_frame [--capture FILE] LEVEL.csv SCRIPT [FRAMES "
                             "[PICTURE.png]]\n");
        return 2;
    }
    const int frames = argc > 3 ? std::atoi(argv[3]) : 10;
    std::filesystem::path data = std::filesystem::temp_directory_path() / "floorfall-frozen-frame";
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);

    std::string error;
    // The window first: the renderer reads the game's state, which the run below leaves in place.
    std::unique_ptr<render::Window> window = render::Window::Open({}, error);
    std::unique_ptr<render::Renderer> renderer =
        window ? render::Renderer::Create(app::GameDrawing(), error) : nullptr;
    if (!renderer) {
        std::fprintf(stderr, "floorfall_bench_frozen_frame: %s\n", error.c_str());
        return 2;
    }
    engine::World world(app::GameWorldDef());
    app::HeadlessOptions options;
    options.dataDir = data.string();
    options.levelFile = argv[1];
    options.scriptFile = argv[2];
    options.mute = true;
    std::istringstream in;
    std::ostringstream out;
    int status = app::RunHeadless(world, options, StartContent, in, out, std::cerr);
    if (status != 0) return status;
    // The first frames compile the driver's shader variants: they are not what a frame costs.
    DrawFrames(*window, *renderer, 3);
    DrawFrozenFrames(*window, *renderer, frames);
    if (!capturePath.empty()) {
        render::FrameCapture capture;
        renderer->CaptureFrame(window->drawableWidth(), window->drawableHeight(), window->drawableBox(),
                               capture);
        window->Present();
        if (!capture.Save(capturePath, error)) {
            std::fprintf(stderr, "floorfall_bench_frozen_frame: %s\n", error.c_str());
            return 1;
        }
        std::printf("game: triangles=%zu samples=%llu draws=%zu\n", capture.triangles(),
                    static_cast<unsigned long long>(capture.samplesPassed), capture.runs().size());
    }
    if (argc > 4 && !render::Screenshot(argv[4], app::GameDrawing(), error))
        std::fprintf(stderr, "%s\n", error.c_str());
    std::filesystem::remove_all(data);
    return 0;
}
