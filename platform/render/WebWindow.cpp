#include "platform/render/WebWindow.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "platform/engine/Camera.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"

namespace render {
namespace {

constexpr const char* kCanvas = "#canvas";

// Whether the browser's WebGL draws in software (SwiftShader, llvmpipe): asked of a throwaway canvas,
// since a canvas keeps the attributes of its first context. The renderer's true name needs the debug
// extension; without it the masked name is all there is, and a GPU is assumed.
EM_JS(int, WebGlIsSoftware, (), {
    var gl = document.createElement("canvas").getContext("webgl2");
    if (!gl) return 0;
    var info = gl.getExtension("WEBGL_debug_renderer_info");
    var name = String(gl.getParameter(info ? info.UNMASKED_RENDERER_WEBGL : gl.RENDERER));
    var lose = gl.getExtension("WEBGL_lose_context");
    if (lose) lose.loseContext();
    return / llvmpipe | softpipe | SwiftShader | Software Rasterizer /.test(name) ? 1 : 0;
});

// The browser's back is the game's back key: the page keeps an entry of its own on top of the history, so
// a back stays on the page (the entry is put back) and reaches the game as Esc.
EM_JS(void, CatchBrowserBack, (), {
    if (!window.floorfallBack) {
        window.floorfallBack = function() {
            history.pushState({floorfall : true}, "");
            window.dispatchEvent(new KeyboardEvent("keydown", {key : "Escape"}));
            window.dispatchEvent(new KeyboardEvent("keyup", {key : "Escape"}));
        };
        history.pushState({floorfall : true}, "");
    }
    window.addEventListener("popstate", window.floorfallBack);
});

// Past the page's own entry to what came before it; with nothing before, the page stays and backs are
// caught again.
EM_JS(void, LeaveByBack, (), {
    window.removeEventListener("popstate", window.floorfallBack);
    if (history.length > 2)
        history.go(-2);
    else
        window.addEventListener("popstate", window.floorfallBack);
});

// The one live window, for the events and the loop the browser calls without an argument of ours.
WebWindow* live = nullptr;

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* event, void*) {
    if (!live) return EM_FALSE;
    for (int i = 0; i < event->numTouches; ++i) {
        const EmscriptenTouchPoint& point = event->touches[i];
        if (point.isChanged) live->Touch(type, point.identifier, float(point.targetX), float(point.targetY));
    }
    // Taken: the page neither scrolls, zooms nor makes mouse events of it.
    return EM_TRUE;
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* event, void*) {
    if (!live || (type != EMSCRIPTEN_EVENT_MOUSEMOVE && event->button != 0)) return EM_FALSE;
    live->Mouse(type, float(event->targetX), float(event->targetY));
    return EM_TRUE;
}

// SDL's names, as the desktop gives them: letters upper case, the rest as the browser names them.
std::string KeyName(const char* key) {
    std::string name = key;
    if (name.size() == 1) name[0] = char(std::toupper(static_cast<unsigned char>(name[0])));
    return name;
}

EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* event, void*) {
    if (!live || event->repeat) return EM_FALSE;
    live->Key(type == EMSCRIPTEN_EVENT_KEYDOWN, KeyName(event->key));
    return EM_FALSE;
}

// Taken (true): the browser then gives the context back when it can.
EM_BOOL OnContextLost(int, const void*, void*) {
    if (live) live->ContextLost();
    return EM_TRUE;
}

EM_BOOL OnContextRestored(int, const void*, void*) {
    if (live) live->ContextRestored();
    return EM_TRUE;
}

// A page put away or closed on a phone often sees no unload at all; pagehide is the last word it gets.
// The page's JavaScript, laid out by hand.
// clang-format off
EM_JS(void, ListenForPageHide, (int on), {
    if (!Module.floorfallPageHide) Module.floorfallPageHide = function() { _floorfall_page_hidden(); };
    if (on)
        window.addEventListener("pagehide", Module.floorfallPageHide);
    else
        window.removeEventListener("pagehide", Module.floorfallPageHide);
});

// The page's safe-area insets (a notch, rounded corners), in CSS pixels, read off a hidden probe.
EM_JS(void, ReadSafeInsets, (double* top, double* bottom), {
    var probe = Module.floorfallSafeProbe;
    if (!probe) {
        probe = document.createElement("div");
        probe.style.cssText = "position:fixed;visibility:hidden;pointer-events:none;" +
                              "padding-top:env(safe-area-inset-top);padding-bottom:env(safe-area-inset-bottom)";
        document.body.appendChild(probe);
        Module.floorfallSafeProbe = probe;
    }
    var style = getComputedStyle(probe);
    HEAPF64[top >> 3] = parseFloat(style.paddingTop) || 0;
    HEAPF64[bottom >> 3] = parseFloat(style.paddingBottom) || 0;
});

