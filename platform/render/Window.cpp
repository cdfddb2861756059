/*
 * Opens an SDL window with an OpenGL 3.3 core context, feeds its events to engine::Input in screen
 * coordinates and holds the frame rate. Open hands out a window only after Create succeeded, so
 * the frame methods use window_ without testing it. A frame runs PumpEvents, drawing, Present,
 * WaitForNextFrame; PumpEvents begins the statistics entry that Present ends. Handle keeps what
 * must outlast a single event in quit_, exposed_ and finger_. SDL's video subsystem belongs to the
 * process, not to one window.
 */
#include "platform/render/Window.h"

#include <SDL.h>

#include <string>

#include <algorithm>
#include <cstdio>
#include <thread>

#include "platform/engine/Camera.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/render/Gl.h"
#include "platform/render/PngFile.h"

namespace render {
namespace {

constexpr int kWidth = engine::Camera::kScreenWidth;
constexpr int kHeight = engine::Camera::kScreenHeight;

// The portrait screen at full size when the display has room, else scaled down to fit its usable area.
void InitialSize(int& width, int& height) {
    width = kWidth;
    height = kHeight;
    SDL_Rect usable;
    // Without usable bounds the full size set above stands.
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return;
    if (usable.w >= kWidth && usable.h >= kHeight) return;
    // One factor for both sides keeps the portrait shape, and the tighter side decides. For a 720
    // x 1280 screen on 1920 x 1040 usable pixels the factors are 2.53 and 0.7475, so the window
    // becomes 538 x 956.
    float scale = std::min(usable.w * 0.95f / kWidth, usable.h * 0.92f / kHeight);
    width = std::max(90, int(kWidth * scale));
    height = std::max(160, int(kHeight * scale));
}

// SDL picks the pixel format when it creates the window, so the attributes come first, and another
// sample count needs another window. On failure nothing is left to free, `context` is still null
// if it came in null, and SDL_GetError has the reason.
SDL_Window* CreateWithContext(const WindowOptions& options, int samples, void*& context) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
    int width = kWidth, height = kHeight;
    // With high-DPI allowed, the drawable may have more pixels than the window has units, so the
    // two sizes are queried separately throughout.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.offscreen)
        flags |= SDL_WINDOW_HIDDEN;
    else {
        flags |= SDL_WINDOW_RESIZABLE;
        InitialSize(width, height);
    }
    SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!window) return nullptr;
    context = SDL_GL_CreateContext(window);
    if (!context) {
        SDL_DestroyWindow(window);
        return nullptr;
    }
    return window;
}

// Needs a current context, which SDL_GL_CreateContext has just provided. A driver that gives no
// name matches nothing and counts as hardware.
bool SoftwareRasteriser() {
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    std::string renderer = name ? name : "";
    for (const char* software : {"llvmpipe", "softpipe", "SwiftShader", "Software Rasterizer"})
        if (renderer.find(software) != std::string::npos) return true;
    return false;
}

// SDL video starts with the first window and stays up until the process ends, the GL driver with it:
// starting it again reloads the driver (a tenth of a second under llvmpipe) and leaves the driver's own
// allocations behind each time. The first window's driver serves every later one.
bool StartVideo(bool offscreen, std::string& error) {
    // The first call settles the driver; `offscreen` has no effect on later ones.
    if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
    if (offscreen) {
        // Override priority beats an SDL_VIDEODRIVER set in the environment. The hint is read
        // during start-up, so it can be reset right after.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
        // No event loop listens offscreen: leave Ctrl-C and SIGTERM to the program.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    }
    int started = SDL_InitSubSystem(SDL_INIT_VIDEO);
    if (offscreen) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (started != 0) {
        error = std::string("cannot start SDL video") + (offscreen ? " (offscreen driver)" : "") + ": " +
                SDL_GetError();
        return false;
    }
    if (SDL_GL_LoadLibrary(nullptr) != 0) {
        error = std::string("cannot load OpenGL: ") + SDL_GetError();
        // Undoing the start makes SDL_WasInit false again, so a later attempt runs all the steps
        // instead of returning early without OpenGL. The error text is taken first, as further SDL
        // calls may replace it.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    return true;
}

} // namespace

namespace {

void SetIcon(SDL_Window* window, const std::string& path) {
    RgbaImage image;
    std::string error;
    if (!ReadPng(path, image, error)) {
        engine::Log::Write(error + "; the window has no icon");
        return;
    }
    // The surface borrows the pixels of `image`, which therefore has to outlive it; a row is width
    // * 4 bytes. SDL_SetWindowIcon makes its own copy, so both can go afterwards.
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(image.pixels.data(), image.width, image.height, 32,
                                                           image.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!icon) return;
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}

} // namespace

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string& error) {
    std::unique_ptr<Window> window(new Window(options));
    // On failure the unique_ptr destroys the half-built window; the destructor copes with a null
    // window or context.
    if (!window->Create(error)) return nullptr;
    return window;
}

void Window::ShowError(const std::string& line) {
    if (!options_.offscreen)
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, options_.title.c_str(), line.c_str(), window_);
}

