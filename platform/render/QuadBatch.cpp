#include "platform/render/QuadBatch.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "platform/render/Gl.h"

namespace render {
namespace {

const char* kVertexShader = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aLocal;
layout(location = 4) in vec2 aHalf;
layout(location = 5) in vec4 aShape; // radius, kind, two shape parameters
out vec2 vUv;
out vec4 vColor;
out vec2 vLocal;
out vec2 vHalf;
out vec4 vShape;
uniform vec4 uArea; // what the viewport shows: left and top in screen pixels, 2 / width, 2 / height
void main() {
    vUv = aUv;
    vColor = aColor;
    vLocal = aLocal;
    vHalf = aHalf;
    vShape = aShape;
    // Screen pixels, y down, to clip space.
    gl_Position = vec4((aPosition.x - uArea.x) * uArea.z - 1.0, 1.0 - (aPosition.y - uArea.y) * uArea.w, 0.0, 1.0);
}
)";

// What both fragment programs read from the vertices.
const char* kFragmentInputs = R"(
in vec2 vUv;
in vec4 vColor;
in vec2 vLocal;
in vec2 vHalf;
in vec4 vShape;
out vec4 outColor;
)";

// The sky and veils over the whole screen: the colours as they come, nothing else, since they fill it.
const char* kPlainShader = R"(
void main() {
    outColor = vColor;
}
)";

// Rounded rectangles: signed distance to the edge, smoothed over one pixel or blurred for a shadow.
const char* kRectShader = R"(
float RoundedBox(vec2 p, vec2 halfSize, float radius) {
    vec2 q = abs(p) - (halfSize - vec2(radius));
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
}

void main() {
    float d = RoundedBox(vLocal, vHalf, vShape.x);
    bool soft = vShape.y > 2.5;
    float aa = soft ? max(vShape.z, 1.0) : max(fwidth(d), 1e-4);
    float cover = soft ? 1.0 - smoothstep(-aa, aa, d) : clamp(0.5 - d / aa, 0.0, 1.0);
    outColor = vec4(vColor.rgb, vColor.a * cover);
}
)";

// Glyphs: the field is 0.5 on the outline of the letter; a dark rim reaches vLocal.x further out.
const char* kGlyphShader = R"(
uniform sampler2D uAtlas;

void main() {
    float field = texture(uAtlas, vUv).r;
    float aa = max(fwidth(field), 1e-4) * 0.7;
    float fill = smoothstep(0.5 - aa, 0.5 + aa, field);
    float rimEdge = 0.5 - vLocal.x;
    float rim = vLocal.x > 0.0 ? smoothstep(rimEdge - aa, rimEdge + aa, field) : 0.0;
    float alpha = max(fill, rim * 0.85) * vColor.a;
    vec3 rimColor = vec3(vLocal.y, vShape.zw); // black, or what a veil folded in makes of it
    outColor = vec4(mix(rimColor, vColor.rgb, fill), alpha);
}
)";

// Icons' shapes: triangles, rings, cogs, stars and bars. Each kind of quad has a program of its own: a
// software rasteriser runs every branch of a shader for every pixel, so the sky must not pay for glyphs.
const char* kShapeShader = R"(
// Angle from straight up, clockwise (screen y grows downwards).
float AngleOf(vec2 p) {
    return atan(p.x, -p.y);
}

float Shape(float kind) {
    vec2 p = vLocal;
    float r = vHalf.x;
    if (kind < 4.5) {
        // Triangle pointing right: three edges.
        vec2 h = vHalf;
        float slope = h.y / (2.0 * h.x);
        float n = inversesqrt(1.0 + slope * slope);
        float edge = (abs(p.y) - (h.x - p.x) * slope) * n;
        return max(-h.x - p.x, edge);
    }
    if (kind < 5.5) {
        float ring = abs(length(p) - (r - vShape.x * 0.5)) - vShape.x * 0.5;
        float off = abs(mod(AngleOf(p) - vShape.z + 3.14159265, 6.2831853) - 3.14159265) - vShape.w;
        return max(ring, off * length(p));
    }
    if (kind < 6.5) {
        float a = AngleOf(p);
        float teeth = smoothstep(-0.2, 0.2, cos(8.0 * a));
        float outer = length(p) - r * (0.78 + 0.22 * teeth);
        return max(outer, -(length(p) - r * 0.3));
    }
    if (kind < 7.5) {
        float a = mod(AngleOf(p), 1.2566371) - 0.6283185;
        float len = length(p);
        vec2 q = len * vec2(cos(a), abs(sin(a)));
        // Between the tip (r, 0) and the inner corner (0.45 r at 36 degrees).
        vec2 tip = vec2(r, 0.0), inner = 0.45 * r * vec2(cos(0.6283185), sin(0.6283185));
        vec2 e = inner - tip, w = q - tip;
        float side = e.x * w.y - e.y * w.x;
        vec2 closest = tip + e * clamp(dot(w, e) / dot(e, e), 0.0, 1.0);
        return side < 0.0 ? length(q - closest) : -length(q - closest);
    }
    // A bar through the quad's centre along the angle, rounded at both ends.
    vec2 dir = vec2(sin(vShape.z), -cos(vShape.z));
    float t = clamp(dot(p, dir), -vShape.w, vShape.w);
    return length(p - dir * t) - vShape.x;
}

void main() {
    float d = Shape(vShape.y);
    float aa = max(fwidth(d), 1e-4);
    outColor = vec4(vColor.rgb, vColor.a * clamp(0.5 - d / aa, 0.0, 1.0));
}
)";

// What a run of quads is drawn with: the program of their kind (plain colours, rectangles, glyphs,
// shapes), and whether it blends (all but the opaque sky).
struct Pass {
    int program = 0;
    bool blends = true;
    bool operator==(const Pass& other) const { return program == other.program && blends == other.blends; }
};

