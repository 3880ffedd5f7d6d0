// Texture tests on Mesa: a device whose capabilities are restored after each
// test, and reading a texture level back through a framebuffer of its own.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/opengles/TextureGLES.h"
#include "Tests/Runtime/GfxDevice/opengles/GLESTestContext.h"

using PFNFramebufferTextureLayer = void (*)(GLenum, GLenum, GLuint, GLint, GLint);

// RGBA bytes of one level of a 2D texture or cube face (`target`), or of one
// layer of a 3D texture when layer is 0 or more, bottom row first.
inline std::vector<uint8_t> ReadTextureLevel(GLDispatchGLES& api, uint32_t texture, int width, int height,
                                             GLenum target, int level, int layer = -1)
{
    const GLEntryPoints& gl = api.gl;
    GLuint framebuffer = 0;
    gl.glGenFramebuffers(1, &framebuffer);
    gl.glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    if (layer < 0)
    {
        gl.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, target, texture, level);
    }
    else
    {
        // The dispatch table loads no layer attachment: no device path needs one.
        const auto attachLayer =
            reinterpret_cast<PFNFramebufferTextureLayer>(LoadGLFunction("glFramebufferTextureLayer"));
        attachLayer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, texture, level, layer);
    }
    EXPECT_EQ(static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE), gl.glCheckFramebufferStatus(GL_FRAMEBUFFER));
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4, 0xCD);
    gl.glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // The dispatch object's cache still names its own bindings: put them back.
    gl.glBindFramebuffer(GL_DRAW_FRAMEBUFFER, api.GetFramebufferBinding(0));
    gl.glBindFramebuffer(GL_READ_FRAMEBUFFER, api.GetFramebufferBinding(1));
    gl.glDeleteFramebuffers(1, &framebuffer);
    return pixels;
}

template <GLESLevel Level>
class TextureGLESTestAt : public GLESDeviceTest<Level>
{
protected:
    using GLESDeviceTest<Level>::m_Api;
    using GLESDeviceTest<Level>::m_Device;

    void SetUp() override
    {
        GLESDeviceTest<Level>::SetUp();
        m_SavedCaps = GetDeviceCaps();
    }
    void TearDown() override
    {
        GetDeviceCaps() = m_SavedCaps;
        GLESDeviceTest<Level>::TearDown();
    }

    uint32_t GLNameOf(TextureID texture) const
    {
        const TextureGLES* record = FindTextureGLES(texture);
        return record != nullptr ? record->glName : 0;
    }

    // RGBA bytes of one level of a 2D texture or cube face, bottom row first.
    std::vector<uint8_t> ReadTexture(uint32_t texture, int width, int height, GLenum target = GL_TEXTURE_2D,
                                     int level = 0)
    {
        return ReadTextureLevel(*m_Api, texture, width, height, target, level);
    }

    DeviceCaps m_SavedCaps;
};

using TextureGLESTest = TextureGLESTestAt<kGLESLevel30>;
