// Every OpenGL ES 3.0 function under its desktop GL name, forwarded to the system's GL library opened on
// the first call, so that a run without a window never maps it. The renderer keeps to this subset.
// A browser build links the browser's own GL and no SDL or stb library: nothing to forward there.
#ifndef __EMSCRIPTEN__

#include "platform/engine/SharedLibrary.h"
#include "platform/render/ForwardedFunction.h"
#include "platform/render/Gl.h"

namespace {

// Out of line: every function below shares this one copy.
[[gnu::noinline]] void* GlSymbol(const char* name) {
    // The dispatching library the windows' contexts are made current through.
    static engine::SharedLibrary library{"libOpenGL.so.0", "libGL.so.1"};
    // Each forwarder comes here on its first call and keeps the address in its own static, so
    // later calls skip this function. The name is the function's own, spelled out by the macro,
    // such as "glClear". The forwarder calls the result without testing it, so what is returned
    // here must be a callable address. The library object is a local static: it is built by the
    // first GL call of the process rather than at program start, the language guarantees a single
    // construction, and every later lookup uses the same object.
    return library.Require(name);
}

} // namespace

// Fixes the lookup so that an entry gives just the function. Parameters and arguments come in
// their own parentheses, which keeps their commas from splitting the macro call; the second pair
// then serves as the call's parentheses. For glDepthRangef the body ends in a cast of the address
// to decltype(&glDepthRangef), followed by (n, f). Returning that call also works for void
// functions, since C++ lets them return a void expression. The name passes through this macro
// before it is turned into a string, so a name that is itself a macro would be expanded first.
#define FORWARD(result, name, params, args) FLOORFALL_FORWARD(GlSymbol, result, name, params, args)

// Each entry defines one function, and its signature must agree with the prototype from Gl.h: C
// linkage allows no overloads, so a differing parameter type or result does not compile. The
// argument list must repeat the parameters in order. The compiler notices a missing one but not
// two swapped ones of the same type, such as target and buffer in glBindBuffer, both unsigned
// integers. No parameter may be called address or real, which the macro body declares itself,
// while one called name is fine, because text passed in as an argument is not substituted again.
// Functions without parameters take two empty pairs.
FORWARD(void, glActiveTexture, (GLenum texture), (texture))
FORWARD(void, glAttachShader, (GLuint program, GLuint shader), (program, shader))
FORWARD(void, glBeginQuery, (GLenum target, GLuint id), (target, id))
FORWARD(void, glBeginTransformFeedback, (GLenum primitiveMode), (primitiveMode))
FORWARD(void, glBindAttribLocation, (GLuint program, GLuint index, const GLchar* name),
        (program, index, name))
FORWARD(void, glBindBuffer, (GLenum target, GLuint buffer), (target, buffer))
FORWARD(void, glBindBufferBase, (GLenum target, GLuint index, GLuint buffer), (target, index, buffer))
FORWARD(void, glBindBufferRange,
        (GLenum target, GLuint index, GLuint buffer, GLintptr offset, GLsizeiptr size),
        (target, index, buffer, offset, size))
FORWARD(void, glBindFramebuffer, (GLenum target, GLuint framebuffer), (target, framebuffer))
FORWARD(void, glBindRenderbuffer, (GLenum target, GLuint renderbuffer), (target, renderbuffer))
FORWARD(void, glBindSampler, (GLuint unit, GLuint sampler), (unit, sampler))
FORWARD(void, glBindTexture, (GLenum target, GLuint texture), (target, texture))
FORWARD(void, glBindTransformFeedback, (GLenum target, GLuint id), (target, id))
FORWARD(void, glBindVertexArray, (GLuint array), (array))
FORWARD(void, glBlendColor, (GLclampf red, GLclampf green, GLclampf blue, GLclampf alpha),
        (red, green, blue, alpha))
FORWARD(void, glBlendEquation, (GLenum mode), (mode))
FORWARD(void, glBlendEquationSeparate, (GLenum modeRGB, GLenum modeAlpha), (modeRGB, modeAlpha))
FORWARD(void, glBlendFunc, (GLenum sfactor, GLenum dfactor), (sfactor, dfactor))
FORWARD(void, glBlendFuncSeparate,
        (GLenum sfactorRGB, GLenum dfactorRGB, GLenum sfactorAlpha, GLenum dfactorAlpha),
        (sfactorRGB, dfactorRGB, sfactorAlpha, dfactorAlpha))