// The page's card for a phone held sideways (index.html shows it by a media query) is up.
EM_JS(int, TurnCardShown, (), {
    var card = document.getElementById("turn");
    return card && getComputedStyle(card).display !== "none" ? 1 : 0;
});

EM_JS(void, ShowNoticeLine, (const char* line), {
    var notice = document.getElementById("notice");
    if (!notice) return;
    notice.textContent = UTF8ToString(line);
    notice.hidden = false;
    // Read once the player goes on to play.
    window.addEventListener("pointerdown", function() { notice.hidden = true; }, {once : true});
});
// clang-format on

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void*) {
    if (live && event->hidden) live->Hidden();
    return EM_FALSE;
}

const char* OnUnload(int, const void*, void*) {
    if (live) live->Hidden();
    return nullptr;
}

// Every event the window takes, or (`on` false) none of them.
void Listen(bool on) {
    auto touch = on ? OnTouch : nullptr;
    auto mouse = on ? OnMouse : nullptr;
    auto key = on ? OnKey : nullptr;
    emscripten_set_touchstart_callback(kCanvas, nullptr, EM_TRUE, touch);
    emscripten_set_touchmove_callback(kCanvas, nullptr, EM_TRUE, touch);
    emscripten_set_touchend_callback(kCanvas, nullptr, EM_TRUE, touch);
    emscripten_set_touchcancel_callback(kCanvas, nullptr, EM_TRUE, touch);
    emscripten_set_mousedown_callback(kCanvas, nullptr, EM_TRUE, mouse);
    emscripten_set_mousemove_callback(kCanvas, nullptr, EM_TRUE, mouse);
    emscripten_set_mouseup_callback(kCanvas, nullptr, EM_TRUE, mouse);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, key);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, key);
    emscripten_set_visibilitychange_callback(nullptr, EM_TRUE, on ? OnVisibility : nullptr);
    emscripten_set_beforeunload_callback(nullptr, on ? OnUnload : nullptr);
    emscripten_set_webglcontextlost_callback(kCanvas, nullptr, EM_TRUE, on ? OnContextLost : nullptr);
    emscripten_set_webglcontextrestored_callback(kCanvas, nullptr, EM_TRUE, on ? OnContextRestored : nullptr);
    ListenForPageHide(on ? 1 : 0);
}

std::function<bool()>& Frame() {
    static std::function<bool()> frame;
    return frame;
}

// A display of 90 or 120 Hz calls for a frame that often; the game runs at most 60 of them a second, on the
// frames nearest to its own beat. Behind by more than a frame, the beat starts again from now.
constexpr double kFrameMs = 1000.0 / 60;
constexpr double kEarlyMs = 4; // a callback this much before the beat still runs: 60 Hz ones are uneven

bool DueFrame() {
    static double due = 0;
    double now = emscripten_get_now();
    if (now < due - kEarlyMs) return false;
    due = now > due + kFrameMs ? now + kFrameMs : due + kFrameMs;
    return true;
}

void RunFrame() {
    if (!DueFrame()) return;
    if (Frame() && !Frame()()) {
        emscripten_cancel_main_loop();
        Frame() = nullptr;
    }
}

// Below 30 drawn frames a second the canvas is drawn at fewer pixels, down to one per CSS pixel.
constexpr double kSlowFrameMs = 1000.0 / 30;
constexpr size_t kIntervalsJudged = 30;
constexpr double kDensityStep = 0.5;

} // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void floorfall_page_hidden() {
    if (live) live->Hidden();
}

// For a program driving the page: the frames drawn into the canvas (0) or run by the game (1).
extern "C" EMSCRIPTEN_KEEPALIVE long floorfall_frames(int which) {
    if (!live) return 0;
    return which == 0 ? live->framesDrawn() : live->framesRun();
}

std::unique_ptr<WebWindow> WebWindow::Open(std::string& error) {
    if (live) {
        error = "a window is open already";
        return nullptr;
    }
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_TRUE;
    // As on the desktop: multisampling where a GPU does it cheaply, none where software pays per sample.
    attributes.antialias = WebGlIsSoftware() ? EM_FALSE : EM_TRUE;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(kCanvas, &attributes);
    if (context <= 0) {
        error = "this browser gives the page no WebGL 2";
        return nullptr;
    }
    emscripten_webgl_make_context_current(context);
    std::unique_ptr<WebWindow> window(new WebWindow());
    window->context_ = int(context);
    live = window.get();
    Listen(true);
    CatchBrowserBack();
    window->PumpEvents();
    return window;
}

WebWindow::~WebWindow() {
    Listen(false);
    live = nullptr;
    emscripten_webgl_destroy_context(EMSCRIPTEN_WEBGL_CONTEXT_HANDLE(context_));
}

