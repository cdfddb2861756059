#include "platform/render/SceneDrawer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/Animator.h"
#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/ModelRegistry.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/render/Geometry.h"
#include "platform/render/Gl.h"

namespace render {

struct DrawItem {
    engine::Primitive primitive;
    engine::Mat4 model;
    engine::Color color;
    bool glow;
    bool casts;
    engine::Vec3 origin; // of its renderer
    float depth = 0;     // of the origin from the eye
};

namespace {

using engine::Mat4;
using engine::ModelPart;
using engine::Primitive;

// ---- The shaders ----------------------------------------------------------------------------------------

// The lit program in three builds. Plain: the light is worked out per vertex and blended across each
// triangle, as a software rasteriser runs the fragment shader for every pixel of every small block a
// triangle touches; a flat face is lit the same either way, and a small round part's triangles are a
// few pixels wide. BANDS: the key light's two bands per pixel, so that their edges stay crisp across a
// round part large on the screen. SHADOWS: the parts that take the casters' shadows.
const char* kBands = R"(
// Soft-lit: the key light in two soft bands, so shapes read at a glance on a small screen.
float Bands(float facing) {
    return 0.6 * smoothstep(-0.1, 0.3, facing) + 0.4 * smoothstep(0.45, 0.8, facing);
}
const vec3 kKey = vec3(1.0, 0.93, 0.82) * 0.62;
)";

const char* kLitVertexShader = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uMvp;
uniform mat4 uModel;
uniform mat3 uNormal;
uniform vec4 uColor;
uniform vec3 uLight; // the direction the light travels
uniform vec3 uEye;
uniform vec3 uFillBelow, uFillAbove, uRim, uHaze;
uniform vec4 uVeil; // the veils over the screen make rgb * a + rgb of a colour
out vec3 vColor; // lit, but for the key light where the fragment shader adds it
#if defined(SHADOWS)
uniform int uOccluderCount;
out vec3 vKey; // the key light's share, which shadows darken
out vec3 vWorld;
// What stands on a floor throws its shadow back, away from the camera: only faces turned up take it.
flat out int vOccluders;
#elif defined(BANDS)
out vec2 vKey; // x: facing the key light, y: how much of it the haze lets through
#endif
void main() {
    vec3 n = normalize(uNormal * aNormal);
    vec3 world = (uModel * vec4(aPosition, 1.0)).xyz;
    vec3 toEye = uEye - world;
    float away = length(toEye);
    // A cool sky fill from above, a warm bounce from below: nothing goes black.
    vec3 color = uColor.rgb * mix(uFillBelow, uFillAbove, 0.5 + 0.5 * n.y);
    // A light rim lifts every silhouette off the sky.
    float rim = 1.0 - max(dot(n, toEye) / away, 0.0);
    color += uRim * (rim * rim * rim);
    float facing = dot(n, -uLight);
    // Far towers fade towards the haze of the horizon.
    float haze = clamp((away - 24.0) / 40.0, 0.0, 0.45);
    // The fragment shader only adds a share of the key light to vColor: the veils scale both.
#if defined(BANDS)
    vColor = mix(color, uHaze, haze) * uVeil.a + uVeil.rgb;
    vKey = vec2(facing, (1.0 - haze) * uVeil.a);
#elif defined(SHADOWS)
    vColor = mix(color, uHaze, haze) * uVeil.a + uVeil.rgb;
    vKey = uColor.rgb * kKey * (Bands(facing) * (1.0 - haze)) * uVeil.a;
    vWorld = world;
    vOccluders = n.y > 0.1 ? uOccluderCount : 0;
#else
    vColor = mix(color + uColor.rgb * kKey * Bands(facing), uHaze, haze) * uVeil.a + uVeil.rgb;
#endif
    gl_Position = uMvp * vec4(aPosition, 1.0);
}
)";

