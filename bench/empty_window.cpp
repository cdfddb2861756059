// The reference for the window benchmark: an SDL window of the game's size with an OpenGL 3.3 context that
// clears every frame and does nothing else, capped at 60 frames a second like the game. Runs until closed
// (or SIGTERM, which SDL turns into a quit), or for --seconds S. With --sky it also draws a gradient over
// the whole window with the simplest shaders: the least any window that draws costs under this driver.
#define GL_GLEXT_PROTOTYPES 1
#include <SDL.h>
#include <SDL_opengl.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <utility>

#include "platform/render/FrameStats.h"

namespace {

// Opens one window and its context with the given number of samples per pixel; 0 turns
// multisampling off. The attributes come first because SDL reads them when it creates the window
// and the context. On failure it returns null and leaves no window behind.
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

// Needs a current context: without one glGetString gives null, which is read here as an empty name
// and so as not software. The names are matched as substrings because drivers add versions and
// other details around them.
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
    // The plain window comes first because the driver's name can be asked only once a context is
    // current.
    SDL_Window* window = OpenWith(0, context);
    if (!window || SoftwareRasteriser()) return window;
    SDL_GLContext smooth = nullptr;
    // The first window stays open until the second has succeeded, so a driver that refuses 4
    // samples still leaves a usable window. Creating the second context makes it current, so
    // deleting the first does not disturb the drawing that follows.
    if (SDL_Window* multisampled = OpenWith(4, smooth)) {
        SDL_GL_DeleteContext(context);
        SDL_DestroyWindow(window);
        context = smooth;
        return multisampled;
    }
    return window;
}

// Two triangles over the window, coloured from top to bottom; bound and ready to draw.
bool MakeSky() {
    const char* vertex = "#version 330 core\n"
                         "layout(location = 0) in vec2 aPosition;\n"
                         "layout(location = 1) in vec3 aColor;\n"
                         "out vec3 vColor;\n"
                         "void main() { vColor = aColor; gl_Position = vec4(aPosition, 0.0, 1.0); }\n";
    const char* fragment = "#version 330 core\n"
                           "in vec3 vColor;\n"
                           "out vec4 outColor;\n"
                           "void main() { outColor = vec4(vColor, 1.0); }\n";
    GLuint program = glCreateProgram();
    for (auto [kind, source] :
         {std::pair{GL_VERTEX_SHADER, vertex}, std::pair{GL_FRAGMENT_SHADER, fragment}}) {
        GLuint shader = glCreateShader(kind);
        glShaderSource(shader, 1, &source, nullptr);
        glCompileShader(shader);
        glAttachShader(program, shader);
    }
    // Compile results are not checked one by one: a program with a shader that failed to compile
    // does not link, so the link status covers both stages.
    glLinkProgram(program);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) return false;
    const float top[3] = {0.35f, 0.6f, 0.95f}, bottom[3] = {0.8f, 0.9f, 1.0f};
    // Each row is x, y, then red, green, blue. Positions are already in clip space, where y = -1
    // is the bottom edge and 1 the top, so the picture fills the window at any size without a
    // matrix.
    const float corners[6][5] = {{-1, -1, bottom[0], bottom[1], bottom[2]},
                                 {1, -1, bottom[0], bottom[1], bottom[2]},
                                 {1, 1, top[0], top[1], top[2]},
                                 {-1, -1, bottom[0], bottom[1], bottom[2]},
                                 {1, 1, top[0], top[1], top[2]},
                                 {-1, 1, top[0], top[1], top[2]}};
    GLuint vao = 0, vbo = 0;
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(1, &vbo);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    // A vertex is 5 floats, 20 bytes: the position starts at byte 0 and the colour at byte 8,
    // after two floats. Locations 0 and 1 match the layout lines in the vertex shader.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 5 * sizeof(float), nullptr);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 5 * sizeof(float),
                          reinterpret_cast<const void*>(2 * sizeof(float)));
    glEnableVertexAttribArray(1);
    // The program and the vertex array stay bound, so the frame loop needs only the draw call.
    glUseProgram(program);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    double seconds = 0;
    bool sky = false;
    for (int i = 1; i < argc; ++i) {
        // The value is taken with ++i, so the loop skips it. A --seconds at the very end has no
        // value and falls through to the unknown argument message.
        if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc)
            seconds = std::atof(argv[++i]);
        else if (std::strcmp(argv[i], "--sky") == 0)
            sky = true;
        else {
            std::fprintf(stderr, "empty_window: unknown argument %s (takes --seconds S and --sky)\n",
                         argv[i]);
            return 2;
        }
    }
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
    // Asks for a swap in step with the display. The sleep at the end of the loop still holds the
    // rate to 60 on a faster display.
    SDL_GL_SetSwapInterval(1);
    if (sky && !MakeSky()) {
        std::fprintf(stderr, "empty_window: the sky's shaders did not build\n");
        return 2;
    }

    using Clock = std::chrono::steady_clock;
    // One frame in whole clock ticks: 1/60 s is 16,666,666 on a clock that counts nanoseconds.
    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / 60));
    const auto start = Clock::now();
    auto next = start;
    render::FrameStats stats;
    bool running = true;
    while (running) {
        stats.BeginFrame();
        SDL_Event event;
        // Empties the whole queue each frame. A quit only clears the flag, so the frame under way
        // is still drawn and shown.
        while (SDL_PollEvent(&event))
            if (event.type == SDL_QUIT || (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE))
                running = false;
        int w = 0, h = 0;
        // Read every frame because the window can be resized, and in pixels because on a high-DPI
        // display they outnumber the window's units.
        SDL_GL_GetDrawableSize(window, &w, &h);
        glViewport(0, 0, w, h);
        glClearColor(0.53f, 0.78f, 0.95f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        if (sky) glDrawArrays(GL_TRIANGLES, 0, 6);
        SDL_GL_SwapWindow(window);
        stats.FrameShown();
        // Tested after the frame is shown, so even a tiny limit draws one frame; 0 means no limit.
        if (seconds > 0 && std::chrono::duration<double>(Clock::now() - start).count() >= seconds) break;
        // Deadlines advance by a fixed period rather than from the wake-up time, so a late wake-up
        // does not add up over frames. With a deadline of 100 ms and the clock at 105, there is
        // time left until 116.7 and the loop sleeps. With the clock at 140, 116.7 is more than a
        // period behind, so the schedule restarts at 140 instead of rushing out frames to catch
        // up.
        next += period;
        auto now = Clock::now();
        if (next < now - period) next = now;
        if (next > now) std::this_thread::sleep_until(next);
    }
    if (render::FrameStats::Requested()) std::fprintf(stderr, "%s\n", stats.Summary().c_str());
    // The context goes before the window it was made for, and SDL itself last.
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