void WebWindow::RunFrames(std::function<bool()> frame) {
    Frame() = std::move(frame);
    // 0: at the browser's own rate, in its animation frames; false: main returns.
    emscripten_set_main_loop(RunFrame, 0, EM_FALSE);
}

bool WebWindow::PumpEvents() {
    stats_.BeginFrame();
    emscripten_get_element_css_size(kCanvas, &cssWidth_, &cssHeight_);
    ++run_;
    double density = std::min(emscripten_get_device_pixel_ratio(), densityCap_);
    int width = std::max(1, int(std::lround(cssWidth_ * density)));
    int height = std::max(1, int(std::lround(cssHeight_ * density)));
    if (width != width_ || height != height_) {
        ReadSafeInsets(&safeTop_, &safeBottom_);
        askedToTurn_ = TurnCardShown() != 0;
        emscripten_set_canvas_element_size(kCanvas, width, height);
        width_ = width;
        height_ = height;
    }
    return true;
}

bool WebWindow::minimised() const {
    EmscriptenVisibilityChangeEvent visibility;
    return emscripten_get_visibility_status(&visibility) == EMSCRIPTEN_RESULT_SUCCESS && visibility.hidden;
}

Letterbox WebWindow::drawableBox() const {
    return FitScreen(float(width_), float(height_));
}

engine::ScreenArea WebWindow::visibleArea() const {
    Letterbox box = FitScreen(float(cssWidth_), float(cssHeight_));
    engine::ScreenArea area = VisibleArea(box);
    area.askedToTurn = askedToTurn_;
    if (box.width > 0) {
        float perPixel = float(engine::Camera::kScreenWidth) / box.width;
        area.safeTop = float(safeTop_) * perPixel;
        area.safeBottom = float(safeBottom_) * perPixel;
    }
    return area;
}

void WebWindow::Present() {
    stats_.FrameShown();
}

void WebWindow::Drawn() {
    ++drawn_;
    double now = emscripten_get_now();
    if (lastDrawnRun_ == run_ - 1) intervals_.push_back(now - lastDrawnAt_);
    lastDrawnAt_ = now;
    lastDrawnRun_ = run_;
    if (intervals_.size() < kIntervalsJudged) return;
    if (Median(intervals_) > kSlowFrameMs && densityCap_ > 1) {
        densityCap_ =
            std::max(1.0, std::min(densityCap_, emscripten_get_device_pixel_ratio()) - kDensityStep);
        engine::Log::Write("render: frames come slowly; drawn at " + std::to_string(densityCap_) +
                           " pixels a CSS pixel");
    }
    intervals_.clear();
}

void WebWindow::Hidden() {
    if (onHidden_) onHidden_();
}

void WebWindow::Leave() {
    LeaveByBack();
}

void WebWindow::ShowNotice(const std::string& line) {
    ShowNoticeLine(line.c_str());
}

bool WebWindow::TakeRestored() {
    bool restored = restored_;
    restored_ = false;
    return restored;
}

// A touch that was down is forgotten, not let go: a drop where the finger last was could be a move
// the player never saw.
void WebWindow::ContextLost() {
    lost_ = true;
    finger_ = -1;
}

void WebWindow::ContextRestored() {
    lost_ = false;
    restored_ = true;
}

engine::Vec2 WebWindow::ToScreenFromCanvas(float x, float y) const {
    return ToScreen(FitScreen(float(cssWidth_), float(cssHeight_)), {x, y});
}

void WebWindow::Touch(int type, long id, float x, float y) {
    if (lost_) return;
    if (type == EMSCRIPTEN_EVENT_TOUCHSTART && finger_ < 0) {
        finger_ = id;
        engine::Input::QueuePointerDown(ToScreenFromCanvas(x, y));
        return;
    }
    if (id != finger_) return;
    if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
        engine::Input::QueuePointerMove(ToScreenFromCanvas(x, y));
    } else if (type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHCANCEL) {
        engine::Input::QueuePointerUp(ToScreenFromCanvas(x, y));
        finger_ = -1;
    }
}

void WebWindow::Mouse(int type, float x, float y) {
    if (lost_) return;
    engine::Vec2 at = ToScreenFromCanvas(x, y);
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN)
        engine::Input::QueuePointerDown(at);
    else if (type == EMSCRIPTEN_EVENT_MOUSEUP)
        engine::Input::QueuePointerUp(at);
    else
        engine::Input::QueuePointerMove(at);
}

void WebWindow::Key(bool down, const std::string& name) {
    if (lost_) return;
    if (down)
        engine::Input::QueueKeyDown(name);
    else
        engine::Input::QueueKeyUp(name);
}

} // namespace render