const char* kLitFragmentShader = R"(
uniform vec4 uColor;
in vec3 vColor;
out vec4 outColor;
#if defined(SHADOWS)
uniform vec3 uLight;
uniform vec4 uOccluders[OCCLUDERS]; // centre and radius of each sphere that can shade this part
in vec3 vKey;
in vec3 vWorld;
flat in int vOccluders;
// 1 in the key light, 0 under a sphere; the edge widens with the sphere's height over the surface.
float KeyLight() {
    float shade = 0.0;
    for (int i = 0; i < vOccluders; ++i) {
        vec4 s = uOccluders[i];
        vec3 d = s.xyz - vWorld;
        float t = dot(d, -uLight); // how far towards the light the sphere is
        float off = sqrt(max(dot(d, d) - t * t, 0.0));
        float soft = SOFT_RADIUS * s.w + SOFT_DISTANCE * max(t, 0.0);
        float hidden = 1.0 - smoothstep(s.w - soft, s.w + soft, off);
        shade = max(shade, hidden * clamp(t / s.w + 0.5, 0.0, 1.0));
    }
    return 1.0 - shade;
}
void main() {
    outColor = vec4(vColor + vKey * mix(0.25, 1.0, KeyLight()), uColor.a);
}
#elif defined(BANDS)
in vec2 vKey;
void main() {
    outColor = vec4(vColor + uColor.rgb * kKey * (Bands(vKey.x) * vKey.y), uColor.a);
}
#else
void main() {
    outColor = vec4(vColor, uColor.a);
}
#endif
)";

// Glows give off their own colour.
const char* kGlowVertexShader = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uMvp;
void main() {
    gl_Position = uMvp * vec4(aPosition, 1.0);
}
)";

const char* kGlowFragmentShader = R"(
uniform vec4 uColor;
out vec4 outColor;
void main() {
    outColor = uColor;
}
)";

// From the upper left, a little behind the camera: shadows fall right and back onto the slabs.
const engine::Vec3 kLight = engine::Vec3{0.45f, -0.85f, 0.28f}.Normalized();

// ---- What a renderer asks to be drawn -------------------------------------------------------------------

engine::Color FirstColor(const engine::MeshRenderer& renderer) {
    // The shared list holds the renderer's own copies once it has made them; reading it never makes any.
    for (const auto& material : renderer.sharedMaterials)
        if (material) return material->color;
    return engine::Color::White();
}

// `ordinal` is the renderer's place in scene order: the same scene always varies its models the same way.
engine::ModelInput InputOf(const engine::MeshRenderer& renderer, uint32_t ordinal) {
    engine::ModelInput input;
    input.size = renderer.size;
    input.color = FirstColor(renderer);
    input.time = float(engine::Time::ambientTime());
    input.seed = ordinal;
    input.animator = renderer.gameObject()->GetComponent<engine::Animator>();
    return input;
}

// A renderer naming no model is its primitive; one naming an unknown model draws nothing, said once.
void PartsOf(const engine::MeshRenderer& renderer, uint32_t ordinal, std::vector<ModelPart>& parts,
             std::set<std::string>& reported) {
    if (renderer.model.empty()) {
        parts.push_back({renderer.primitive, Mat4::Scaling(renderer.size), FirstColor(renderer)});
        return;
    }
    if (const engine::ModelBuilder* build = engine::ModelRegistry::Shared().Find(renderer.model)) {
        (*build)(InputOf(renderer, ordinal), parts);
        return;
    }
    if (reported.insert(renderer.model).second)
        engine::Log::Write("render: " + renderer.gameObject()->name() + ": no model '" + renderer.model +
                           "' is registered; it is not drawn");
}

// True when the box lies wholly outside one side of the view: none of its corners can be drawn.
bool OutsideView(const Mat4& mvp, const float (&min)[3], const float (&max)[3]) {
    int outside[6] = {0, 0, 0, 0, 0, 0};
    for (int corner = 0; corner < 8; ++corner) {
        engine::Vec4 p{corner & 1 ? max[0] : min[0], corner & 2 ? max[1] : min[1],
                       corner & 4 ? max[2] : min[2], 1};
        engine::Vec4 c = mvp * p;
        outside[0] += c.x < -c.w;
        outside[1] += c.x > c.w;
        outside[2] += c.y < -c.w;
        outside[3] += c.y > c.w;
        outside[4] += c.z < -c.w;
        outside[5] += c.z > c.w;
    }
    for (int side : outside)
        if (side == 8) return true;
    return false;
}

