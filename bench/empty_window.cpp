// The references for the window benchmark: an SDL window of the game's size with an OpenGL 3.3 context that
// clears every frame and does nothing else, capped at 60 frames a second like the game. Runs until closed
// (or SIGTERM, which SDL turns into a quit), for --seconds S, or for --frames N after three that compile the
// driver's shader variants (the N counted by callgrind in DrawCountedFrames). With --sky it also draws a
// gradient over the whole window with the simplest shaders: the least any window that draws costs under
// this driver. With --frame FILE it draws a frame the game recorded (floorfall_bench_frozen_frame
// --capture): every triangle of it with one program passing position and colour through, a draw for each
// run of one state, from one buffer uploaded again every frame, the least any renderer must do for that
// picture; --check prints what its first frame drew against what the game recorded.
#define GL_GLEXT_PROTOTYPES 1
#include <SDL.h>
#include <SDL_opengl.h>

#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/render/FrameCapture.h"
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

GLuint BuildProgram() {
    const char* vertex = "#version 330 core\n"
                         "layout(location = 0) in vec4 aPosition;\n"
                         "layout(location = 1) in vec4 aColor;\n"
                         "out vec4 vColor;\n"
                         "void main() { vColor = aColor; gl_Position = aPosition; }\n";
    const char* fragment = "#version 330 core\n"
                           "in vec4 vColor;\n"
                           "out vec4 outColor;\n"
                           "void main() { outColor = vColor; }\n";
    GLuint program = glCreateProgram();
    for (auto [kind, source] :
         {std::pair{GL_VERTEX_SHADER, vertex}, std::pair{GL_FRAGMENT_SHADER, fragment}}) {
        GLuint shader = glCreateShader(kind);
        glShaderSource(shader, 1, &source, nullptr);
        glCompileShader(shader);
        glAttachShader(program, shader);
    }
    glLinkProgram(program);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    return linked ? program : 0;
}

// The vertices of a frame, position and colour, and the program that draws them, bound.
bool BindVertices() {
    GLuint program = BuildProgram();
    if (!program) return false;
    GLuint vao = 0, vbo = 0;
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(1, &vbo);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, sizeof(render::CaptureVertex), nullptr);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(render::CaptureVertex),
                          reinterpret_cast<const void*>(offsetof(render::CaptureVertex, r)));
    glEnableVertexAttribArray(1);
    glUseProgram(program);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthFunc(GL_LEQUAL);
    glFrontFace(GL_CW);
    return true;
}

// Two triangles over the window, coloured from top to bottom.
render::FrameCapture Sky() {
    const float top[3] = {0.35f, 0.6f, 0.95f}, bottom[3] = {0.8f, 0.9f, 1.0f};
    auto corner = [&](float x, float y) {
        const float* c = y < 0 ? bottom : top;
        return render::CaptureVertex{x, y, 0, 1, c[0], c[1], c[2], 1};
    };
    const render::CaptureVertex corners[6] = {corner(-1, -1), corner(1, -1), corner(1, 1),
                                              corner(-1, -1), corner(1, 1),  corner(-1, 1)};
    render::FrameCapture sky;
    sky.Add(0, corners, 6);
    return sky;
}

void Toggle(GLenum what, bool on) {
    on ? glEnable(what) : glDisable(what);
}

// One buffer for the whole frame, a draw for each run.
struct Picture {
    std::vector<render::CaptureVertex> vertices;
    std::vector<std::pair<uint32_t, GLsizei>> runs; // state, vertices

    explicit Picture(const render::FrameCapture& frame) {
        for (const auto& run : frame.runs()) {
            vertices.insert(vertices.end(), run.vertices.begin(), run.vertices.end());
            runs.push_back({run.state, GLsizei(run.vertices.size())});
        }
    }

