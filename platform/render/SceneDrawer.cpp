#include "platform/render/SceneDrawer.h"

#include <algorithm>
#include <cmath>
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
};

namespace {

using engine::Mat4;
using engine::ModelPart;
using engine::Primitive;

const char* kVertexShader = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uMvp;
uniform mat4 uModel;
uniform mat3 uNormal;
uniform mat4 uShadowMatrix;
out vec3 vNormal;
out vec3 vWorld;
out vec3 vShadow;
void main() {
    vNormal = uNormal * aNormal;
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    // Looked up a little off the surface, so a lit face does not shadow itself.
    vec4 lifted = vec4(world.xyz + normalize(vNormal) * 0.05, 1.0);
    vShadow = (uShadowMatrix * lifted).xyz * 0.5 + 0.5;
    gl_Position = uMvp * vec4(aPosition, 1.0);
}
)";

const char* kFragmentShader = R"(
uniform vec4 uColor;
uniform vec3 uLight; // the direction the light travels
uniform vec3 uSky;
uniform vec3 uEye;
uniform float uUnlit; // glows give off their own colour
uniform highp sampler2DShadow uShadowMap;
in vec3 vNormal;
in vec3 vWorld;
in vec3 vShadow;
out vec4 outColor;

uniform float uReceives; // only the floors look the shadows up
// 1 in the key light, 0 in full shadow; the filtered lookup of a small map gives a soft edge.
float KeyLight() {
    if (uReceives < 0.5) return 1.0;
    if (any(lessThan(vShadow, vec3(0.0))) || any(greaterThan(vShadow, vec3(1.0)))) return 1.0;
    return texture(uShadowMap, vShadow);
}
void main() {
    vec3 n = normalize(vNormal);
    vec3 toEye = uEye - vWorld;
    vec3 v = normalize(toEye);
    // Soft-lit: the key light in two soft bands, so shapes read at a glance on a small screen.
    float ndl = dot(n, -uLight);
    float key = 0.6 * smoothstep(-0.1, 0.3, ndl) + 0.4 * smoothstep(0.45, 0.8, ndl);
    key *= mix(0.25, 1.0, KeyLight());
    // A cool sky fill from above, a warm bounce from below: nothing goes black.
    vec3 fill = mix(vec3(0.52, 0.44, 0.42), uSky * 0.45 + vec3(0.38), 0.5 + 0.5 * n.y);
    vec3 color = uColor.rgb * (fill * 0.62 + vec3(1.0, 0.93, 0.82) * key * 0.62);
    // A light rim lifts every silhouette off the sky.
    float rim = pow(1.0 - max(dot(n, v), 0.0), 3.0);
    color += mix(uSky, vec3(1.0), 0.6) * rim * 0.28;
    // Far towers fade towards the haze of the horizon.
    float haze = clamp((length(toEye) - 24.0) / 40.0, 0.0, 0.45);
    color = mix(color, mix(uSky, vec3(1.0), 0.45), haze);
    outColor = vec4(mix(color, uColor.rgb, uUnlit), uColor.a);
}
)";

// From the upper left, a little behind the camera: shadows fall right and back onto the slabs.
const engine::Vec3 kLight = engine::Vec3{0.45f, -0.85f, 0.28f}.Normalized();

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
    input.time = float(engine::Time::time());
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

// Eyes, buttons and sparks throw no shadow worth a draw.
bool TooSmallToCast(const Mat4& model) {
    auto length = [&](int column) {
        const float* c = &model.m[column * 4];
        return c[0] * c[0] + c[1] * c[1] + c[2] * c[2];
    };
    constexpr float kSmallest = 0.2f * 0.2f;
    return length(0) < kSmallest && length(1) < kSmallest && length(2) < kSmallest;
}

bool Flat(engine::Vec3 s) {
    return std::fabs(s.x) < 1e-6f || std::fabs(s.y) < 1e-6f || std::fabs(s.z) < 1e-6f;
}

void Collect(std::vector<DrawItem>& solid, std::vector<DrawItem>& glow,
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
            DrawItem item{part.primitive, world * part.local, part.color, part.glow, renderer->castShadows};
            (part.glow || part.color.a < 0.999f ? glow : solid).push_back(item);
        }
    }
}

} // namespace

SceneDrawer::SceneDrawer() = default;

