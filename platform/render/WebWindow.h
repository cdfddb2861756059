// The browser's driver: a WebGL 2 context on the page's canvas, portrait 720 x 1280 screen pixels
// letter-boxed to whatever size the page gives it and drawn at the device's pixel density. The first
// touch is the finger, as the mouse is on a desktop browser; keys by their names ("W", "L"), and the
// browser's back as "Escape". The same
// calls as the desktop's Window, so the app drives both alike, except that the browser runs the loop.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/FrameStats.h"
#include "platform/render/Letterbox.h"

namespace render {

class WebWindow {
  public:
    // On failure `error` is one line saying what is missing.
    static std::unique_ptr<WebWindow> Open(std::string& error);
    ~WebWindow();
    WebWindow(const WebWindow&) = delete;
    WebWindow& operator=(const WebWindow&) = delete;

    // Hands the browser `frame`, called once for each frame it shows until it returns false. Returns at
    // once: the page keeps running after main.
    static void RunFrames(std::function<bool()> frame);

    // Starts a frame: keeps the canvas's pixels matched to its size on the page. Input arrives with the
    // browser's events, between frames.
    bool PumpEvents();
    // The tab is hidden: nothing to draw.
    bool minimised() const;
    // The browser took the WebGL context away (a GPU reset, too many pages with WebGL): nothing is drawn
    // and no input is taken until it gives it back.
    bool contextLost() const { return lost_; }
    // True once after the context came back: every GL object must be made again.
    bool TakeRestored();

    int drawableWidth() const { return width_; }
    int drawableHeight() const { return height_; }
    Letterbox drawableBox() const;
    // What the canvas shows of the screen, in design pixels, with the page's safe-area insets.
    engine::ScreenArea visibleArea() const;
    // The browser shows what was drawn when the frame's callback returns.
    void Present();
    // This frame drew into the canvas (an unchanged one draws nothing).
    void Drawn();
    // The frames drawn, and those the game ran, since the window opened.
    long framesDrawn() const { return drawn_; }
    long framesRun() const { return run_; }

    // The game quit (the back key with no panel open): goes back to the page before the game, if any.
    void Leave();

    // Called when the page is hidden or left: the last moment a save is sure to run.
    void OnHidden(std::function<void()> hook) { onHidden_ = std::move(hook); }
    void Hidden();
    // One line over the page, for what the player must know (progress that will not be kept).
    static void ShowNotice(const std::string& line);

    const FrameStats& stats() const { return stats_; }

    // From the page's events, in CSS pixels of the canvas; public for the event callbacks only.
    void Touch(int type, long id, float x, float y);
    void Mouse(int type, float x, float y);
    void Key(bool down, const std::string& name);
    void ContextLost();
    void ContextRestored();

  private:
    WebWindow() = default;
    engine::Vec2 ToScreenFromCanvas(float x, float y) const;

    int context_ = 0;
    int width_ = 0, height_ = 0;
    double cssWidth_ = 0, cssHeight_ = 0;
    double safeTop_ = 0, safeBottom_ = 0; // CSS pixels
    bool askedToTurn_ = false;
    long finger_ = -1; // the one touch that drives the pointer
    long drawn_ = 0, run_ = 0;
    // Device pixels per CSS pixel at most: 2 looks as sharp on a phone, and 3 fills 2.25 times the pixels.
    // Lowered while drawn frames come too slowly.
    double densityCap_ = 2;
    double lastDrawnAt_ = 0;
    long lastDrawnRun_ = -1;
    std::vector<double> intervals_; // between frames drawn one after the other, since the cap last changed
    bool lost_ = false, restored_ = false;
    std::function<void()> onHidden_;
    FrameStats stats_;
};

} // namespace render
