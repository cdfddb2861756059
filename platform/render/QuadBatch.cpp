#include "platform/render/QuadBatch.h"

#include <cstddef>

#include "platform/render/Gl.h"

namespace render {
namespace {

const char* kVertexShader = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aLocal;
layout(location = 4) in vec2 aHalf;
layout(location = 5) in vec2 aShape; // radius, kind
out vec2 vUv;
out vec4 vColor;
out vec2 vLocal;
out vec2 vHalf;
out vec2 vShape;
void main() {
    vUv = aUv;
    vColor = aColor;
    vLocal = aLocal;
    vHalf = aHalf;
    vShape = aShape;
    // Screen pixels, y down, to clip space.
    gl_Position = vec4(aPosition.x / 360.0 - 1.0, 1.0 - aPosition.y / 640.0, 0.0, 1.0);
}
)";

const char* kFragmentShader = R"(
uniform sampler2D uAtlas;
in vec2 vUv;
in vec4 vColor;
in vec2 vLocal;
in vec2 vHalf;
in vec2 vShape;
out vec4 outColor;
void main() {
    if (vShape.y > 1.5) {
        // A plain gradient (the sky behind everything): the colours as they come.
        outColor = vColor;
    } else if (vShape.y < 0.5) {
        // Rounded rectangle: signed distance to its edge, smoothed over one pixel.
        float radius = vShape.x;
        vec2 q = abs(vLocal) - (vHalf - vec2(radius));
        float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
        float aa = max(fwidth(d), 1e-4);
        outColor = vec4(vColor.rgb, vColor.a * clamp(0.5 - d / aa, 0.0, 1.0));
    } else {
        // Glyph: the field is 0.5 on the outline of the letter; a dark rim reaches vLocal.x further out.
        float field = texture(uAtlas, vUv).r;
        float aa = max(fwidth(field), 1e-4) * 0.7;
        float fill = smoothstep(0.5 - aa, 0.5 + aa, field);
        float rimEdge = 0.5 - vLocal.x;
        float rim = vLocal.x > 0.0 ? smoothstep(rimEdge - aa, rimEdge + aa, field) : 0.0;
        float alpha = max(fill, rim * 0.85) * vColor.a;
        outColor = vec4(vColor.rgb * fill, alpha);
    }
}
)";

} // namespace

QuadBatch::~QuadBatch() {
    if (texture_) glDeleteTextures(1, &texture_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool QuadBatch::Init(std::string& error) {
    if (!program_.Build(kVertexShader, kFragmentShader, error)) return false;
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    auto attribute = [](GLuint index, GLint count, size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, count, GL_FLOAT, GL_FALSE, GLsizei(sizeof(UiVertex)),
                              reinterpret_cast<const void*>(offset));
    };
    attribute(0, 2, offsetof(UiVertex, x));
    attribute(1, 2, offsetof(UiVertex, u));
    attribute(2, 4, offsetof(UiVertex, r));
    attribute(3, 2, offsetof(UiVertex, localX));
    attribute(4, 2, offsetof(UiVertex, halfX));
    attribute(5, 2, offsetof(UiVertex, radius));
    glBindVertexArray(0);

    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, GlyphAtlas::kSize, GlyphAtlas::kSize, 0, GL_RED, GL_UNSIGNED_BYTE,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return true;
}

void QuadBatch::Draw(const QuadList& quads, GlyphAtlas& atlas) {
    const auto& vertices = quads.vertices();
    glBindTexture(GL_TEXTURE_2D, texture_);
    if (atlas.TakeChanged()) {
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, GlyphAtlas::kSize, GlyphAtlas::kSize, GL_RED,
                        GL_UNSIGNED_BYTE, atlas.pixels().data());
    }
    if (vertices.empty()) return;

    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    size_t bytes = vertices.size() * sizeof(UiVertex);
    if (bytes > capacity_) {
        capacity_ = bytes * 2;
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(capacity_), nullptr, GL_DYNAMIC_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), vertices.data());

    glUseProgram(program_.id());
    glUniform1i(program_.Uniform("uAtlas"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(vertices.size()));
    glBindVertexArray(0);
}

} // namespace render
