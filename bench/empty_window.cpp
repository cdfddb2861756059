// The reference for the window benchmark: an SDL window of the game's size with an OpenGL 3.3 context that
// clears every frame and does nothing else, capped at 60 frames a second like the game. Runs until closed
// (or SIGTERM, which SDL turns into a quit), or for --seconds S.
#define GL_GLEXT_PROTOTYPES 1
#include <SDL.h>
#include <SDL_opengl.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "platform/render/FrameStats.h"

namespace {

SDL_Window* OpenWith(int samples, SDL_GLContext& context) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
    SDL_Window* window =
        SDL_CreateWindow("Floorfall reference", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 720, 1280,
                         SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE);
    if (!window) return nullptr;
    context = SDL_GL_CreateContext(window);
    if (context) return window;
    SDL_DestroyWindow(window);
    return nullptr;
}

bool SoftwareRasteriser() {
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const std::string renderer = name ? name : "";
    for (const char* software : {"llvmpipe", "softpipe", "SwiftShader", "Software Rasterizer"})
        if (renderer.find(software) != std::string::npos) return true;
    return false;
}

// Opened as the game opens its window: multisampled only where the driver is not a software rasteriser,
// so the reference pays for samples exactly when the game does.
SDL_Window* Open(SDL_GLContext& context) {
    SDL_Window* window = OpenWith(0, context);
    if (!window || SoftwareRasteriser()) return window;
    SDL_GLContext smooth = nullptr;
    if (SDL_Window* multisampled = OpenWith(4, smooth)) {
        SDL_GL_DeleteContext(context);
        SDL_DestroyWindow(window);
        context = smooth;
        return multisampled;
    }
    return window;
}

} // namespace

int main(int argc, char** argv) {
    double seconds = 0;
    if (argc == 3 && std::strcmp(argv[1], "--seconds") == 0) seconds = std::atof(argv[2]);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "empty_window: cannot start SDL video: %s\n", SDL_GetError());
        return 2;
    }
    SDL_GLContext context = nullptr;
    SDL_Window* window = Open(context);
    if (!window) {
        std::fprintf(stderr, "empty_window: cannot open an OpenGL 3.3 window: %s\n", SDL_GetError());
        return 2;
    }
    SDL_GL_SetSwapInterval(1);

    using Clock = std::chrono::steady_clock;
    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / 60));
    const auto start = Clock::now();
    auto next = start;
    render::FrameStats stats;
    bool running = true;
    while (running) {
        stats.BeginFrame();
        SDL_Event event;
        while (SDL_PollEvent(&event))
            if (event.type == SDL_QUIT || (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE))
                running = false;
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window, &w, &h);
        glViewport(0, 0, w, h);
        glClearColor(0.53f, 0.78f, 0.95f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        SDL_GL_SwapWindow(window);
        stats.FrameShown();
        if (seconds > 0 && std::chrono::duration<double>(Clock::now() - start).count() >= seconds) break;
        next += period;
        auto now = Clock::now();
        if (next < now - period) next = now;
        if (next > now) std::this_thread::sleep_until(next);
    }
    if (render::FrameStats::Requested()) std::fprintf(stderr, "%s\n", stats.Summary().c_str());
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