// Eyes, buttons and sparks throw no shadow worth a sphere.
bool TooSmallToCast(const Mat4& model) {
    auto length = [&](int column) {
        const float* c = &model.m[column * 4];
        return c[0] * c[0] + c[1] * c[1] + c[2] * c[2];
    };
    constexpr float kSmallest = 0.2f * 0.2f;
    return length(0) < kSmallest && length(1) < kSmallest && length(2) < kSmallest;
}

// An odd number of negative scales turns the part inside out, and its winding with it.
bool Mirrored(const Mat4& m) {
    const float* a = m.m;
    float det = a[0] * (a[5] * a[10] - a[9] * a[6]) - a[4] * (a[1] * a[10] - a[9] * a[2]) +
                a[8] * (a[1] * a[6] - a[5] * a[2]);
    return det < 0;
}

bool Flat(engine::Vec3 s) {
    return std::fabs(s.x) < 1e-6f || std::fabs(s.y) < 1e-6f || std::fabs(s.z) < 1e-6f;
}

void Collect(std::vector<DrawItem>& solid, std::vector<DrawItem>& translucent, std::vector<DrawItem>& over,
             std::set<std::string>& unknownModels) {
    std::vector<ModelPart> parts;
    uint32_t ordinal = 0;
    for (engine::MeshRenderer* renderer : engine::FindObjectsOfType<engine::MeshRenderer>()) {
        ++ordinal;
        if (!renderer->isActiveAndEnabled()) continue;
        engine::Transform* t = renderer->transform();
        engine::Vec3 scale = t->lossyScale();
        // An object shrunk away to nothing has nothing to show.
        if (Flat(scale) || Flat(renderer->size)) continue;
        Mat4 world = Mat4::Compose(t->position(), t->rotation(), scale);
        parts.clear();
        PartsOf(*renderer, ordinal, parts, unknownModels);
        for (const ModelPart& part : parts) {
            DrawItem item{part.primitive, world * part.local,    part.color,
                          part.glow,      renderer->castShadows, t->position()};
            (renderer->overInterface              ? over
             : part.glow || part.color.a < 0.999f ? translucent
                                                  : solid)
                .push_back(item);
        }
    }
}

} // namespace

// ---- Programs and meshes --------------------------------------------------------------------------------

SceneDrawer::SceneDrawer() : shadows_(kLight) {}

SceneDrawer::~SceneDrawer() {
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (ibo_) glDeleteBuffers(1, &ibo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool SceneDrawer::Lit::Build(const char* variant, std::string& error) {
    std::string defines = variant;
    defines += "#define OCCLUDERS " + std::to_string(SphereShadows::kMaxPerPart) + "\n#define SOFT_RADIUS " +
               std::to_string(SphereShadows::kSoftPerRadius) + "\n#define SOFT_DISTANCE " +
               std::to_string(SphereShadows::kSoftPerDistance) + "\n" + kBands;
    if (!program.Build(defines + kLitVertexShader, defines + kLitFragmentShader, error)) return false;
    mvp = program.Uniform("uMvp");
    model = program.Uniform("uModel");
    normal = program.Uniform("uNormal");
    color = program.Uniform("uColor");
    light = program.Uniform("uLight");
    eye = program.Uniform("uEye");
    fillBelow = program.Uniform("uFillBelow");
    fillAbove = program.Uniform("uFillAbove");
    rim = program.Uniform("uRim");
    haze = program.Uniform("uHaze");
    occluders = program.Uniform("uOccluders");
    occluderCount = program.Uniform("uOccluderCount");
    veil = program.Uniform("uVeil");
    return true;
}

bool SceneDrawer::Make(std::string& error) {
    if (!lit_.Build("", error) || !banded_.Build("#define BANDS\n", error) ||
        !shaded_.Build("#define SHADOWS\n", error))
        return false;
    if (!glow_.program.Build(kGlowVertexShader, kGlowFragmentShader, error)) return false;
    glow_.mvp = glow_.program.Uniform("uMvp");
    glow_.color = glow_.program.Uniform("uColor");
    MakeMeshes();
    // The headless browser of the tests loses front faces of the floors with culling on, which
    // desktop Mesa does not: until that is understood, WebGL draws both faces, as it always did.
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    cullBackFaces_ = !(version && std::strstr(version, "WebGL"));
    return true;
}

// Each primitive in three levels of detail, finest first; a cube is a cube at every size.
void SceneDrawer::BuildMeshes(std::vector<MeshVertex>& all, std::vector<uint16_t>& indices) {
    const std::vector<MeshVertex> cube = UnitCube();
    const std::vector<MeshVertex> levels[3][kLevels] = {
        {cube, cube, cube},
        {UnitCylinder(24), UnitCylinder(12), UnitCylinder(8)},
        {UnitSphere(10, 16), UnitSphere(7, 12), UnitSphere(5, 8)}};
    for (int primitive = 0; primitive < 3; ++primitive)
        for (int level = 0; level < kLevels; ++level) {
            const IndexedMesh mesh = Indexed(levels[primitive][level]);
            Range& range = ranges_[primitive][level];
            range.first = int(indices.size());
            range.count = int(mesh.indices.size());
            for (int axis = 0; axis < 3; ++axis) {
                range.min[axis] = 1e30f;
                range.max[axis] = -1e30f;
            }
            for (const MeshVertex& v : mesh.vertices) {
                const float p[3] = {v.x, v.y, v.z};
                for (int axis = 0; axis < 3; ++axis) {
                    range.min[axis] = std::min(range.min[axis], p[axis]);
                    range.max[axis] = std::max(range.max[axis], p[axis]);
                }
            }
            for (uint16_t index : mesh.indices)
                indices.push_back(uint16_t(all.size() + index));
            all.insert(all.end(), mesh.vertices.begin(), mesh.vertices.end());
        }
}

void SceneDrawer::MakeMeshes() {
    std::vector<MeshVertex> all;
    std::vector<uint16_t> indices;
    BuildMeshes(all, indices);
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(all.size() * sizeof(MeshVertex)), all.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint16_t)), indices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<const void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<const void*>(offsetof(MeshVertex, nx)));
    glBindVertexArray(0);
}