FORWARD(void, glBlitFramebuffer,
        (GLint srcX0, GLint srcY0, GLint srcX1, GLint srcY1, GLint dstX0, GLint dstY0, GLint dstX1,
         GLint dstY1, GLbitfield mask, GLenum filter),
        (srcX0, srcY0, srcX1, srcY1, dstX0, dstY0, dstX1, dstY1, mask, filter))
FORWARD(void, glBufferData, (GLenum target, GLsizeiptr size, const void* data, GLenum usage),
        (target, size, data, usage))
FORWARD(void, glBufferSubData, (GLenum target, GLintptr offset, GLsizeiptr size, const void* data),
        (target, offset, size, data))
FORWARD(GLenum, glCheckFramebufferStatus, (GLenum target), (target))
FORWARD(void, glClear, (GLbitfield mask), (mask))
FORWARD(void, glClearBufferfi, (GLenum buffer, GLint drawbuffer, GLfloat depth, GLint stencil),
        (buffer, drawbuffer, depth, stencil))
FORWARD(void, glClearBufferfv, (GLenum buffer, GLint drawbuffer, const GLfloat* value),
        (buffer, drawbuffer, value))
FORWARD(void, glClearBufferiv, (GLenum buffer, GLint drawbuffer, const GLint* value),
        (buffer, drawbuffer, value))
FORWARD(void, glClearBufferuiv, (GLenum buffer, GLint drawbuffer, const GLuint* value),
        (buffer, drawbuffer, value))
FORWARD(void, glClearColor, (GLclampf red, GLclampf green, GLclampf blue, GLclampf alpha),
        (red, green, blue, alpha))
FORWARD(void, glClearDepthf, (GLfloat d), (d))
FORWARD(void, glClearStencil, (GLint s), (s))
FORWARD(GLenum, glClientWaitSync, (GLsync sync, GLbitfield flags, GLuint64 timeout), (sync, flags, timeout))
FORWARD(void, glColorMask, (GLboolean red, GLboolean green, GLboolean blue, GLboolean alpha),
        (red, green, blue, alpha))
FORWARD(void, glCompileShader, (GLuint shader), (shader))
FORWARD(void, glCompressedTexImage2D,
        (GLenum target, GLint level, GLenum internalformat, GLsizei width, GLsizei height, GLint border,
         GLsizei imageSize, const GLvoid* data),
        (target, level, internalformat, width, height, border, imageSize, data))
FORWARD(void, glCompressedTexImage3D,
        (GLenum target, GLint level, GLenum internalformat, GLsizei width, GLsizei height, GLsizei depth,
         GLint border, GLsizei imageSize, const GLvoid* data),
        (target, level, internalformat, width, height, depth, border, imageSize, data))
FORWARD(void, glCompressedTexSubImage2D,
        (GLenum target, GLint level, GLint xoffset, GLint yoffset, GLsizei width, GLsizei height,
         GLenum format, GLsizei imageSize, const GLvoid* data),
        (target, level, xoffset, yoffset, width, height, format, imageSize, data))
FORWARD(void, glCompressedTexSubImage3D,
        (GLenum target, GLint level, GLint xoffset, GLint yoffset, GLint zoffset, GLsizei width,
         GLsizei height, GLsizei depth, GLenum format, GLsizei imageSize, const GLvoid* data),
        (target, level, xoffset, yoffset, zoffset, width, height, depth, format, imageSize, data))
FORWARD(void, glCopyBufferSubData,
        (GLenum readTarget, GLenum writeTarget, GLintptr readOffset, GLintptr writeOffset, GLsizeiptr size),
        (readTarget, writeTarget, readOffset, writeOffset, size))
FORWARD(void, glCopyTexImage2D,
        (GLenum target, GLint level, GLenum internalformat, GLint x, GLint y, GLsizei width, GLsizei height,
         GLint border),
        (target, level, internalformat, x, y, width, height, border))
FORWARD(void, glCopyTexSubImage2D,
        (GLenum target, GLint level, GLint xoffset, GLint yoffset, GLint x, GLint y, GLsizei width,
         GLsizei height),
        (target, level, xoffset, yoffset, x, y, width, height))
FORWARD(void, glCopyTexSubImage3D,
        (GLenum target, GLint level, GLint xoffset, GLint yoffset, GLint zoffset, GLint x, GLint y,
         GLsizei width, GLsizei height),
        (target, level, xoffset, yoffset, zoffset, x, y, width, height))
