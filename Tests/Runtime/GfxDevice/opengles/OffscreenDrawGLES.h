// A square colour target of a test's own, bound for drawing, and a program to
// draw into it with; the pixels read back are also written as PNG.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Tests/Runtime/GfxDevice/opengles/ReadbackPng.h"

class OffscreenDrawGLES
{
public:
    OffscreenDrawGLES(GLDispatchGLES& api, int size) : m_Api(api), m_Size(size)
    {
        const GLEntryPoints& gl = m_Api.gl;
        gl.glGenTextures(1, &m_Color);
        gl.glBindTexture(GL_TEXTURE_2D, m_Color);
        gl.glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, m_Size, m_Size);
        gl.glGenFramebuffers(1, &m_Framebuffer);
        m_Api.BindFramebuffer(kGLDrawFramebuffer, m_Framebuffer);
        gl.glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_Color, 0);
    }
    ~OffscreenDrawGLES()
    {
        m_Api.BindFramebuffer(kGLDrawFramebuffer, m_Api.GetDefaultFramebuffer());
        m_Api.BindFramebuffer(kGLReadFramebuffer, m_Api.GetDefaultFramebuffer());
        m_Api.gl.glDeleteFramebuffers(1, &m_Framebuffer);
        m_Api.gl.glDeleteTextures(1, &m_Color);
        m_Api.DeleteProgram(m_Program);
        m_Api.DeleteShader(m_Vertex);
        m_Api.DeleteShader(m_Fragment);
    }
    OffscreenDrawGLES(const OffscreenDrawGLES&) = delete;
    OffscreenDrawGLES& operator=(const OffscreenDrawGLES&) = delete;

    // The linked program, or 0 when a shader or the link failed.
    uint32_t BuildProgram(const char* vertexSource, const char* fragmentSource)
    {
        m_Vertex = m_Api.CompileShader(kGLShaderVertex, vertexSource);
        m_Fragment = m_Api.CompileShader(kGLShaderFragment, fragmentSource);
        if (!m_Api.CheckShader(m_Vertex) || !m_Api.CheckShader(m_Fragment))
            return 0;
        m_Program = m_Api.CreateProgram(m_Vertex, 0, 0, 0, m_Fragment);
        m_Api.LinkProgram(m_Program);
        return m_Api.CheckProgram(m_Program) ? m_Program : 0;
    }
    // Viewport over the whole target.
    void SetViewport() const { m_Api.gl.glViewport(0, 0, m_Size, m_Size); }

    // RGBA8 pixels, bottom row first, also written to the temporary folder as `pngName`.
    std::vector<uint8_t> ReadBack(const std::string& pngName)
    {
        std::vector<uint8_t> pixels(static_cast<size_t>(m_Size * m_Size * 4));
        m_Api.BindFramebuffer(kGLReadFramebuffer, m_Framebuffer);
        m_Api.gl.glReadPixels(0, 0, m_Size, m_Size, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        WriteBottomUpRGBA8Png((std::filesystem::temp_directory_path() / pngName).string(), m_Size, m_Size, pixels.data());
        return pixels;
    }

private:
    GLDispatchGLES& m_Api;
    int m_Size;
    GLuint m_Color = 0;
    GLuint m_Framebuffer = 0;
    uint32_t m_Vertex = 0;
    uint32_t m_Fragment = 0;
    uint32_t m_Program = 0;
};
