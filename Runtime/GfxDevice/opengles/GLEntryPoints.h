// The GL entry points the OpenGL ES device calls, one slot each, grouped by
// the level or extension that provides them. Slots are filled by name from
// the running process; a slot the process does not provide stays null.
#pragma once

// Builds the table of OpenGL ES function pointers from lists of names. Each list macro applies X
// to its names, and GLEntryPoints runs the lists with a macro that turns a name into a null
// pointer member of the matching type. Once the slots are filled, device code calls through the
// members, as in gl.glClear(mask), so code that may run where a function is absent has to test the
// slot or a capability first. The define must stand before the includes: gl2ext.h declares the
// extension functions when it is set, and the member types come from those declarations.
#define GL_GLEXT_PROTOTYPES 1
#include <GLES3/gl32.h>
#include <GLES2/gl2ext.h>

// OpenGL ES 2.0: every level needs these.
#define GLES_ENTRY_POINTS_20(X)                                                                                    \
    X(glActiveTexture) X(glAttachShader) X(glBindAttribLocation) X(glBindBuffer) X(glBindFramebuffer)              \
    X(glBindRenderbuffer) X(glBindTexture) X(glBlendEquation) X(glBlendEquationSeparate) X(glBlendFuncSeparate)    \
    X(glBufferData) X(glBufferSubData) X(glCheckFramebufferStatus) X(glClear) X(glClearColor) X(glClearDepthf)     \
    X(glClearStencil) X(glColorMask) X(glCompileShader) X(glCompressedTexImage2D) X(glCompressedTexSubImage2D)     \
    X(glCopyTexImage2D) X(glCopyTexSubImage2D) X(glCreateProgram) X(glCreateShader) X(glCullFace)                  \
    X(glDeleteBuffers) X(glDeleteFramebuffers) X(glDeleteProgram) X(glDeleteRenderbuffers) X(glDeleteShader)       \
    X(glDeleteTextures) X(glDepthFunc) X(glDepthMask) X(glDisable) X(glDisableVertexAttribArray) X(glDrawArrays)   \
    X(glDrawElements) X(glIsEnabled) X(glEnable) X(glEnableVertexAttribArray) X(glFinish) X(glFlush)               \
    X(glFramebufferRenderbuffer) X(glFramebufferTexture2D) X(glFrontFace) X(glGenBuffers) X(glGenerateMipmap)      \
    X(glGenFramebuffers) X(glGenRenderbuffers) X(glGenTextures) X(glGetActiveAttrib) X(glGetActiveUniform)         \
    X(glGetAttribLocation) X(glGetError) X(glGetFramebufferAttachmentParameteriv) X(glGetIntegerv)                 \
    X(glGetProgramiv) X(glGetProgramInfoLog) X(glValidateProgram) X(glGetShaderiv) X(glGetShaderSource)            \
    X(glGetShaderInfoLog) X(glGetString) X(glGetTexParameteriv) X(glGetUniformiv) X(glGetUniformLocation)          \
    X(glGetVertexAttribfv) X(glGetVertexAttribiv) X(glGetVertexAttribPointerv) X(glLinkProgram) X(glPixelStorei)   \
    X(glPolygonOffset) X(glReadPixels) X(glRenderbufferStorage) X(glScissor) X(glShaderSource) X(glStencilFunc)    \
    X(glStencilFuncSeparate) X(glStencilMask) X(glStencilOp) X(glStencilOpSeparate) X(glTexImage2D)                \
    X(glTexParameteri) X(glTexSubImage2D) X(glUniform1fv) X(glUniform1i) X(glUniform1iv) X(glUniform2fv)           \
    X(glUniform2iv) X(glUniform3fv) X(glUniform3iv) X(glUniform4fv) X(glUniform4iv) X(glUniformMatrix3fv)          \
    X(glUniformMatrix4fv) X(glUseProgram) X(glVertexAttrib4f) X(glVertexAttribPointer) X(glViewport)

// OpenGL ES 3.0 (levels 2 and above). glInvalidateFramebuffer shares its slot
// with glDiscardFramebufferEXT on level 1.
#define GLES_ENTRY_POINTS_30(X)                                                                                    \
    X(glGenQueries) X(glDeleteQueries) X(glBeginQuery) X(glEndQuery) X(glGetQueryObjectuiv) X(glBindVertexArray)   \
    X(glDeleteVertexArrays) X(glGenVertexArrays) X(glBeginTransformFeedback) X(glEndTransformFeedback)             \
    X(glTransformFeedbackVaryings) X(glBindTransformFeedback) X(glDeleteTransformFeedbacks)                        \
    X(glGenTransformFeedbacks) X(glTexImage3D) X(glTexSubImage3D) X(glTexStorage2D) X(glTexStorage3D)              \
    X(glBlitFramebuffer) X(glRenderbufferStorageMultisample) X(glGetStringi) X(glGetIntegeri_v)                    \
    X(glMapBufferRange) X(glUnmapBuffer) X(glFlushMappedBufferRange) X(glInvalidateFramebuffer)                    \
    X(glDrawArraysInstanced) X(glDrawElementsInstanced) X(glCopyBufferSubData) X(glDrawBuffers) X(glReadBuffer)    \
    X(glBindBufferBase) X(glGetActiveUniformsiv) X(glGetUniformBlockIndex) X(glGetActiveUniformBlockiv)            \
    X(glGetActiveUniformBlockName) X(glUniformBlockBinding) X(glVertexAttribIPointer) X(glGetProgramBinary)        \
    X(glProgramBinary) X(glGenSamplers) X(glDeleteSamplers) X(glBindSampler) X(glSamplerParameteri)                \
    X(glGetInternalformativ) X(glUniform1uiv) X(glUniform2uiv) X(glUniform3uiv) X(glUniform4uiv)