// A driver that cannot build the scene's programs says so once; the widgets are still drawn.
bool SceneDrawer::Ready() {
    if (made_ == Made::kNotYet) {
        std::string error;
        made_ = Make(error) ? Made::kReady : Made::kFailed;
        if (made_ == Made::kFailed) engine::Log::Problem("render: the scene cannot be drawn: " + error);
    }
    return made_ == Made::kReady;
}

// ---- Gathering the frame --------------------------------------------------------------------------------

void SceneDrawer::Prepare(const engine::Camera&) {
    solid_.clear();
    translucent_.clear();
    over_.clear();
    shadows_.Clear();
    Collect(solid_, translucent_, over_, unknownModels_);
    if ((solid_.empty() && translucent_.empty() && over_.empty()) || !Ready()) {
        solid_.clear();
        translucent_.clear();
        over_.clear();
        return;
    }
    for (const DrawItem& item : solid_)
        if (item.casts && !TooSmallToCast(item.model)) shadows_.AddCaster(item.primitive, item.model);
}

// The screen's clip space scaled and moved so that the area's edges fall on the viewport's: a taller
// area widens the field of view upwards and downwards, a wider one sideways.
void SceneDrawer::SetArea(const engine::ScreenArea& area) {
    const float width = float(engine::Camera::kScreenWidth), height = float(engine::Camera::kScreenHeight);
    areaFit_ = Mat4::Identity();
    areaFit_.m[0] = width / area.width();
    areaFit_.m[5] = height / area.height();
    areaFit_.m[12] = -(area.left + area.right - width) / area.width();
    areaFit_.m[13] = (area.top + area.bottom - height) / area.height();
}

void SceneDrawer::AddLook(LookHash& look) const {
    for (const auto* items : {&solid_, &translucent_, &over_})
        for (const DrawItem& item : *items) {
            const int kind[] = {int(item.primitive), item.glow ? 1 : 0, item.casts ? 1 : 0};
            look.Add(kind, sizeof kind);
            look.Add(item.model.m, sizeof item.model.m);
            look.Add(&item.color, sizeof item.color);
        }
}

// ---- Drawing --------------------------------------------------------------------------------------------

void SceneDrawer::Use(unsigned program) {
    if (program == current_) return;
    glUseProgram(program);
    current_ = program;
}

