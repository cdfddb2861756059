#include "platform/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/InstallFolder.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Skybox.h"
#include "platform/engine/Transform.h"
#include "platform/render/Gl.h"
#include "platform/render/LookHash.h"
#include "platform/render/UiLayer.h"

namespace render {
namespace {

using engine::Color;

constexpr int kWidth = engine::Camera::kScreenWidth;
constexpr int kHeight = engine::Camera::kScreenHeight;
constexpr Color kDefaultSky{0.53f, 0.78f, 0.95f, 1};

Renderer*& CurrentRenderer() {
    static Renderer* current = nullptr;
    return current;
}

const engine::Material* SkyMaterial(const engine::Camera* camera) {
    engine::Skybox* sky = camera ? camera->gameObject()->GetComponent<engine::Skybox>() : nullptr;
    if (!sky || !sky->isActiveAndEnabled()) sky = engine::FindObjectOfType<engine::Skybox>();
    return sky && sky->material ? sky->material.get() : nullptr;
}

Color Mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
}

// The screen row of the horizon: where a far point at the eye's height falls, within what is shown.
float HorizonRow(const engine::Camera* camera, const engine::ScreenArea& area) {
    if (!camera) return area.bottom;
    engine::Transform* eye = camera->transform();
    engine::Vec3 ahead = eye->rotation() * engine::Vec3::Forward();
    ahead.y = 0;
    if (ahead.Length() < 1e-4f) return area.bottom;
    engine::Vec3 p = camera->WorldToScreenPoint(eye->position() + ahead.Normalized() * 1000.0f);
    return p.z > 0 ? std::clamp(p.y, area.top, area.bottom) : area.bottom;
}

struct SkyColors {
    Color top, horizon, ground;
    Color fill; // what the scene's light and haze take from the sky
};

// A sky material gives its top, its "Horizon" and its "Ground" (the far ground takes it, darkened towards
// the top's shade so it never reads as more sky); one of a single colour is deeper overhead, hazy towards
// the horizon, over green fields in its shade.
SkyColors SkyColorsOf(const engine::Material* material) {
    constexpr Color kFields{0.42f, 0.72f, 0.36f, 1};
    Color sky = material ? material->color : kDefaultSky;
    if (material && material->colors.count("Horizon")) {
        Color horizon = material->ColorOr("Horizon", sky);
        Color ground = Mix(material->ColorOr("Ground", kFields), sky, 0.35f);
        return {sky, horizon, ground, Mix(sky, horizon, 0.5f)};
    }
    return {Mix(sky, {0.1f, 0.2f, 0.45f, 1}, 0.25f), Mix(sky, {1, 1, 1, 1}, 0.45f), Mix(sky, kFields, 0.62f),
            sky};
}

// The sky's gradient down to the horizon; below it a far ground in the ground colour, melting into the
// haze at the horizon. Three opaque bands, each pixel filled once.
void AddSkyAndGround(QuadList& quads, const engine::Camera* camera, const SkyColors& sky,
                     const engine::ScreenArea& area) {
    const Color top = sky.top, haze = sky.horizon;
    const Color ground{sky.ground.r * 0.9f, sky.ground.g * 0.9f, sky.ground.b * 0.9f, 1};
    const Color far = Mix(ground, haze, 0.55f);
    float horizon = HorizonRow(camera, area);
    // The sky reaches its horizon colour where the haze band begins.
    float bandTop = std::max(area.top, horizon - 40), bandBottom = std::min(area.bottom, horizon + 100);
    auto band = [&](float from, float to, Color a, Color b) {
        if (to > from)
            quads.Gradient({(area.left + area.right) / 2, (from + to) / 2}, {area.width(), to - from}, a, b);
    };
    band(area.top, bandTop, top, haze);
    band(bandTop, bandBottom, haze, far);
    band(bandBottom, area.bottom, far, ground);
}

// Beside a column: the sky's colours, dimmed, from the top of the window to its bottom.
void AddBackdrop(QuadList& quads, const SkyColors& sky, const engine::ScreenArea& whole) {
    quads.Gradient({(whole.left + whole.right) / 2, (whole.top + whole.bottom) / 2},
                   {whole.width(), whole.height()}, Mix(sky.top, {0.05f, 0.06f, 0.14f, 1}, 0.45f),
                   Mix(sky.ground, {0.05f, 0.06f, 0.14f, 1}, 0.6f));
}

// The whole target in screen pixels, for the backdrop beside a column.
engine::ScreenArea WholeTarget(const Letterbox& box, int targetWidth, int targetHeight) {
    float perPixel = float(kWidth) / box.width;
    return {-box.x * perPixel, -box.y * perPixel, (float(targetWidth) - box.x) * perPixel,
            (float(targetHeight) - box.y) * perPixel};
}

} // namespace

// Framebuffers for offscreen frames: multisampled for smooth edges, resolved into plain colour.
struct Renderer::OffscreenTarget {
    GLuint fbo = 0, color = 0, depth = 0, resolveFbo = 0, resolveColor = 0;
    ImageSize size;