SceneDrawer::~SceneDrawer() {
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (ibo_) glDeleteBuffers(1, &ibo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool SceneDrawer::Init(std::string& error) {
    if (!program_.Build(kVertexShader, kFragmentShader, error)) return false;
    mvp_ = program_.Uniform("uMvp");
    model_ = program_.Uniform("uModel");
    normal_ = program_.Uniform("uNormal");
    color_ = program_.Uniform("uColor");
    light_ = program_.Uniform("uLight");
    sky_ = program_.Uniform("uSky");
    eye_ = program_.Uniform("uEye");
    unlit_ = program_.Uniform("uUnlit");
    shadowMatrix_ = program_.Uniform("uShadowMatrix");
    receives_ = program_.Uniform("uReceives");
    glUseProgram(program_.id());
    glUniform1i(program_.Uniform("uShadowMap"), 1);
    glUseProgram(0);
    if (!shadows_.Init(error)) return false;

    std::vector<MeshVertex> all;
    std::vector<uint16_t> indices;
    const IndexedMesh meshes[3] = {Indexed(UnitCube()), Indexed(UnitCylinder()), Indexed(UnitSphere())};
    for (int i = 0; i < 3; ++i) {
        const IndexedMesh& mesh = meshes[i];
        Range& range = ranges_[i];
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
    return true;
}

void SceneDrawer::DrawShadows(const std::vector<DrawItem>& casters, const Mat4& lightViewProjection) {
    shadows_.Begin(lightViewProjection);
    glDisable(GL_BLEND);
    for (const DrawItem& item : casters) {
        if (!item.casts || TooSmallToCast(item.model)) continue;
        const Range& range = ranges_[int(item.primitive)];
        if (OutsideView(lightViewProjection * item.model, range.min, range.max)) continue;
        shadows_.Caster(item.model, range.first, range.count);
    }
    shadows_.End();
}

void SceneDrawer::Prepare(const engine::Camera& camera) {
    solid_.clear();
    glow_.clear();
    Collect(solid_, glow_, unknownModels_);
    glBindVertexArray(vao_);
    lightViewProjection_ = ShadowMap::LightViewProjection(camera, kLight);
    DrawShadows(solid_, lightViewProjection_);
    glBindVertexArray(0);
}

void SceneDrawer::Draw(const engine::Camera& camera, engine::Color sky) {
    const std::vector<DrawItem>& solid = solid_;
    const std::vector<DrawItem>& glow = glow_;
    engine::Transform* eye = camera.transform();
    Mat4 viewProjection =
        Mat4::Perspective(camera.fieldOfView, engine::Camera::aspect(), camera.nearClip, camera.farClip) *
        Mat4::View(eye->position(), eye->rotation());

    glUseProgram(program_.id());
    glUniformMatrix4fv(shadowMatrix_, 1, GL_FALSE, lightViewProjection_.m);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadows_.texture());
    glActiveTexture(GL_TEXTURE0);
    glUniform3f(light_, kLight.x, kLight.y, kLight.z);
    glUniform3f(sky_, sky.r, sky.g, sky.b);
    engine::Vec3 e = eye->position();
    glUniform3f(eye_, e.x, e.y, e.z);
    glBindVertexArray(vao_);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Mirrored axes turn the winding around; the primitives are closed, so nothing is culled.
    glDisable(GL_CULL_FACE);

    auto draw = [&](const DrawItem& item) {
        float normal[9];
        if (!item.model.NormalMatrix(normal)) return;
        Mat4 mvp = viewProjection * item.model;
        const Range& range = ranges_[int(item.primitive)];
        if (OutsideView(mvp, range.min, range.max)) return;
        glUniformMatrix4fv(mvp_, 1, GL_FALSE, mvp.m);
        glUniformMatrix4fv(model_, 1, GL_FALSE, item.model.m);
        glUniformMatrix3fv(normal_, 1, GL_FALSE, normal);
        glUniform4f(color_, item.color.r, item.color.g, item.color.b, item.color.a);
        glUniform1f(unlit_, item.glow ? 1.0f : 0.0f);
        glUniform1f(receives_, item.casts ? 0.0f : 1.0f);
        DrawRange(range.first, range.count);
    };

    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    for (const DrawItem& item : solid)
        draw(item);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    for (const DrawItem& item : glow)
        draw(item);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

} // namespace render