// OpenGL ES 3.1 (levels 3 and above).
#define GLES_ENTRY_POINTS_31(X)                                                                                    \
    X(glProgramUniform1fv) X(glProgramUniform1iv) X(glProgramUniform2fv) X(glProgramUniform2iv)                    \
    X(glProgramUniform3fv) X(glProgramUniform3iv) X(glProgramUniform4fv) X(glProgramUniform4iv)                    \
    X(glProgramUniformMatrix2fv) X(glProgramUniformMatrix3fv) X(glProgramUniformMatrix4fv)                         \
    X(glProgramUniformMatrix2x3fv) X(glProgramUniformMatrix3x2fv) X(glProgramUniformMatrix2x4fv)                   \
    X(glProgramUniformMatrix4x2fv) X(glProgramUniformMatrix3x4fv) X(glProgramUniformMatrix4x3fv)                   \
    X(glProgramUniform1uiv) X(glProgramUniform2uiv) X(glProgramUniform3uiv) X(glProgramUniform4uiv)                \
    X(glBindImageTexture) X(glDispatchCompute) X(glGetProgramInterfaceiv) X(glGetProgramResourceName)              \
    X(glGetProgramResourceiv) X(glDrawArraysIndirect) X(glMemoryBarrier)

// Levels 4 and above.
#define GLES_ENTRY_POINTS_31EXT(X) X(glTexStorage2DMultisample)

// Loaded only with their extension, or as fill-ins for empty slots.
#define GLES_ENTRY_POINTS_EXTENSIONS(X)                                                                            \
    X(glFramebufferTexture2DMultisampleEXT) X(glResolveMultisampleFramebufferAPPLE) X(glAlphaFuncQCOM)             \
    X(glDebugMessageControlKHR) X(glDebugMessageCallbackKHR) X(glDebugMessageInsertKHR) X(glObjectLabelKHR)        \
    X(glGetObjectLabelKHR) X(glPushDebugGroupKHR) X(glPopDebugGroupKHR) X(glPushGroupMarkerEXT)                    \
    X(glPopGroupMarkerEXT) X(glLabelObjectEXT) X(glGetObjectLabelEXT) X(glDrawElementsInstancedBaseVertexEXT)      \
    X(glQueryCounterEXT) X(glGetQueryObjectui64vEXT) X(glBlendBarrierKHR) X(glMapBufferOES)                        \
    X(glDrawBuffersNV) X(glReadBufferNV) X(glBlitFramebufferNV) X(glPatchParameteri)

// A plain set of pointers with no behaviour of its own, so a copy calls the same functions as the
// original. To add an entry point, put its name in the list of the level that brings it in, and
// the member appears here. A name put in two lists would declare the same member twice and fail to
// compile, which is why a function shared by several levels is listed once.
struct GLEntryPoints
{
// The type is read from the header's own declaration, so a call through the slot is checked
// against the real signature and calling convention. The :: is needed because the member has the
// same name as the global function and would otherwise hide it. decltype does not evaluate its
// operand, so naming the function here creates no link dependency on it; a library without the
// symbol still links.
#define GLES_DECLARE_ENTRY_POINT(name) decltype(&::name) name = nullptr;
    // For glClear this expands to decltype(&::glClear) glClear = nullptr; and the other names
    // follow the same pattern. The initializer is what makes a test against nullptr meaningful
    // before and after loading.
    GLES_ENTRY_POINTS_20(GLES_DECLARE_ENTRY_POINT)
    GLES_ENTRY_POINTS_30(GLES_DECLARE_ENTRY_POINT)
    GLES_ENTRY_POINTS_31(GLES_DECLARE_ENTRY_POINT)
    GLES_ENTRY_POINTS_31EXT(GLES_DECLARE_ENTRY_POINT)
    GLES_ENTRY_POINTS_EXTENSIONS(GLES_DECLARE_ENTRY_POINT)
#undef GLES_DECLARE_ENTRY_POINT
};

// The process's own symbol scope, opened once; null when the name is absent.
void* LoadGLFunction(const char* name);

// Tests put a resolver in front of the process's symbols (null restores it),
// to see a driver that lacks an entry point or to wrap one in a recorder.
using GLFunctionResolver = void* (*)(const char* name);
// The resolver is a bare function pointer, so a lambda passed here cannot capture and a recorder
// has to keep its state in globals or statics. Install it before filling the table under test: a
// call through a slot goes straight to the stored pointer and looks nothing up again. What the
// resolver returns is used as the named function, so a wrapper must have exactly that function's
// signature and calling convention, and returning null stands for a missing entry point.
void SetGLFunctionResolverForTests(GLFunctionResolver resolver);