FORWARD(GLuint, glCreateProgram, (), ())
FORWARD(GLuint, glCreateShader, (GLenum type), (type))
FORWARD(void, glCullFace, (GLenum mode), (mode))
FORWARD(void, glDeleteBuffers, (GLsizei n, const GLuint* buffers), (n, buffers))
FORWARD(void, glDeleteFramebuffers, (GLsizei n, const GLuint* framebuffers), (n, framebuffers))
FORWARD(void, glDeleteProgram, (GLuint program), (program))
FORWARD(void, glDeleteQueries, (GLsizei n, const GLuint* ids), (n, ids))
FORWARD(void, glDeleteRenderbuffers, (GLsizei n, const GLuint* renderbuffers), (n, renderbuffers))
FORWARD(void, glDeleteSamplers, (GLsizei count, const GLuint* samplers), (count, samplers))
FORWARD(void, glDeleteShader, (GLuint shader), (shader))
FORWARD(void, glDeleteSync, (GLsync sync), (sync))
FORWARD(void, glDeleteTextures, (GLsizei n, const GLuint* textures), (n, textures))
FORWARD(void, glDeleteTransformFeedbacks, (GLsizei n, const GLuint* ids), (n, ids))
FORWARD(void, glDeleteVertexArrays, (GLsizei n, const GLuint* arrays), (n, arrays))
FORWARD(void, glDepthFunc, (GLenum func), (func))
FORWARD(void, glDepthMask, (GLboolean flag), (flag))
FORWARD(void, glDepthRangef, (GLfloat n, GLfloat f), (n, f))
FORWARD(void, glDetachShader, (GLuint program, GLuint shader), (program, shader))
FORWARD(void, glDisable, (GLenum cap), (cap))
FORWARD(void, glDisableVertexAttribArray, (GLuint index), (index))
FORWARD(void, glDrawArrays, (GLenum mode, GLint first, GLsizei count), (mode, first, count))
FORWARD(void, glDrawArraysInstanced, (GLenum mode, GLint first, GLsizei count, GLsizei instancecount),
        (mode, first, count, instancecount))
FORWARD(void, glDrawBuffers, (GLsizei n, const GLenum* bufs), (n, bufs))
FORWARD(void, glDrawElements, (GLenum mode, GLsizei count, GLenum type, const GLvoid* indices),
        (mode, count, type, indices))
FORWARD(void, glDrawElementsInstanced,
        (GLenum mode, GLsizei count, GLenum type, const void* indices, GLsizei instancecount),
        (mode, count, type, indices, instancecount))
FORWARD(void, glDrawRangeElements,
        (GLenum mode, GLuint start, GLuint end, GLsizei count, GLenum type, const GLvoid* indices),
        (mode, start, end, count, type, indices))
FORWARD(void, glEnable, (GLenum cap), (cap))
FORWARD(void, glEnableVertexAttribArray, (GLuint index), (index))
FORWARD(void, glEndQuery, (GLenum target), (target))
FORWARD(void, glEndTransformFeedback, (), ())
FORWARD(GLsync, glFenceSync, (GLenum condition, GLbitfield flags), (condition, flags))
FORWARD(void, glFinish, (), ())
FORWARD(void, glFlush, (), ())
FORWARD(void, glFlushMappedBufferRange, (GLenum target, GLintptr offset, GLsizeiptr length),
        (target, offset, length))
FORWARD(void, glFramebufferRenderbuffer,
        (GLenum target, GLenum attachment, GLenum renderbuffertarget, GLuint renderbuffer),
        (target, attachment, renderbuffertarget, renderbuffer))
FORWARD(void, glFramebufferTexture2D,
        (GLenum target, GLenum attachment, GLenum textarget, GLuint texture, GLint level),
        (target, attachment, textarget, texture, level))
FORWARD(void, glFramebufferTextureLayer,
        (GLenum target, GLenum attachment, GLuint texture, GLint level, GLint layer),
        (target, attachment, texture, level, layer))
