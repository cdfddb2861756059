// A frame as its least costly drawing needs it: every triangle the renderer drew, corners in clip space
// with one colour each, in drawing order, in runs of the state they were drawn with (blending, depth,
// culling), and how many samples passed. The bench's reference program draws it back with one program
// and a draw a run, so the game's frame can be weighed against the least any renderer must do for it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace render {

struct CaptureVertex {
    float x, y, z, w;
    float r, g, b, a;
};

class FrameCapture {
  public:
    // What a run was drawn with. Culled runs are wound clockwise on the screen, front faces towards it.
    // kClearDepth: the depth buffer was cleared before the run (a pass drawn over what came before).
    enum State : uint32_t { kBlend = 1, kDepthTest = 2, kDepthWrite = 4, kCull = 8, kClearDepth = 16 };
    struct Run {
        uint32_t state = 0;
        std::vector<CaptureVertex> vertices; // three a triangle
    };

    // Joins the last run when it has the same state, unless the depth was cleared since.
    void Add(uint32_t state, const CaptureVertex* vertices, size_t count);
    // The next run starts on a cleared depth buffer.
    void ClearDepth() { depthCleared_ = true; }
    void Clear();

    const std::vector<Run>& runs() const { return runs_; }
    size_t triangles() const;
    uint64_t samplesPassed = 0; // all of the frame's draws; 0 where the driver cannot count them

    bool Save(const std::string& path, std::string& error) const;
    // On failure `error` names the file and what is wrong with it.
    bool Load(const std::string& path, std::string& error);

  private:
    std::vector<Run> runs_;
    bool depthCleared_ = false;
};

} // namespace render
