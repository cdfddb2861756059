// The desktop driver: an SDL2 window with an OpenGL context, portrait 720 x 1280 logical pixels scaled to
// fit and letter-boxed, sharp on high-density displays. It turns mouse, touch and key events into the
// engine's input and knows nothing of drawing.
#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "platform/render/FrameStats.h"
#include "platform/render/Letterbox.h"

struct SDL_Window;
union SDL_Event;

namespace render {

struct WindowOptions {
    std::string title = "Floorfall";
    // SDL's offscreen driver (EGL): nothing is shown and no display is needed.
    bool offscreen = false;
    int framesPerSecond = 60;
    // A PNG the window shows as its icon (the splash's picture); empty: none. One that will not load is
    // one log line, and the window opens without it.
    std::string iconPath;
};

class Window {
  public:
    // On failure `error` is one line saying what is missing.
    static std::unique_ptr<Window> Open(const WindowOptions& options, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Starts a frame: hands the pending events to engine::Input. False once the window was closed or Esc
    // was pressed.
    bool PumpEvents();
    // Minimised or hidden: nothing to draw.
    bool minimised() const;

    int drawableWidth() const;
    int drawableHeight() const;
    // Where the screen sits in the drawable, in pixels.
    Letterbox drawableBox() const;
    // True once after the window's pixels were lost or shown anew (exposed, restored): the next frame
    // must be drawn whether anything changed or not.
    bool TakeExposed();
    // Shows the frame drawn since PumpEvents.
    void Present();
    // A line the player must see before the game ends (it cannot start): a message box over the window,
    // closed by the player; nothing offscreen.
    void ShowError(const std::string& line);
    // Sleeps out the rest of the frame so the loop runs at most at the set rate.
    void WaitForNextFrame();

    const FrameStats& stats() const { return stats_; }

  private:
    explicit Window(const WindowOptions& options) : options_(options) {}
    bool Create(std::string& error);
    void Handle(const SDL_Event& event);
    engine::Vec2 ToScreenFromWindow(float x, float y) const;

    WindowOptions options_;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool quit_ = false;
    bool exposed_ = false;
    long long finger_ = -1; // the one touch that drives the pointer
    std::chrono::steady_clock::time_point nextFrame_{};
    FrameStats stats_;
};

} // namespace render
