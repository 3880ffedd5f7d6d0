// Texture storage and sub-image uploads through the dispatch object on Mesa:
// 2D, cube and 3D storage without GL errors, the active unit's binding kept,
// and uploaded texels read back.
#include <gtest/gtest.h>

#include <vector>

#include "Tests/Runtime/GfxDevice/opengles/GLESTestContext.h"
#include "Tests/Runtime/GfxDevice/opengles/Recording/GLCallRecorder.h"

namespace
{
constexpr int kRGBA32 = 4;
constexpr int kLinear = 0;

using GLTextureStorageTest = GLESDeviceTest<kGLESLevel30>;
}  // namespace

TEST_F(GLTextureStorageTest, EachTargetGetsStorageOfItsOwnKind)
{
    struct Case
    {
        int target;
        const char* storageCall;
        GLenum glTarget;
    };
    // The 2D and cube cases share glTexStorage2D, so the call name alone can't tell them apart;
    // glTarget does.
    const Case cases[] = {{kGLTextureTarget2D, "glTexStorage2D", GL_TEXTURE_2D},
                          {kGLTextureTargetCube, "glTexStorage2D", GL_TEXTURE_CUBE_MAP},
                          {kGLTextureTarget3D, "glTexStorage3D", GL_TEXTURE_3D}};
    // Unit 3 starts with texture name 0 bound. The loop later reads the cached name of that same
    // unit, so a creation that left its own texture bound there would show up as a non-zero name.
    m_Api->BindTextureOnUnit(3, 0, kGLTextureTarget2D);
    for (const Case& c : cases)
    {
        GLCallRecorder recorder(*m_Api);
        // Three mip levels fit an 8x8 base (8, 4, 2), and the equal width and height also satisfy
        // the cube target.
        uint32_t texture = m_Api->CreateTextureWithStorage(c.target, 3, kRGBA32, kLinear, 1, 8, 8, 4, false);
        // This has to be fatal, because the prefix check below indexes the first recorded call.
        ASSERT_EQ(1, recorder.CountOf(c.storageCall)) << c.target << "\n" << recorder.Text();
        const std::string prefix = std::string(c.storageCall) + "(" + std::to_string(c.glTarget) + ", 3, ";
        // A find result of 0 means the text starts with the prefix, which pins the target and the
        // level count but leaves the format and sizes open.
        EXPECT_EQ(0u, recorder.CallsTo(c.storageCall)[0].find(prefix)) << recorder.Text();
        EXPECT_EQ(static_cast<GLenum>(GL_NO_ERROR), m_Api->gl.glGetError()) << c.target;
        EXPECT_EQ(0u, m_Api->GetStateCache().textureName[3]) << c.target;
        m_Api->DeleteTexture(texture);
    }
}

TEST_F(GLTextureStorageTest, UploadedTexelsReadBack)
{
    uint32_t texture = m_Api->CreateTextureWithStorage(kGLTextureTarget2D, 1, kRGBA32, kLinear, 1, 4, 4, 1, false);
    m_Api->BindTextureOnUnit(0, texture, kGLTextureTarget2D);
    // Four texels of four bytes each, 16 bytes in total, all holding 200.
    const std::vector<uint8_t> texels(2 * 2 * 4, 200);
    // The 2x2 block at offset (1, 1) covers texels 1 and 2 on both axes, so (2, 2) lies inside it
    // and (0, 0) outside.
    m_Api->UploadTextureSubImage(kGLTextureTarget2D, 0, 1, 1, 0, 2, 2, 1, kRGBA32, kLinear, texels.size(),
                                 texels.data());
    GLuint framebuffer = 0;
    m_Api->gl.glGenFramebuffers(1, &framebuffer);
    // The attachment and both glReadPixels calls act on the framebuffer bound for reading, so this
    // bind has to come first.
    m_Api->BindFramebuffer(kGLReadFramebuffer, framebuffer);
    m_Api->gl.glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    uint8_t inside[4] = {};
    uint8_t outside[4] = {};
    m_Api->gl.glReadPixels(2, 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, inside);
    m_Api->gl.glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, outside);
    EXPECT_EQ(200, inside[0]);
    EXPECT_EQ(200, inside[3]);
    EXPECT_EQ(0, outside[0]);
    uint32_t name = framebuffer;
    m_Api->DeleteFramebuffer(name);
    m_Api->DeleteTexture(texture);
}