    void Draw() const {
        if (vertices.empty()) return;
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(vertices[0])), vertices.data(),
                     GL_STREAM_DRAW);
        GLint first = 0;
        for (auto [state, count] : runs) {
            using F = render::FrameCapture;
            if (state & F::kClearDepth) {
                glDepthMask(GL_TRUE);
                glClear(GL_DEPTH_BUFFER_BIT);
            }
            Toggle(GL_BLEND, state & F::kBlend);
            Toggle(GL_DEPTH_TEST, state & F::kDepthTest);
            glDepthMask(state & F::kDepthWrite ? GL_TRUE : GL_FALSE);
            Toggle(GL_CULL_FACE, state & F::kCull);
            glDrawArrays(GL_TRIANGLES, first, count);
            first += count;
        }
        glDepthMask(GL_TRUE);
    }
};

struct Loop {
    SDL_Window* window;
    const Picture* picture; // none: the window is only cleared
    render::FrameStats stats;
    bool running = true;

    void Frame() {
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
        if (picture) picture->Draw();
        SDL_GL_SwapWindow(window);
        stats.FrameShown();
    }
};

// The counted frames, out of line so callgrind can count them alone.
[[gnu::noinline]] void DrawCountedFrames(Loop& loop, int frames) {
    for (int i = 0; i < frames && loop.running; ++i)
        loop.Frame();
}

// The first frame drawn under the driver's counters, against what the game's frame recorded.
void Check(Loop& loop, const render::FrameCapture& frame) {
    GLuint queries[2] = {};
    glGenQueries(2, queries);
    glBeginQuery(GL_SAMPLES_PASSED, queries[0]);
    glBeginQuery(GL_PRIMITIVES_GENERATED, queries[1]);
    loop.Frame();
    glEndQuery(GL_PRIMITIVES_GENERATED);
    glEndQuery(GL_SAMPLES_PASSED);
    GLuint samples = 0, triangles = 0;
    glGetQueryObjectuiv(queries[0], GL_QUERY_RESULT, &samples);
    glGetQueryObjectuiv(queries[1], GL_QUERY_RESULT, &triangles);
    glDeleteQueries(2, queries);
    std::printf("reference: triangles=%llu recorded=%zu samples=%llu recorded=%llu draws=%zu\n",
                static_cast<unsigned long long>(triangles), frame.triangles(),
                static_cast<unsigned long long>(samples),
                static_cast<unsigned long long>(frame.samplesPassed), frame.runs().size());
}

} // namespace

int main(int argc, char** argv) {
    double seconds = 0;
    int counted = -1;
    bool sky = false, check = false;
    std::string framePath;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc)
            seconds = std::atof(argv[++i]);
        else if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc)
            counted = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--frame") == 0 && i + 1 < argc)
            framePath = argv[++i];
        else if (std::strcmp(argv[i], "--sky") == 0)
            sky = true;
        else if (std::strcmp(argv[i], "--check") == 0)
            check = true;
        else {
            std::fprintf(stderr,
                         "empty_window: unknown argument %s (takes --seconds S, --frames N, --sky, "
                         "--frame FILE and --check)\n",
                         argv[i]);
            return 2;
        }
    }
    render::FrameCapture frame;
    std::string error;
    if (!framePath.empty() && !frame.Load(framePath, error)) {
        std::fprintf(stderr, "empty_window: %s\n", error.c_str());
        return 2;
    }
    if (sky) frame = Sky();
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
    const bool draws = sky || !framePath.empty();
    if (draws && !BindVertices()) {
        std::fprintf(stderr, "empty_window: the shaders did not build\n");
        return 2;
    }
    const Picture picture(frame);
    Loop loop{window, draws ? &picture : nullptr, {}};
    if (check) Check(loop, frame);

    if (counted >= 0) {
        // The first frames compile the driver's shader variants: they are not what a frame costs.
        for (int i = 0; i < 3; ++i)
            loop.Frame();
        DrawCountedFrames(loop, counted);
    } else {
        using Clock = std::chrono::steady_clock;
        const auto period =
            std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / 60));
        const auto start = Clock::now();
        auto next = start;
        while (loop.running) {
            loop.Frame();
            if (seconds > 0 && std::chrono::duration<double>(Clock::now() - start).count() >= seconds) break;
            next += period;
            auto now = Clock::now();
            if (next < now - period) next = now;
            if (next > now) std::this_thread::sleep_until(next);
        }
    }
    if (render::FrameStats::Requested()) std::fprintf(stderr, "%s\n", loop.stats.Summary().c_str());
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