bool Window::Create(std::string& error) {
    // Touches arrive as finger events; the mouse copies SDL makes of them would press twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    if (!StartVideo(options_.offscreen, error)) return false;
    // This plain window comes first because the renderer's name can only be asked of a live
    // context. It also remains the fallback if the multisampled one cannot be made.
    window_ = CreateWithContext(options_, 0, context_);
    // Multisampling where a GPU does it cheaply; a rasteriser in software pays for every sample, and a
    // hidden window only serves offscreen frames, which bring their own.
    if (window_ && !options_.offscreen && !SoftwareRasteriser()) {
        void* smooth = nullptr;
        if (SDL_Window* multisampled = CreateWithContext(options_, 4, smooth)) {
            SDL_GL_DeleteContext(context_);
            SDL_DestroyWindow(window_);
            window_ = multisampled;
            context_ = smooth;
        }
    }
    if (!window_) {
        error = std::string("cannot open an OpenGL 3.3 window: ") + SDL_GetError();
        return false;
    }
    // The attempt at a second window may have left another context current, or none. The swap
    // interval below applies to the current context, so this has to precede it.
    SDL_GL_MakeCurrent(window_, context_);
    if (!options_.iconPath.empty()) SetIcon(window_, options_.iconPath);
    // Vsync where there is one; the frame cap below holds the rate either way.
    if (!options_.offscreen) SDL_GL_SetSwapInterval(1);
    nextFrame_ = std::chrono::steady_clock::now();
    return true;
}

Window::~Window() {
    if (FrameStats::Requested() && stats_.frames() > 0)
        std::fprintf(stderr, "%s\n", stats_.Summary().c_str());
    // The context goes before the window it was made for.
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
}

// Empties the whole queue each frame. Nothing clears quit_, so after the first false every later
// call returns false too.
bool Window::PumpEvents() {
    stats_.BeginFrame();
    SDL_Event event;
    while (SDL_PollEvent(&event))
        Handle(event);
    return !quit_;
}

engine::Vec2 Window::ToScreenFromWindow(float x, float y) const {
    int w = 0, h = 0;
    // SDL reports the mouse in window units, so the box is fitted to the window size here and not
    // to the drawable's pixels.
    SDL_GetWindowSize(window_, &w, &h);
    return ToScreen(FitScreen(float(w), float(h)), {x, y});
}

void Window::Handle(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT:
        quit_ = true;
        break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) quit_ = true;
        if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SHOWN ||
            event.window.event == SDL_WINDOWEVENT_RESTORED ||
            event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            exposed_ = true;
        break;
    case SDL_KEYDOWN:
        // Esc is the game's back key: it closes the topmost panel, and quits only with none open.
        if (event.key.repeat) break;
        // keysym.sym follows the keyboard layout, so the name is that of the symbol, not of the
        // key's position.
        engine::Input::QueueKeyDown(SDL_GetKeyName(event.key.keysym.sym));
        break;
    case SDL_KEYUP:
        engine::Input::QueueKeyUp(SDL_GetKeyName(event.key.keysym.sym));
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
        engine::Input::QueuePointerDown(ToScreenFromWindow(float(event.button.x), float(event.button.y)));
        break;
    case SDL_MOUSEBUTTONUP:
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
        engine::Input::QueuePointerUp(ToScreenFromWindow(float(event.button.x), float(event.button.y)));
        break;
    case SDL_MOUSEMOTION:
        if (event.motion.which == SDL_TOUCH_MOUSEID) break;
        engine::Input::QueuePointerMove(ToScreenFromWindow(float(event.motion.x), float(event.motion.y)));
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        const SDL_TouchFingerEvent& touch = event.tfinger;
        // The first finger down owns the pointer until it lifts. If 5 lands, then 7, and 5 lifts,
        // finger_ returns to -1 and 7 stays ignored, because only a new touch is adopted.
        if (event.type == SDL_FINGERDOWN && finger_ < 0) finger_ = touch.fingerId;
        if (touch.fingerId != finger_) break;
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        // Finger positions are fractions of the window, from 0 to 1, and are scaled to window
        // units first.
        engine::Vec2 at = ToScreenFromWindow(touch.x * float(w), touch.y * float(h));
        if (event.type == SDL_FINGERDOWN)
            engine::Input::QueuePointerDown(at);
        else if (event.type == SDL_FINGERMOTION)
            engine::Input::QueuePointerMove(at);
        else {
            engine::Input::QueuePointerUp(at);
            finger_ = -1;
        }
        break;
    }
    default:
        break;
    }
}

// An offscreen window is created hidden, so this is true for it as well.
bool Window::minimised() const {
    return (SDL_GetWindowFlags(window_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0;
}

int Window::drawableWidth() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return w;
}

int Window::drawableHeight() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return h;
}

Letterbox Window::drawableBox() const {
    return FitScreen(float(drawableWidth()), float(drawableHeight()));
}

bool Window::TakeExposed() {
    // Reading clears the flag, so several events between two calls count as one.
    bool exposed = exposed_;
    exposed_ = false;
    return exposed;
}

void Window::Present() {
    SDL_GL_SwapWindow(window_);
    stats_.FrameShown();
}

void Window::WaitForNextFrame() {
    using Clock = std::chrono::steady_clock;
    // framesPerSecond must be above zero, as it is the divisor.
    auto period = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(1.0 / options_.framesPerSecond));
    // The deadline advances by whole periods, not from the present time, so small delays do not
    // add up. At 60 frames a second, a frame due at 33.3 ms but done at 40 ms skips its sleep and
    // the next is still due at 50. Done at 100 ms, it is over a period late, so the next is due at
    // 116.7.
    nextFrame_ += period;
    Clock::time_point now = Clock::now();
    // After a stall start afresh instead of racing to catch up.
    if (nextFrame_ < now - period) nextFrame_ = now;
    if (nextFrame_ > now) std::this_thread::sleep_until(nextFrame_);
}

} // namespace render