// What every part of the frame shares: the light, the eye and the colours the sky lends the scene.
void SceneDrawer::SetFrame(const engine::Camera& camera, engine::Color sky, const Veil& veil) {
    engine::Vec3 e = camera.transform()->position();
    auto mixWhite = [&](float t, float k) {
        return engine::Vec3{sky.r + (1 - sky.r) * t, sky.g + (1 - sky.g) * t, sky.b + (1 - sky.b) * t} * k;
    };
    const engine::Vec3 below = engine::Vec3{0.52f, 0.44f, 0.42f} * 0.62f;
    const engine::Vec3 above =
        (engine::Vec3{sky.r, sky.g, sky.b} * 0.45f + engine::Vec3::One() * 0.38f) * 0.62f;
    const engine::Vec3 rim = mixWhite(0.6f, 0.28f), haze = mixWhite(0.45f, 1);
    for (Lit* lit : {&lit_, &banded_, &shaded_}) {
        Use(lit->program.id());
        glUniform3f(lit->light, kLight.x, kLight.y, kLight.z);
        glUniform3f(lit->eye, e.x, e.y, e.z);
        glUniform3f(lit->fillBelow, below.x, below.y, below.z);
        glUniform3f(lit->fillAbove, above.x, above.y, above.z);
        glUniform3f(lit->rim, rim.x, rim.y, rim.z);
        glUniform3f(lit->haze, haze.x, haze.y, haze.z);
        glUniform4f(lit->veil, veil.add.r, veil.add.g, veil.add.b, veil.keep);
    }
}