FORWARD(void, glFrontFace, (GLenum mode), (mode))
FORWARD(void, glGenBuffers, (GLsizei n, GLuint* buffers), (n, buffers))
FORWARD(void, glGenFramebuffers, (GLsizei n, GLuint* framebuffers), (n, framebuffers))
FORWARD(void, glGenQueries, (GLsizei n, GLuint* ids), (n, ids))
FORWARD(void, glGenRenderbuffers, (GLsizei n, GLuint* renderbuffers), (n, renderbuffers))
FORWARD(void, glGenSamplers, (GLsizei count, GLuint* samplers), (count, samplers))
FORWARD(void, glGenTextures, (GLsizei n, GLuint* textures), (n, textures))
FORWARD(void, glGenTransformFeedbacks, (GLsizei n, GLuint* ids), (n, ids))
FORWARD(void, glGenVertexArrays, (GLsizei n, GLuint* arrays), (n, arrays))
FORWARD(void, glGenerateMipmap, (GLenum target), (target))
FORWARD(void, glGetActiveAttrib,
        (GLuint program, GLuint index, GLsizei bufSize, GLsizei* length, GLint* size, GLenum* type,
         GLchar* name),
        (program, index, bufSize, length, size, type, name))
FORWARD(void, glGetActiveUniform,
        (GLuint program, GLuint index, GLsizei bufSize, GLsizei* length, GLint* size, GLenum* type,
         GLchar* name),
        (program, index, bufSize, length, size, type, name))
FORWARD(void, glGetActiveUniformBlockName,
        (GLuint program, GLuint uniformBlockIndex, GLsizei bufSize, GLsizei* length,
         GLchar* uniformBlockName),
        (program, uniformBlockIndex, bufSize, length, uniformBlockName))
FORWARD(void, glGetActiveUniformBlockiv,
        (GLuint program, GLuint uniformBlockIndex, GLenum pname, GLint* params),
        (program, uniformBlockIndex, pname, params))
FORWARD(void, glGetActiveUniformsiv,
        (GLuint program, GLsizei uniformCount, const GLuint* uniformIndices, GLenum pname, GLint* params),
        (program, uniformCount, uniformIndices, pname, params))
FORWARD(void, glGetAttachedShaders, (GLuint program, GLsizei maxCount, GLsizei* count, GLuint* shaders),
        (program, maxCount, count, shaders))
FORWARD(GLint, glGetAttribLocation, (GLuint program, const GLchar* name), (program, name))
FORWARD(void, glGetBooleanv, (GLenum pname, GLboolean* params), (pname, params))
FORWARD(void, glGetBufferParameteri64v, (GLenum target, GLenum pname, GLint64* params),
        (target, pname, params))
FORWARD(void, glGetBufferParameteriv, (GLenum target, GLenum pname, GLint* params), (target, pname, params))
FORWARD(void, glGetBufferPointerv, (GLenum target, GLenum pname, void** params), (target, pname, params))
FORWARD(GLenum, glGetError, (), ())
FORWARD(void, glGetFloatv, (GLenum pname, GLfloat* params), (pname, params))
FORWARD(GLint, glGetFragDataLocation, (GLuint program, const GLchar* name), (program, name))
FORWARD(void, glGetFramebufferAttachmentParameteriv,
        (GLenum target, GLenum attachment, GLenum pname, GLint* params), (target, attachment, pname, params))
FORWARD(void, glGetInteger64i_v, (GLenum target, GLuint index, GLint64* data), (target, index, data))
FORWARD(void, glGetInteger64v, (GLenum pname, GLint64* data), (pname, data))
FORWARD(void, glGetIntegeri_v, (GLenum target, GLuint index, GLint* data), (target, index, data))
FORWARD(void, glGetIntegerv, (GLenum pname, GLint* params), (pname, params))
FORWARD(void, glGetInternalformativ,
        (GLenum target, GLenum internalformat, GLenum pname, GLsizei count, GLint* params),
        (target, internalformat, pname, count, params))
FORWARD(void, glGetProgramBinary,
        (GLuint program, GLsizei bufSize, GLsizei* length, GLenum* binaryFormat, void* binary),
        (program, bufSize, length, binaryFormat, binary))
FORWARD(void, glGetProgramInfoLog, (GLuint program, GLsizei bufSize, GLsizei* length, GLchar* infoLog),
        (program, bufSize, length, infoLog))
FORWARD(void, glGetProgramiv, (GLuint program, GLenum pname, GLint* params), (program, pname, params))
FORWARD(void, glGetQueryObjectuiv, (GLuint id, GLenum pname, GLuint* params), (id, pname, params))
FORWARD(void, glGetQueryiv, (GLenum target, GLenum pname, GLint* params), (target, pname, params))
FORWARD(void, glGetRenderbufferParameteriv, (GLenum target, GLenum pname, GLint* params),
        (target, pname, params))