Pass PassOf(const UiVertex& v) {
    if (v.kind > 8.5f) return {0, true};
    if (v.kind > 3.5f) return {3, true};
    if (v.kind > 1.5f && v.kind < 2.5f) return {0, false};
    return {v.kind > 0.5f && v.kind < 1.5f ? 2 : 1, true};
}

struct Box {
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    void Add(const Box& b) {
        x0 = std::min(x0, b.x0), y0 = std::min(y0, b.y0);
        x1 = std::max(x1, b.x1), y1 = std::max(y1, b.y1);
    }
    // Quads that only touch share no pixel.
    bool Overlaps(const Box& b) const { return x0 < b.x1 && b.x0 < x1 && y0 < b.y1 && b.y0 < y1; }
};

Box BoxOf(const UiVertex* quad) {
    Box box;
    for (int i = 0; i < 6; ++i)
        box.Add({quad[i].x, quad[i].y, quad[i].x, quad[i].y});
    return box;
}

struct Run {
    Pass pass;
    Box box; // of all its quads
    std::vector<size_t> quads;
    std::vector<Box> boxes;
    bool Overlaps(const Box& b) const {
        if (!box.Overlaps(b)) return false;
        for (const Box& mine : boxes)
            if (mine.Overlaps(b)) return true;
        return false;
    }
};

// Every switch of program is a draw, and each costs the driver a state change: a quad joins the latest
// run of its pass when nothing drawn since then covers any of its pixels, so the order of overlapping
// quads, all the picture depends on, is kept.
std::vector<Run> RunsOf(const std::vector<UiVertex>& vertices) {
    std::vector<Run> runs;
    for (size_t quad = 0; quad * 6 < vertices.size(); ++quad) {
        const UiVertex* corners = &vertices[quad * 6];
        Pass pass = PassOf(corners[0]);
        Box box = BoxOf(corners);
        Run* target = nullptr;
        for (size_t i = runs.size(); i-- > 0;) {
            if (runs[i].pass == pass) {
                target = &runs[i];
                break;
            }
            if (runs[i].Overlaps(box)) break;
        }
        if (!target) {
            runs.push_back({pass, {}, {}, {}});
            target = &runs.back();
        }
        target->box.Add(box);
        target->quads.push_back(quad);
        target->boxes.push_back(box);
    }
    return runs;
}

} // namespace

QuadBatch::~QuadBatch() {
    if (texture_) glDeleteTextures(1, &texture_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool QuadBatch::Init(std::string& error) {
    const char* bodies[kPrograms] = {kPlainShader, kRectShader, kGlyphShader, kShapeShader};
    for (int i = 0; i < kPrograms; ++i)
        if (!programs_[i].Build(kVertexShader, std::string(kFragmentInputs) + bodies[i], error)) return false;
    for (int i = 0; i < kPrograms; ++i)
        areaUniforms_[i] = programs_[i].Uniform("uArea");
    glUseProgram(programs_[2].id());
    glUniform1i(programs_[2].Uniform("uAtlas"), 0);
    glUseProgram(0);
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
    attribute(5, 4, offsetof(UiVertex, radius));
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

// Screen pixels to clip space, as the vertex shader does.
void QuadBatch::Capture(size_t first, size_t count, bool blends) {
    std::vector<CaptureVertex> corners;
    corners.reserve(count);
    for (size_t i = first; i < first + count; ++i) {
        const UiVertex& v = ordered_[i];
        corners.push_back({v.x / 360.0f - 1.0f, 1.0f - v.y / 640.0f, 0, 1, v.r, v.g, v.b, v.a});
    }
    capture_->Add(blends ? uint32_t(FrameCapture::kBlend) : 0u, corners.data(), corners.size());
}

void QuadBatch::Draw(const QuadList& quads, GlyphAtlas& atlas) {
    glBindTexture(GL_TEXTURE_2D, texture_);
    // Only the rows that changed; the atlas then gives back its copy of the rows that are done.
    if (int top = 0, bottom = 0; atlas.TakeChanged(top, bottom)) {
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, top, GlyphAtlas::kSize, bottom - top, GL_RED, GL_UNSIGNED_BYTE,
                        atlas.pixels() + size_t(top) * GlyphAtlas::kSize);
        atlas.ReleaseUploaded();
    }
    if (quads.vertices().empty()) return;

    const std::vector<Run> runs = RunsOf(quads.vertices());
    ordered_.clear();
    for (const Run& run : runs)
        for (size_t quad : run.quads) {
            auto first = quads.vertices().begin() + std::ptrdiff_t(quad * 6);
            ordered_.insert(ordered_.end(), first, first + 6);
        }

    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    size_t bytes = ordered_.size() * sizeof(UiVertex);
    if (bytes > capacity_) capacity_ = bytes * 2;
    // Fresh storage every time: writing into storage a draw of this frame still reads would make the
    // driver finish that draw first.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(capacity_), nullptr, GL_DYNAMIC_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), ordered_.data());

    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    size_t first = 0;
    for (const Run& run : runs) {
        glUseProgram(programs_[run.pass.program].id());
        glUniform4f(areaUniforms_[run.pass.program], area_.left, area_.top, 2 / area_.width(),
                    2 / area_.height());
        if (run.pass.blends)
            glEnable(GL_BLEND);
        else
            glDisable(GL_BLEND);
        GLsizei count = GLsizei(run.quads.size() * 6);
        if (capture_) Capture(first, size_t(count), run.pass.blends);
        glDrawArrays(GL_TRIANGLES, GLint(first), count);
        first += size_t(count);
    }
    glBindVertexArray(0);
}

} // namespace render
