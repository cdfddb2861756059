/*
 * Renders casters into a depth texture as a directional light sees them, ready for compared
 * sampling. Init has to succeed before the first pass; then LightViewProjection supplies the
 * matrix that Begin stores, each Caster call combines it with a part's own matrix, and End closes
 * the pass. The GL context must be current throughout, the destructor included.
 */
#include "platform/render/ShadowMap.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Camera.h"
#include "platform/engine/Transform.h"
#include "platform/render/Geometry.h"
#include "platform/render/Gl.h"

namespace render {
namespace {

const char* kVertexShader = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uMvp;
void main() {
    gl_Position = uMvp * vec4(aPosition, 1.0);
}
)";

const char* kFragmentShader = R"(
out vec4 outColor;
void main() {
    outColor = vec4(1.0);
}
)";

using engine::Mat4;
using engine::Vec3;

} // namespace

ShadowMap::~ShadowMap() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (depth_) glDeleteTextures(1, &depth_);
}

bool ShadowMap::Init(std::string& error) {
    if (!program_.Build(kVertexShader, kFragmentShader, error)) return false;
    mvp_ = program_.Uniform("uMvp");
    glGenTextures(1, &depth_);
    glBindTexture(GL_TEXTURE_2D, depth_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, kSize, kSize, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_SHORT, nullptr);
    // Linear filtering of compared depths: each tap is already a small blend of four.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // A lookup through a shadow sampler now returns the outcome of "reference <= stored depth", 1
    // for lit and 0 for shaded, instead of the depth.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &fbo_);
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_, 0);
    // There is no colour attachment, so colour writes and reads are switched off; only depth is
    // kept.
    GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
    if (!ok) error = "the shadow framebuffer is incomplete";
    return ok;
}

Mat4 ShadowMap::LightViewProjection(const engine::Camera& camera, Vec3 light) {
    engine::Transform* eye = camera.transform();
    Vec3 forward = eye->rotation() * Vec3::Forward();
    // What the camera looks at on the plane of the slots, and how much of it it sees.
    float along = std::fabs(forward.z) > 1e-3f ? -eye->position().z / forward.z : 20.0f;
    // Facing away from the plane gives a negative distance, raised to 1; a grazing view gives a
    // huge one, cut to 200.
    along = std::clamp(along, 1.0f, 200.0f);
    Vec3 focus = eye->position() + forward * along;
    float halfHeight = along * std::tan(camera.fieldOfView * 0.5f * engine::kDeg2Rad);
    // A tenth more plus one unit of margin: at distance 10 with a 60 degree view, 5.77 becomes
    // about 7.35.
    float half = halfHeight * 1.1f + 1.0f;

    Vec3 f = light.Normalized();
    // With the light nearly vertical, its cross product with the up axis would shrink towards zero
    // and lose its direction.
    Vec3 up = std::fabs(f.y) > 0.99f ? Vec3::Forward() : Vec3::Up();
    Vec3 r = Vec3::Cross(up, f).Normalized();
    Vec3 u = Vec3::Cross(f, r);
    constexpr float kReach = 40; // in front of and behind the focus along the light
    Mat4 m;
    float rows[3][3] = {{r.x, r.y, r.z}, {u.x, u.y, u.z}, {f.x, f.y, f.z}};
    float scale[3] = {1 / half, 1 / half, 1 / kReach};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col)
            m.m[col * 4 + row] = rows[row][col] * scale[row];
        // Moves the focus to the origin, so a point 40 units further along the light lands at
        // depth 1.
        Vec3 axis{rows[row][0], rows[row][1], rows[row][2]};
        m.m[12 + row] = -Vec3::Dot(axis, focus) * scale[row];
    }
    return m;
}

void ShadowMap::Begin(const Mat4& lightViewProjection) {
    lightViewProjection_ = lightViewProjection;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &savedFbo_);
    glGetIntegerv(GL_VIEWPORT, savedViewport_);
    savedScissor_ = glIsEnabled(GL_SCISSOR_TEST);
    // The scissor box limits glClear too; left on, it could keep old depths in the map.
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, kSize, kSize);
    // glClear skips the depth buffer while depth writes are masked off.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Pushed back a little so that lit faces do not shadow themselves.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2.0f, 4.0f);
    glUseProgram(program_.id());
}

void ShadowMap::Caster(const Mat4& model, int first, int count) {
    Mat4 mvp = lightViewProjection_ * model;
    glUniformMatrix4fv(mvp_, 1, GL_FALSE, mvp.m);
    DrawRange(first, count);
}

// Depth test, depth mask, depth function and program stay as Begin set them.
void ShadowMap::End() {
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(savedFbo_));
    glViewport(savedViewport_[0], savedViewport_[1], savedViewport_[2], savedViewport_[3]);
    if (savedScissor_) glEnable(GL_SCISSOR_TEST);
}

} // namespace render