FORWARD(void, glGetSamplerParameterfv, (GLuint sampler, GLenum pname, GLfloat* params),
        (sampler, pname, params))
FORWARD(void, glGetSamplerParameteriv, (GLuint sampler, GLenum pname, GLint* params),
        (sampler, pname, params))
FORWARD(void, glGetShaderInfoLog, (GLuint shader, GLsizei bufSize, GLsizei* length, GLchar* infoLog),
        (shader, bufSize, length, infoLog))
FORWARD(void, glGetShaderPrecisionFormat,
        (GLenum shadertype, GLenum precisiontype, GLint* range, GLint* precision),
        (shadertype, precisiontype, range, precision))
FORWARD(void, glGetShaderSource, (GLuint shader, GLsizei bufSize, GLsizei* length, GLchar* source),
        (shader, bufSize, length, source))
FORWARD(void, glGetShaderiv, (GLuint shader, GLenum pname, GLint* params), (shader, pname, params))
FORWARD(const GLubyte*, glGetString, (GLenum name), (name))
FORWARD(const GLubyte*, glGetStringi, (GLenum name, GLuint index), (name, index))
FORWARD(void, glGetSynciv, (GLsync sync, GLenum pname, GLsizei count, GLsizei* length, GLint* values),
        (sync, pname, count, length, values))
FORWARD(void, glGetTexParameterfv, (GLenum target, GLenum pname, GLfloat* params), (target, pname, params))
FORWARD(void, glGetTexParameteriv, (GLenum target, GLenum pname, GLint* params), (target, pname, params))
FORWARD(void, glGetTransformFeedbackVarying,
        (GLuint program, GLuint index, GLsizei bufSize, GLsizei* length, GLsizei* size, GLenum* type,
         GLchar* name),
        (program, index, bufSize, length, size, type, name))
FORWARD(GLuint, glGetUniformBlockIndex, (GLuint program, const GLchar* uniformBlockName),
        (program, uniformBlockName))
FORWARD(void, glGetUniformIndices,
        (GLuint program, GLsizei uniformCount, const GLchar* const* uniformNames, GLuint* uniformIndices),
        (program, uniformCount, uniformNames, uniformIndices))
FORWARD(GLint, glGetUniformLocation, (GLuint program, const GLchar* name), (program, name))
FORWARD(void, glGetUniformfv, (GLuint program, GLint location, GLfloat* params), (program, location, params))
FORWARD(void, glGetUniformiv, (GLuint program, GLint location, GLint* params), (program, location, params))
FORWARD(void, glGetUniformuiv, (GLuint program, GLint location, GLuint* params), (program, location, params))
FORWARD(void, glGetVertexAttribIiv, (GLuint index, GLenum pname, GLint* params), (index, pname, params))
FORWARD(void, glGetVertexAttribIuiv, (GLuint index, GLenum pname, GLuint* params), (index, pname, params))
FORWARD(void, glGetVertexAttribPointerv, (GLuint index, GLenum pname, void** pointer),
        (index, pname, pointer))
FORWARD(void, glGetVertexAttribfv, (GLuint index, GLenum pname, GLfloat* params), (index, pname, params))
FORWARD(void, glGetVertexAttribiv, (GLuint index, GLenum pname, GLint* params), (index, pname, params))
FORWARD(void, glHint, (GLenum target, GLenum mode), (target, mode))
FORWARD(void, glInvalidateFramebuffer, (GLenum target, GLsizei numAttachments, const GLenum* attachments),
        (target, numAttachments, attachments))
FORWARD(void, glInvalidateSubFramebuffer,
        (GLenum target, GLsizei numAttachments, const GLenum* attachments, GLint x, GLint y, GLsizei width,
         GLsizei height),
        (target, numAttachments, attachments, x, y, width, height))
