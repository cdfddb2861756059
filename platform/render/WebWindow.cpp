#include "platform/render/WebWindow.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/engine/Input.h"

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
}

std::function<bool()>& Frame() {
    static std::function<bool()> frame;
    return frame;
}

void RunFrame() {
    if (Frame() && !Frame()()) {
        emscripten_cancel_main_loop();
        Frame() = nullptr;
    }
}

} // namespace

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
    double density = emscripten_get_device_pixel_ratio();
    int width = std::max(1, int(std::lround(cssWidth_ * density)));
    int height = std::max(1, int(std::lround(cssHeight_ * density)));
    if (width != width_ || height != height_) {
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

void WebWindow::Present() {
    stats_.FrameShown();
}

void WebWindow::Hidden() {
    if (onHidden_) onHidden_();
}

void WebWindow::Leave() {
    LeaveByBack();
}

engine::Vec2 WebWindow::ToScreenFromCanvas(float x, float y) const {
    return ToScreen(FitScreen(float(cssWidth_), float(cssHeight_)), {x, y});
}

void WebWindow::Touch(int type, long id, float x, float y) {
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
    engine::Vec2 at = ToScreenFromCanvas(x, y);
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN)
        engine::Input::QueuePointerDown(at);
    else if (type == EMSCRIPTEN_EVENT_MOUSEUP)
        engine::Input::QueuePointerUp(at);
    else
        engine::Input::QueuePointerMove(at);
}

void WebWindow::Key(bool down, const std::string& name) {
    if (down)
        engine::Input::QueueKeyDown(name);
    else
        engine::Input::QueueKeyUp(name);
}

} // namespace render
