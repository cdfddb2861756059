/*
 * Turns two shader bodies into a linked GL program: the version line is chosen from the current
 * context, both stages are compiled, then linked, and only the program's name is kept. The first
 * stage to fail puts its message in the caller's error string and ends the build, and the shader
 * objects are deleted on every path. The destructor calls GL too, so the context must still be
 * current then.
 */
#include "platform/render/GlProgram.h"

#include <cstring>
#include <vector>

#include "platform/render/Gl.h"

namespace render {
namespace {

std::string VersionLine() {
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    // GLES version strings begin with these nine characters, desktop ones with the number. A null
    // string takes the desktop line.
    if (version && std::strncmp(version, "OpenGL ES", 9) == 0)
        return "#version 300 es\nprecision highp float;\n";
    return "#version 330 core\n";
}

std::string InfoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // The reported length counts the terminating zero. At least one byte is kept, so an empty log
    // still yields a valid empty string.
    std::vector<char> text(size_t(length > 1 ? length : 1), '\0');
    if (isProgram)
        glGetProgramInfoLog(object, GLsizei(text.size()), nullptr, text.data());
    else
        glGetShaderInfoLog(object, GLsizei(text.size()), nullptr, text.data());
    std::string line(text.data());
    if (auto end = line.find('\n'); end != std::string::npos) line.resize(end);
    return line;
}

GLuint Compile(GLenum kind, const std::string& source, std::string& error) {
    GLuint shader = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                " shader: " + InfoLog(shader, false);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace

GlProgram::~GlProgram() {
    if (program_) glDeleteProgram(program_);
}

bool GlProgram::Build(const std::string& vertexBody, const std::string& fragmentBody, std::string& error) {
    std::string version = VersionLine();
    GLuint vertex = Compile(GL_VERTEX_SHADER, version + vertexBody, error);
    if (!vertex) return false;
    GLuint fragment = Compile(GL_FRAGMENT_SHADER, version + fragmentBody, error);
    if (!fragment) {
        glDeleteShader(vertex);
        return false;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vertex);
    glAttachShader(program_, fragment);
    glLinkProgram(program_);
    // Attached shaders are only marked here; GL frees them together with the program.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
        error = "shader program: " + InfoLog(program_, true);
        glDeleteProgram(program_);
        program_ = 0;
        return false;
    }
    return true;
}

int GlProgram::Uniform(const char* name) const {
    // GL gives -1 for a name that is not an active uniform.
    return glGetUniformLocation(program_, name);
}

} // namespace render