    bool Create(std::string& error) {
        GLint maxSamples = 0;
        glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
        GLsizei samples = std::min<GLint>(4, maxSamples);
        glGenRenderbuffers(1, &color);
        glBindRenderbuffer(GL_RENDERBUFFER, color);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, size.width, size.height);
        glGenRenderbuffers(1, &depth);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, size.width,
                                         size.height);
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
        bool drawOk = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;

        glGenRenderbuffers(1, &resolveColor);
        glBindRenderbuffer(GL_RENDERBUFFER, resolveColor);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.width, size.height);
        glGenFramebuffers(1, &resolveFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolveColor);
        bool resolveOk = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        if (!drawOk || !resolveOk) error = "the offscreen framebuffer is incomplete";
        return drawOk && resolveOk;
    }

    ~OffscreenTarget() {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        GLuint fbos[] = {fbo, resolveFbo};
        GLuint buffers[] = {color, depth, resolveColor};
        glDeleteFramebuffers(2, fbos);
        glDeleteRenderbuffers(3, buffers);
    }
};

Renderer::Renderer() = default;

std::string DefaultGlyphPath() {
    std::string installed = engine::InstalledShareFolder();
    return installed.empty() ? FLOORFALL_GLYPH_FILE : installed + "/glyphs";
}

std::unique_ptr<Renderer> Renderer::Create(const RendererOptions& options, std::string& error) {
    std::unique_ptr<Renderer> renderer(new Renderer);
    if (!renderer->Init(options, error)) return nullptr;
    CurrentRenderer() = renderer.get();
    return renderer;
}

Renderer::~Renderer() {
    offscreen_.reset();
    if (CurrentRenderer() == this) CurrentRenderer() = nullptr;
}

Renderer* Renderer::Current() {
    return CurrentRenderer();
}

bool Renderer::Init(const RendererOptions& options, std::string& error) {
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (!version) {
        error = "no OpenGL context is current";
        return false;
    }
    std::string fontError;
    bool baked =
        !options.glyphPath.empty() && atlas_.LoadBaked(options.glyphPath, options.fontPath, fontError);
    if (!baked && !fontError.empty()) engine::Log::Write("render: " + fontError);
    if (!baked && !atlas_.Load(options.fontPath, fontError)) engine::Log::Write("render: " + fontError);
    icons_ = options.icons;
    return batch_.Init(error);
}

void Renderer::DrawFrame(int targetWidth, int targetHeight, const Letterbox& box) {
    engine::Camera* camera = engine::Camera::Main();
    Prepare(camera, targetWidth, targetHeight, box);
    Submit(camera, targetWidth, targetHeight, box);
}

bool Renderer::DrawFrameIfChanged(int targetWidth, int targetHeight, const Letterbox& box) {
    engine::Camera* camera = engine::Camera::Main();
    Prepare(camera, targetWidth, targetHeight, box);
    if (look_ == lastLook_) return false;
    Submit(camera, targetWidth, targetHeight, box);
    lastLook_ = look_;
    return true;
}

void Renderer::Prepare(engine::Camera* camera, int targetWidth, int targetHeight, const Letterbox& box) {
    if (camera) scene_.Prepare(*camera);
    const engine::ScreenArea area = VisibleArea(box);
    // The widgets are laid out first: the sky need not be drawn under their opaque insides.
    quads_.Clear();
    quads_.SetArea(area);
    AddWidgets(quads_, atlas_, camera, icons_);
    // A panel's veil darkens the colours under it instead of being blended over the whole screen.
    veil_ = quads_.FoldVeils();
    quads_.CutHidden();
    SkyColors sky = SkyColorsOf(SkyMaterial(camera));
    skyFill_ = sky.fill;
    sky_.Clear();
    sky_.SetArea(area);
    AddSkyAndGround(sky_, camera, sky, area);
    backdrop_.Clear();
    if (box.viewWidth > 0 && (box.viewWidth < float(targetWidth) || box.viewHeight < float(targetHeight)))
        AddBackdrop(backdrop_, sky, WholeTarget(box, targetWidth, targetHeight));
    sky_.Fold(veil_);
    sky_.CutHidden(&quads_);

    LookHash look;
    look.Add(&targetWidth, sizeof targetWidth);
    look.Add(&targetHeight, sizeof targetHeight);
    look.Add(&box, sizeof box);
    look.Add(&veil_, sizeof veil_);
    look.Add(&skyFill_, sizeof skyFill_);
    look.Add(sky_.vertices().data(), sky_.vertices().size() * sizeof(UiVertex));
    look.Add(quads_.vertices().data(), quads_.vertices().size() * sizeof(UiVertex));
    look.Add(backdrop_.vertices().data(), backdrop_.vertices().size() * sizeof(UiVertex));
    if (camera) {
        engine::Transform* eye = camera->transform();
        const float view[] = {eye->position().x, eye->position().y, eye->position().z, eye->rotation().x,
                              eye->rotation().y, eye->rotation().z, eye->rotation().w, camera->fieldOfView,
                              camera->nearClip,  camera->farClip};
        look.Add(view, sizeof view);
        scene_.AddLook(look);
    }
    // 0 stands for "none drawn yet".
    look_ = look.value ? look.value : 1;
}