// A round part's outline needs as many segments as keep it within about half a pixel of a circle:
// 16 round a sphere of 16 pixels' radius, 12 below that, 8 below 6 pixels.
int SceneDrawer::Level(const Mat4& model, const Mat4& mvp) const {
    float longest = 0;
    for (int column = 0; column < 3; ++column) {
        const float* c = &model.m[column * 4];
        longest = std::max(longest, c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
    }
    float depth = mvp.m[15]; // the clip w of the part's centre
    if (depth <= 1e-3f) return 0;
    float pixels = 0.5f * std::sqrt(longest) * pixelsPerUnit_ / depth;
    return pixels > 16 ? 0 : pixels > 6 ? 1 : 2;
}

void SceneDrawer::DrawPart(const DrawItem& item, const Mat4& viewProjection) {
    float normal[9];
    if (!item.model.NormalMatrix(normal)) return;
    Mat4 mvp = viewProjection * item.model;
    const int level = Level(item.model, mvp);
    const Range& range = ranges_[int(item.primitive)][level];
    if (OutsideView(mvp, range.min, range.max)) return;
    if (culling_) {
        // The camera's frame is left-handed: a face wound counter-clockwise outwards turns clockwise
        // on the screen, unless the part is mirrored.
        unsigned front = Mirrored(item.model) ? GL_CCW : GL_CW;
        if (front != frontFace_) glFrontFace(front);
        frontFace_ = front;
    }
    if (capture_) CapturePart(item, mvp, range, Mirrored(item.model));
    if (item.glow) {
        Use(glow_.program.id());
        glUniformMatrix4fv(glow_.mvp, 1, GL_FALSE, mvp.m);
        engine::Color color = veil_.Over(item.color);
        glUniform4f(glow_.color, color.r, color.g, color.b, color.a);
        DrawRange(range.first, range.count);
        return;
    }
    // Only parts that cast none, the floors, receive shadows; most of them lie in none.
    float occluders[SphereShadows::kMaxPerPart * 4];
    int shaded = item.casts ? 0 : shadows_.For(item.model, range.min, range.max, occluders);
    const bool large = item.primitive != engine::Primitive::Cube && level == 0;
    const Lit& lit = shaded ? shaded_ : large ? banded_ : lit_;
    Use(lit.program.id());
    glUniformMatrix4fv(lit.mvp, 1, GL_FALSE, mvp.m);
    glUniformMatrix4fv(lit.model, 1, GL_FALSE, item.model.m);
    glUniformMatrix3fv(lit.normal, 1, GL_FALSE, normal);
    glUniform4f(lit.color, item.color.r, item.color.g, item.color.b, item.color.a);
    if (shaded) {
        glUniform4fv(lit.occluders, shaded, occluders);
        glUniform1i(lit.occluderCount, shaded);
    }
    DrawRange(range.first, range.count);
}

// ---- Recording a frame for the reference ----------------------------------------------------------------

void SceneDrawer::SetCapture(FrameCapture* capture) {
    capture_ = capture;
    if (capture_ && captureMesh_.empty()) BuildMeshes(captureMesh_, captureIndices_);
}

// The part's triangles in clip space, as the reference draws them: lit once per corner from the key
// light, which is enough for the colours a frame's cost does not depend on. Mirrored parts are wound
// back, so that one culled run holds every solid part. The state is the pass's: a glowing part of the
// pass over the interface is drawn as the solid ones are.
void SceneDrawer::CapturePart(const DrawItem& item, const Mat4& mvp, const Range& range, bool mirrored) {
    std::vector<CaptureVertex> corners;
    corners.reserve(size_t(range.count));
    for (int i = 0; i < range.count; ++i) {
        const int corner = mirrored && culling_ ? i - i % 3 + (2 - i % 3) : i;
        const MeshVertex& v = captureMesh_[captureIndices_[size_t(range.first + corner)]];
        engine::Vec4 p = mvp * engine::Vec4{v.x, v.y, v.z, 1};
        engine::Vec4 n = item.model * engine::Vec4{v.nx, v.ny, v.nz, 0};
        engine::Vec3 normal = engine::Vec3{n.x, n.y, n.z}.Normalized();
        float light = item.glow ? 1 : 0.45f + 0.55f * std::max(0.0f, -engine::Vec3::Dot(normal, kLight));
        engine::Color c =
            veil_.Over({item.color.r * light, item.color.g * light, item.color.b * light, item.color.a});
        corners.push_back({p.x, p.y, p.z, p.w, c.r, c.g, c.b, c.a});
    }
    capture_->Add(passState_, corners.data(), corners.size());
}

// ---- The passes -----------------------------------------------------------------------------------------

void SceneDrawer::Draw(const engine::Camera& camera, engine::Color sky, const Veil& veil) {
    if (solid_.empty() && translucent_.empty()) return;
    engine::Transform* eye = camera.transform();
    Mat4 viewProjection =
        areaFit_ *
        Mat4::Perspective(camera.fieldOfView, engine::Camera::aspect(), camera.nearClip, camera.farClip) *
        Mat4::View(eye->position(), eye->rotation());
    current_ = 0;
    // Pixels a unit spans one unit in front of the eye.
    pixelsPerUnit_ =
        0.5f * float(engine::Camera::kScreenHeight) / std::tan(0.5f * camera.fieldOfView * engine::kDeg2Rad);
    veil_ = veil;
    SetFrame(camera, sky, veil);
    glBindVertexArray(vao_);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // The solid primitives are closed: their back faces are hidden, and need not be drawn at all.
    culling_ = cullBackFaces_;
    if (culling_) glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    frontFace_ = 0;
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    passState_ = FrameCapture::kDepthTest | FrameCapture::kDepthWrite | (culling_ ? FrameCapture::kCull : 0u);
    // Near objects first: the rasteriser then skips the pixels of what they hide. An object's own parts
    // keep their order, so that where a strip lies on a face a depth buffer of 16 bits cannot tell apart
    // (a phone's browser may give no more), the strip drawn later still shows.
    for (DrawItem& item : solid_) {
        const float* vp = viewProjection.m;
        item.depth = vp[3] * item.origin.x + vp[7] * item.origin.y + vp[11] * item.origin.z + vp[15];
    }
    std::stable_sort(solid_.begin(), solid_.end(),
                     [](const DrawItem& a, const DrawItem& b) { return a.depth < b.depth; });
    for (const DrawItem& item : solid_)
        DrawPart(item, viewProjection);
    // Through a translucent part its far side shows.
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    culling_ = false;
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    passState_ = FrameCapture::kDepthTest | FrameCapture::kBlend;
    for (const DrawItem& item : translucent_)
        DrawPart(item, viewProjection);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

void SceneDrawer::DrawOverInterface(const engine::Camera& camera, engine::Color sky) {
    // The same drawing, of these parts alone, all solid.
    std::swap(solid_, over_);
    std::vector<DrawItem> translucent;
    std::swap(translucent_, translucent);
    Draw(camera, sky);
    std::swap(translucent_, translucent);
    std::swap(solid_, over_);
}

} // namespace render