FORWARD(GLboolean, glIsBuffer, (GLuint buffer), (buffer))
FORWARD(GLboolean, glIsEnabled, (GLenum cap), (cap))
FORWARD(GLboolean, glIsFramebuffer, (GLuint framebuffer), (framebuffer))
FORWARD(GLboolean, glIsProgram, (GLuint program), (program))
FORWARD(GLboolean, glIsQuery, (GLuint id), (id))
FORWARD(GLboolean, glIsRenderbuffer, (GLuint renderbuffer), (renderbuffer))
FORWARD(GLboolean, glIsSampler, (GLuint sampler), (sampler))
FORWARD(GLboolean, glIsShader, (GLuint shader), (shader))
FORWARD(GLboolean, glIsSync, (GLsync sync), (sync))
FORWARD(GLboolean, glIsTexture, (GLuint texture), (texture))
FORWARD(GLboolean, glIsTransformFeedback, (GLuint id), (id))
FORWARD(GLboolean, glIsVertexArray, (GLuint array), (array))
FORWARD(void, glLineWidth, (GLfloat width), (width))
FORWARD(void, glLinkProgram, (GLuint program), (program))
FORWARD(void*, glMapBufferRange, (GLenum target, GLintptr offset, GLsizeiptr length, GLbitfield access),
        (target, offset, length, access))
FORWARD(void, glPauseTransformFeedback, (), ())
FORWARD(void, glPixelStorei, (GLenum pname, GLint param), (pname, param))
FORWARD(void, glPolygonOffset, (GLfloat factor, GLfloat units), (factor, units))
FORWARD(void, glProgramBinary, (GLuint program, GLenum binaryFormat, const void* binary, GLsizei length),
        (program, binaryFormat, binary, length))
FORWARD(void, glProgramParameteri, (GLuint program, GLenum pname, GLint value), (program, pname, value))
FORWARD(void, glReadBuffer, (GLenum mode), (mode))
FORWARD(void, glReadPixels,
        (GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type, GLvoid* pixels),
        (x, y, width, height, format, type, pixels))
FORWARD(void, glReleaseShaderCompiler, (), ())
FORWARD(void, glRenderbufferStorage, (GLenum target, GLenum internalformat, GLsizei width, GLsizei height),
        (target, internalformat, width, height))
FORWARD(void, glRenderbufferStorageMultisample,
        (GLenum target, GLsizei samples, GLenum internalformat, GLsizei width, GLsizei height),
        (target, samples, internalformat, width, height))
FORWARD(void, glResumeTransformFeedback, (), ())
FORWARD(void, glSampleCoverage, (GLclampf value, GLboolean invert), (value, invert))
FORWARD(void, glSamplerParameterf, (GLuint sampler, GLenum pname, GLfloat param), (sampler, pname, param))
FORWARD(void, glSamplerParameterfv, (GLuint sampler, GLenum pname, const GLfloat* param),
        (sampler, pname, param))
FORWARD(void, glSamplerParameteri, (GLuint sampler, GLenum pname, GLint param), (sampler, pname, param))
FORWARD(void, glSamplerParameteriv, (GLuint sampler, GLenum pname, const GLint* param),
        (sampler, pname, param))
FORWARD(void, glScissor, (GLint x, GLint y, GLsizei width, GLsizei height), (x, y, width, height))
FORWARD(void, glShaderBinary,
        (GLsizei count, const GLuint* shaders, GLenum binaryFormat, const void* binary, GLsizei length),
        (count, shaders, binaryFormat, binary, length))
FORWARD(void, glShaderSource,
        (GLuint shader, GLsizei count, const GLchar* const* string, const GLint* length),
        (shader, count, string, length))
FORWARD(void, glStencilFunc, (GLenum func, GLint ref, GLuint mask), (func, ref, mask))
FORWARD(void, glStencilFuncSeparate, (GLenum face, GLenum func, GLint ref, GLuint mask),
        (face, func, ref, mask))
FORWARD(void, glStencilMask, (GLuint mask), (mask))
FORWARD(void, glStencilMaskSeparate, (GLenum face, GLuint mask), (face, mask))
FORWARD(void, glStencilOp, (GLenum fail, GLenum zfail, GLenum zpass), (fail, zfail, zpass))
FORWARD(void, glStencilOpSeparate, (GLenum face, GLenum sfail, GLenum dpfail, GLenum dppass),
        (face, sfail, dpfail, dppass))
FORWARD(void, glTexImage2D,
        (GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height, GLint border,
         GLenum format, GLenum type, const GLvoid* pixels),
        (target, level, internalFormat, width, height, border, format, type, pixels))
FORWARD(void, glTexImage3D,
        (GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height, GLsizei depth,
         GLint border, GLenum format, GLenum type, const GLvoid* pixels),
        (target, level, internalFormat, width, height, depth, border, format, type, pixels))
