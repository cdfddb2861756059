// A linked shader program. Shader bodies are written once; the version line for desktop GL 3.3 core or
// GLES 3.0 is put in front of them here.
#pragma once

#include <string>

namespace render {

class GlProgram {
  public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // On failure `error` holds the compiler's or linker's first complaint.
    bool Build(const std::string& vertexBody, const std::string& fragmentBody, std::string& error);
    unsigned id() const { return program_; }
    int Uniform(const char* name) const;

  private:
    unsigned program_ = 0;
};

} // namespace render