void Renderer::Submit(engine::Camera* camera, int targetWidth, int targetHeight, const Letterbox& box) {
    // What is drawn: the view, or the design screen alone with black bars beside it. GL counts rows from
    // the bottom.
    const bool viewed = box.viewWidth > 0 && box.viewHeight > 0;
    const float vx = viewed ? box.viewX : box.x, vy = viewed ? box.viewY : box.y;
    const float vw = viewed ? box.viewWidth : box.width, vh = viewed ? box.viewHeight : box.height;
    GLint x = GLint(std::lround(vx)), width = GLint(std::lround(vw));
    GLint height = GLint(std::lround(vh));
    GLint y = targetHeight - GLint(std::lround(vy)) - height;

    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, targetWidth, targetHeight);
    // The UI pass leaves depth writes off, and a masked depth buffer would not clear.
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    // The opaque sky fills the whole view: only the bars or the backdrop beside it need the colour.
    const bool bars = x > 0 || y > 0 || width < targetWidth || height < targetHeight;
    glClear(bars && backdrop_.vertices().empty() ? GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT
                                                 : GL_DEPTH_BUFFER_BIT);
    if (!backdrop_.vertices().empty()) {
        batch_.SetArea(WholeTarget(box, targetWidth, targetHeight));
        batch_.Draw(backdrop_, atlas_);
    }
    glViewport(x, y, width, height);
    glScissor(x, y, width, height);
    glEnable(GL_SCISSOR_TEST);

    const engine::ScreenArea area = VisibleArea(box);
    batch_.SetArea(area);
    scene_.SetArea(area);
    batch_.Draw(sky_, atlas_);
    if (camera) scene_.Draw(*camera, skyFill_, veil_);
    batch_.Draw(quads_, atlas_);
    if (camera && scene_.HasOverInterface()) {
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT);
        if (capture_) capture_->ClearDepth();
        scene_.DrawOverInterface(*camera, skyFill_);
    }
    glDisable(GL_SCISSOR_TEST);
}

void Renderer::CaptureFrame(int targetWidth, int targetHeight, const Letterbox& box, FrameCapture& capture) {
    capture.Clear();
    capture_ = &capture;
    batch_.SetCapture(&capture);
    scene_.SetCapture(&capture);
#ifdef GL_SAMPLES_PASSED
    GLuint query = 0;
    glGenQueries(1, &query);
    glBeginQuery(GL_SAMPLES_PASSED, query);
#endif
    DrawFrame(targetWidth, targetHeight, box);
#ifdef GL_SAMPLES_PASSED
    glEndQuery(GL_SAMPLES_PASSED);
    GLuint samples = 0;
    glGetQueryObjectuiv(query, GL_QUERY_RESULT, &samples);
    glDeleteQueries(1, &query);
    capture.samplesPassed = samples;
#endif
    batch_.SetCapture(nullptr);
    scene_.SetCapture(nullptr);
    capture_ = nullptr;
}

bool Renderer::DrawToImage(std::vector<uint8_t>& rgba, std::string& error, ImageSize size) {
    while (glGetError() != GL_NO_ERROR) {
    }
    if (size.width <= 0 || size.height <= 0) {
        error = "an image of " + std::to_string(size.width) + " x " + std::to_string(size.height) +
                " pixels cannot be drawn";
        return false;
    }
    if (!offscreen_ || offscreen_->size.width != size.width || offscreen_->size.height != size.height) {
        offscreen_.reset();
        auto target = std::make_unique<OffscreenTarget>();
        target->size = size;
        if (!target->Create(error)) return false;
        offscreen_ = std::move(target);
    }
    const OffscreenTarget& target = *offscreen_;
    glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
    DrawFrame(size.width, size.height, FitScreen(float(size.width), float(size.height)));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target.resolveFbo);
    glBlitFramebuffer(0, 0, size.width, size.height, 0, 0, size.width, size.height, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target.resolveFbo);
    std::vector<uint8_t> rows(size_t(size.width) * size.height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.width, size.height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (GLenum problem = glGetError(); problem != GL_NO_ERROR) {
        error = "reading the frame back failed (GL error " + std::to_string(problem) + ")";
        return false;
    }
    // Read back bottom row first; images are stored top row first.
    rgba.resize(rows.size());
    const size_t stride = size_t(size.width) * 4;
    for (int row = 0; row < size.height; ++row)
        std::memcpy(&rgba[size_t(row) * stride], &rows[size_t(size.height - 1 - row) * stride], stride);
    // The frame is opaque whatever the shapes' alpha left in it.
    for (size_t i = 3; i < rgba.size(); i += 4)
        rgba[i] = 255;
    return true;
}

} // namespace render