FORWARD(void, glTexParameterf, (GLenum target, GLenum pname, GLfloat param), (target, pname, param))
FORWARD(void, glTexParameterfv, (GLenum target, GLenum pname, const GLfloat* params), (target, pname, params))
FORWARD(void, glTexParameteri, (GLenum target, GLenum pname, GLint param), (target, pname, param))
FORWARD(void, glTexParameteriv, (GLenum target, GLenum pname, const GLint* params), (target, pname, params))
FORWARD(void, glTexStorage2D,
        (GLenum target, GLsizei levels, GLenum internalformat, GLsizei width, GLsizei height),
        (target, levels, internalformat, width, height))
FORWARD(void, glTexStorage3D,
        (GLenum target, GLsizei levels, GLenum internalformat, GLsizei width, GLsizei height, GLsizei depth),
        (target, levels, internalformat, width, height, depth))
FORWARD(void, glTexSubImage2D,
        (GLenum target, GLint level, GLint xoffset, GLint yoffset, GLsizei width, GLsizei height,
         GLenum format, GLenum type, const GLvoid* pixels),
        (target, level, xoffset, yoffset, width, height, format, type, pixels))
FORWARD(void, glTexSubImage3D,
        (GLenum target, GLint level, GLint xoffset, GLint yoffset, GLint zoffset, GLsizei width,
         GLsizei height, GLsizei depth, GLenum format, GLenum type, const GLvoid* pixels),
        (target, level, xoffset, yoffset, zoffset, width, height, depth, format, type, pixels))
FORWARD(void, glTransformFeedbackVaryings,
        (GLuint program, GLsizei count, const GLchar* const* varyings, GLenum bufferMode),
        (program, count, varyings, bufferMode))
FORWARD(void, glUniform1f, (GLint location, GLfloat v0), (location, v0))
FORWARD(void, glUniform1fv, (GLint location, GLsizei count, const GLfloat* value), (location, count, value))
FORWARD(void, glUniform1i, (GLint location, GLint v0), (location, v0))
FORWARD(void, glUniform1iv, (GLint location, GLsizei count, const GLint* value), (location, count, value))
FORWARD(void, glUniform1ui, (GLint location, GLuint v0), (location, v0))
FORWARD(void, glUniform1uiv, (GLint location, GLsizei count, const GLuint* value), (location, count, value))
FORWARD(void, glUniform2f, (GLint location, GLfloat v0, GLfloat v1), (location, v0, v1))
FORWARD(void, glUniform2fv, (GLint location, GLsizei count, const GLfloat* value), (location, count, value))
FORWARD(void, glUniform2i, (GLint location, GLint v0, GLint v1), (location, v0, v1))
FORWARD(void, glUniform2iv, (GLint location, GLsizei count, const GLint* value), (location, count, value))
FORWARD(void, glUniform2ui, (GLint location, GLuint v0, GLuint v1), (location, v0, v1))
FORWARD(void, glUniform2uiv, (GLint location, GLsizei count, const GLuint* value), (location, count, value))
FORWARD(void, glUniform3f, (GLint location, GLfloat v0, GLfloat v1, GLfloat v2), (location, v0, v1, v2))
FORWARD(void, glUniform3fv, (GLint location, GLsizei count, const GLfloat* value), (location, count, value))
FORWARD(void, glUniform3i, (GLint location, GLint v0, GLint v1, GLint v2), (location, v0, v1, v2))
FORWARD(void, glUniform3iv, (GLint location, GLsizei count, const GLint* value), (location, count, value))
FORWARD(void, glUniform3ui, (GLint location, GLuint v0, GLuint v1, GLuint v2), (location, v0, v1, v2))
FORWARD(void, glUniform3uiv, (GLint location, GLsizei count, const GLuint* value), (location, count, value))
FORWARD(void, glUniform4f, (GLint location, GLfloat v0, GLfloat v1, GLfloat v2, GLfloat v3),
        (location, v0, v1, v2, v3))
FORWARD(void, glUniform4fv, (GLint location, GLsizei count, const GLfloat* value), (location, count, value))
FORWARD(void, glUniform4i, (GLint location, GLint v0, GLint v1, GLint v2, GLint v3),
        (location, v0, v1, v2, v3))
FORWARD(void, glUniform4iv, (GLint location, GLsizei count, const GLint* value), (location, count, value))
FORWARD(void, glUniform4ui, (GLint location, GLuint v0, GLuint v1, GLuint v2, GLuint v3),
        (location, v0, v1, v2, v3))
FORWARD(void, glUniform4uiv, (GLint location, GLsizei count, const GLuint* value), (location, count, value))
FORWARD(void, glUniformBlockBinding, (GLuint program, GLuint uniformBlockIndex, GLuint uniformBlockBinding),
        (program, uniformBlockIndex, uniformBlockBinding))
FORWARD(void, glUniformMatrix2fv, (GLint location, GLsizei count, GLboolean transpose, const GLfloat* value),
        (location, count, transpose, value))
FORWARD(void, glUniformMatrix2x3fv,
        (GLint location, GLsizei count, GLboolean transpose, const GLfloat* value),
        (location, count, transpose, value))
FORWARD(void, glUniformMatrix2x4fv,
        (GLint location, GLsizei count, GLboolean transpose, const GLfloat* value),
        (location, count, transpose, value))
FORWARD(void, glUniformMatrix3fv, (GLint location, GLsizei count, GLboolean transpose, const GLfloat* value),
        (location, count, transpose, value))
FORWARD(void, glUniformMatrix3x2fv,
        (GLint location, GLsizei count, GLboolean transpose, const GLfloat* value),
        (location, count, transpose, value))
FORWARD(void, glUniformMatrix3x4fv,
        (GLint location, GLsizei count, GLboolean transpose, const GLfloat* value),
        (location, count, transpose, value))
FORWARD(void, glUniformMatrix4fv, (GLint location, GLsizei count, GLboolean transpose, const GLfloat* value),
        (location, count, transpose, value))
FORWARD(void, glUniformMatrix4x2fv,
        (GLint location, GLsizei count, GLboolean transpose, const GLfloat* value),
        (location, count, transpose, value))
FORWARD(void, glUniformMatrix4x3fv,
        (GLint location, GLsizei count, GLboolean transpose, const GLfloat* value),
        (location, count, transpose, value))
FORWARD(GLboolean, glUnmapBuffer, (GLenum target), (target))
FORWARD(void, glUseProgram, (GLuint program), (program))
FORWARD(void, glValidateProgram, (GLuint program), (program))
FORWARD(void, glVertexAttrib1f, (GLuint index, GLfloat x), (index, x))
FORWARD(void, glVertexAttrib1fv, (GLuint index, const GLfloat* v), (index, v))
FORWARD(void, glVertexAttrib2f, (GLuint index, GLfloat x, GLfloat y), (index, x, y))
FORWARD(void, glVertexAttrib2fv, (GLuint index, const GLfloat* v), (index, v))
FORWARD(void, glVertexAttrib3f, (GLuint index, GLfloat x, GLfloat y, GLfloat z), (index, x, y, z))
FORWARD(void, glVertexAttrib3fv, (GLuint index, const GLfloat* v), (index, v))
FORWARD(void, glVertexAttrib4f, (GLuint index, GLfloat x, GLfloat y, GLfloat z, GLfloat w),
        (index, x, y, z, w))
FORWARD(void, glVertexAttrib4fv, (GLuint index, const GLfloat* v), (index, v))
FORWARD(void, glVertexAttribDivisor, (GLuint index, GLuint divisor), (index, divisor))
FORWARD(void, glVertexAttribI4i, (GLuint index, GLint x, GLint y, GLint z, GLint w), (index, x, y, z, w))
FORWARD(void, glVertexAttribI4iv, (GLuint index, const GLint* v), (index, v))
FORWARD(void, glVertexAttribI4ui, (GLuint index, GLuint x, GLuint y, GLuint z, GLuint w), (index, x, y, z, w))
FORWARD(void, glVertexAttribI4uiv, (GLuint index, const GLuint* v), (index, v))
FORWARD(void, glVertexAttribIPointer,
        (GLuint index, GLint size, GLenum type, GLsizei stride, const void* pointer),
        (index, size, type, stride, pointer))
FORWARD(void, glVertexAttribPointer,
        (GLuint index, GLint size, GLenum type, GLboolean normalized, GLsizei stride, const void* pointer),
        (index, size, type, normalized, stride, pointer))
FORWARD(void, glViewport, (GLint x, GLint y, GLsizei width, GLsizei height), (x, y, width, height))
FORWARD(void, glWaitSync, (GLsync sync, GLbitfield flags, GLuint64 timeout), (sync, flags, timeout))

#endif
