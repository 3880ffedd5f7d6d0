// Reading from what GL cannot read directly: a multisampled target is
// resolved before a readback or a grab (straight into the grab's texture
// when the grab takes all of it), a float target is resolved before a copy
// into a non-float texture, a depth buffer is resolved into a depth texture,
// and surfaces flagged for the VR device take their storage from it.
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/GfxDevice/RenderSurfaceBase.h"
#include "Runtime/GfxDevice/opengles/FramebufferManagerGLES.h"
#include "Runtime/Interfaces/IVRDevice.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Images/ImageReference.h"
#include "Runtime/Images/ImageSize.h"
#include "Runtime/Images/TextureFormat.h"
#include "Tests/Runtime/GfxDevice/opengles/Recording/GLCallRecorder.h"
#include "Tests/Runtime/GfxDevice/opengles/TextureTestSupport.h"

namespace
{
constexpr int kSize = 8;
constexpr int kResolveRenderTextureRGBA32 = 0;
constexpr int kRenderTextureHalf = 2;
constexpr int kFourSamples = 4;
// Every channel is 0 or 1, which becomes exactly 0 or 255 in bytes, from a half-float target too,
// so IsMagenta can compare without tolerance.
const float kMagenta[4] = {1.0f, 0.0f, 1.0f, 1.0f};

// Surfaces and textures made through the helpers are listed here and freed in TearDown, also when
// an ASSERT ends a test early.
class RenderSurfaceResolveGLESTest : public TextureGLESTest
{
protected:
    void TearDown() override
    {
        // The default surfaces go in first, so no surface is destroyed while it is still the
        // render target.
        m_Device->SetRenderTargets(SingleColorTargetSetup(&GetDefaultColorSurface(), &GetDefaultDepthSurface()));
        // Surfaces go before the textures that back them.
        for (RenderSurfaceBase* surface : m_Surfaces)
            m_Device->DestroyRenderSurface(surface);
        for (TextureID texture : m_Textures)
            m_Device->DeleteTexture(texture);
        TextureGLESTest::TearDown();
    }

    // A colour surface backed by a texture, or by a renderbuffer when `textured` is false.
    RenderSurfaceBase* MakeColor(bool textured, int samples, int format = kResolveRenderTextureRGBA32)
    {
        // A texture ID of 0 makes the device back the surface with a renderbuffer; there is then
        // no texture to delete.
        const TextureID texture = textured ? GfxDevice::CreateTextureID() : 0;
        if (textured)
            m_Textures.push_back(texture);
        m_Surfaces.push_back(
            m_Device->CreateRenderColorSurface(texture, kSize, kSize, samples, 1, kTextureDimension2D, format, 0));
        return m_Surfaces.back();
    }
    RenderSurfaceBase* MakeDepth(bool textured, int samples)
    {
        const TextureID texture = textured ? GfxDevice::CreateTextureID() : 0;
        if (textured)
            m_Textures.push_back(texture);
        m_Surfaces.push_back(
            m_Device->CreateRenderDepthSurface(texture, kSize, kSize, samples, kTextureDimension2D, kDepthBuffer24, 0));
        return m_Surfaces.back();
    }
    // Clears colour to magenta, and depth when given.
    void RenderMagentaInto(RenderSurfaceBase* color, RenderSurfaceBase* depth = nullptr)
    {
        m_Device->SetRenderTargets(SingleColorTargetSetup(color, depth));
        m_Device->SetViewport({0, 0, kSize, kSize});
        const uint32_t buffers = depth != nullptr ? kGfxClearColor | kGfxClearDepth : kGfxClearColor;
        m_Device->Clear(buffers, kMagenta, 0.25f, 0);
    }
    size_t FramebufferCount() { return m_Device->GetCurrentFramebufferManager()->GetFramebufferCount(); }

    std::vector<RenderSurfaceBase*> m_Surfaces;
    std::vector<TextureID> m_Textures;
};

bool IsMagenta(const uint8_t* rgba) { return rgba[0] == 255 && rgba[1] == 0 && rgba[2] == 255 && rgba[3] == 255; }
}  // namespace

TEST_F(RenderSurfaceResolveGLESTest, ReadbackOfAMultisampledTargetReadsItsResolvedPixels)
{
    RenderSurfaceBase* color = MakeColor(false, kFourSamples);
    // The context may grant fewer samples than asked; with one, there would be nothing to resolve
    // and the counts below would mean nothing.
    ASSERT_GT(color->samples, 1) << "the context offers no multisampling";
    RenderMagentaInto(color);
    // Counted after rendering, when the target's own framebuffer is already in the count, so any
    // growth would be the readback's.
    const size_t framebuffers = FramebufferCount();
    Image image(kSize, kSize, kTexFormatRGBA32);
    // Made after the rendering, so just the readback's calls are on the list.
    GLCallRecorder recorder(*m_Api);
    // Reads the 4x4 block at (2, 1) into the image's corner, so it fills rows 0 to 3 and columns 0
    // to 3.
    ASSERT_TRUE(m_Device->ReadbackImage(image, 2, 1, 4, 4, 0, 0));
    EXPECT_TRUE(IsMagenta(image.GetRowPtr(0)));
    // The block's far corner: row 3, column 3, at 3 * 4 = 12 bytes into the row.
    EXPECT_TRUE(IsMagenta(image.GetRowPtr(3) + 3 * 4));
    EXPECT_EQ(1u, recorder.CallsTo("glBlitFramebuffer").size()) << recorder.Text();
    EXPECT_EQ(framebuffers, FramebufferCount()) << "the temporary surface's framebuffer stays behind";
    EXPECT_EQ(GL_NO_ERROR, m_Api->gl.glGetError());
}

TEST_F(RenderSurfaceResolveGLESTest, ASingleSampleTargetIsReadWithoutResolving)
{
    RenderMagentaInto(MakeColor(true, 1));
    Image image(kSize, kSize, kTexFormatRGBA32);
    GLCallRecorder recorder(*m_Api);
    ASSERT_TRUE(m_Device->ReadbackImage(image, 0, 0, kSize, kSize, 0, 0));
    EXPECT_TRUE(IsMagenta(image.GetRowPtr(kSize - 1)));
    EXPECT_TRUE(recorder.CallsTo("glBlitFramebuffer").empty()) << recorder.Text();
}

TEST_F(RenderSurfaceResolveGLESTest, GrabsOfMultisampledTargetsResolve)
{
    struct Case
    {
        const char* what;
        int x, y, width, height;
        // The glCopyTexSubImage2D calls expected. Both grabs blit once; for the full 8x8 the blit
        // writes the destination itself, and for the 4x4 part at (2, 2) it fills a temporary
        // surface, from which one copy follows.
        size_t copies;
    };
    const Case cases[] = {
        {"the whole target resolves straight into the texture", 0, 0, kSize, kSize, 0},
        {"a part goes through a temporary surface", 2, 2, 4, 4, 1},
    };
    for (const Case& c : cases)
    {
        RenderSurfaceBase* source = MakeColor(false, kFourSamples);
        RenderSurfaceBase* destination = MakeColor(true, 1);
        RenderMagentaInto(source);
        // Made anew for each case and gone at its end, so the counts don't add up over the cases
        // and the table is whole again before the next recorder copies it.
        GLCallRecorder recorder(*m_Api);
        m_Device->GrabIntoRenderTexture(destination, nullptr, c.x, c.y, c.width, c.height);
        EXPECT_EQ(c.copies, recorder.CallsTo("glCopyTexSubImage2D").size()) << c.what;
        EXPECT_EQ(1u, recorder.CallsTo("glBlitFramebuffer").size()) << c.what;
        // Read after the counts, since the recorder still notes calls. In the second case the
        // first pixel shows that the part lands at the texture's origin and not at (2, 2).
        const std::vector<uint8_t> pixels = ReadTexture(GLNameOf(destination->textureID), kSize, kSize);
        EXPECT_TRUE(IsMagenta(pixels.data())) << c.what;
        EXPECT_EQ(GL_NO_ERROR, m_Api->gl.glGetError()) << c.what;
    }
}

TEST_F(RenderSurfaceResolveGLESTest, AFloatTargetIsResolvedBeforeACopyIntoABytesTexture)
{
    // One sample, so the blit expected below is owed to the half-float format alone.
    RenderSurfaceBase* source = MakeColor(true, 1, kRenderTextureHalf);
    RenderSurfaceBase* destination = MakeColor(true, 1);
    RenderMagentaInto(source);
    GLCallRecorder recorder(*m_Api);
    m_Device->GrabIntoRenderTexture(destination, nullptr, 0, 0, kSize, kSize);
    EXPECT_EQ(1u, recorder.CallsTo("glBlitFramebuffer").size()) << recorder.Text();
    EXPECT_TRUE(IsMagenta(ReadTexture(GLNameOf(destination->textureID), kSize, kSize).data()));
    EXPECT_EQ(GL_NO_ERROR, m_Api->gl.glGetError());
}

TEST_F(RenderSurfaceResolveGLESTest, AColourResolveBlitsTheColourBufferIntoTheTexture)
{
    RenderSurfaceBase* source = MakeColor(false, kFourSamples);
    RenderSurfaceBase* destination = MakeColor(true, 1);
    RenderMagentaInto(source);
    GLCallRecorder recorder(*m_Api);
    m_Device->ResolveColorSurface(source, destination);
    // Source and destination rectangles match, as ES 3 demands when the source is multisampled.
    EXPECT_TRUE(recorder.Contains(GLCall("glBlitFramebuffer", 0, 0, kSize, kSize, 0, 0, kSize, kSize,
                                         static_cast<GLbitfield>(GL_COLOR_BUFFER_BIT),
                                         static_cast<GLenum>(GL_NEAREST))))
        << recorder.Text();
    EXPECT_TRUE(IsMagenta(ReadTexture(GLNameOf(destination->textureID), kSize, kSize).data()));
}

TEST_F(RenderSurfaceResolveGLESTest, DepthResolvesOnlyFromAnotherBuffer)
{
    RenderSurfaceBase* color = MakeColor(true, 1);
    RenderSurfaceBase* depthBuffer = MakeDepth(false, 1);
    RenderSurfaceBase* depthTexture = MakeDepth(true, 1);
    // GL_NEAREST is the one filter GL accepts for a depth blit.
    const std::string depthBlit = GLCall("glBlitFramebuffer", 0, 0, kSize, kSize, 0, 0, kSize, kSize,
                                         static_cast<GLbitfield>(GL_DEPTH_BUFFER_BIT), static_cast<GLenum>(GL_NEAREST));
    {
        // The depth lives in a renderbuffer here, apart from the texture, so it has to be blitted
        // over.
        RenderMagentaInto(color, depthBuffer);
        GLCallRecorder recorder(*m_Api);
        m_Device->ResolveDepthIntoTexture(color, depthTexture);
        EXPECT_TRUE(recorder.Contains(depthBlit)) << recorder.Text();
        EXPECT_EQ(GL_NO_ERROR, m_Api->gl.glGetError());
    }
    {
        // The texture is itself the bound depth buffer and already holds the result; a blit would
        // read and write the same image.
        RenderMagentaInto(color, depthTexture);
        GLCallRecorder recorder(*m_Api);
        m_Device->ResolveDepthIntoTexture(color, depthTexture);
        EXPECT_TRUE(recorder.CallsTo("glBlitFramebuffer").empty()) << recorder.Text();
    }
}

namespace
{
class StorageVRDevice : public IVRDevice
{
public:
    explicit StorageVRDevice(bool provides) : m_Provides(provides) {}
    bool CreateRenderSurface(const RenderSurfaceDesc& desc) override
    {
        // Notes the request even when it is declined, so both outcomes can be counted; true tells
        // the caller that the storage is provided and no GL allocation is wanted.
        m_Asked.push_back(desc);
        return m_Provides;
    }
    std::vector<RenderSurfaceDesc> m_Asked;

private:
    bool m_Provides;
};

// Installs a VR device for one test and takes it away again.
class InstalledVRDevice
{
public:
    explicit InstalledVRDevice(bool provides) : device(provides) { SetIVRDevice(&device); }
    // Runs before the device member is destroyed, so the registered pointer does not outlive the
    // object.
    ~InstalledVRDevice() { SetIVRDevice(nullptr); }
    StorageVRDevice device;
};
}  // namespace

TEST_F(RenderSurfaceResolveGLESTest, TheVRDeviceIsAskedForTheStorageOfFlaggedSurfacesOnly)
{
    struct Case
    {
        const char* what;
        uint32_t flags;
        bool provides;
        // How many requests the VR device should get, while allocated says whether GL storage
        // calls should follow. A declined request falls back to GL, so it expects both.
        size_t asked;
        bool allocated;
    };
    const Case cases[] = {
        {"provided by the device", kSurfaceVRStorage, true, 1, false},
        {"declined by the device", kSurfaceVRStorage, false, 1, true},
        {"not flagged", 0, true, 0, true},
    };
    for (const Case& c : cases)
    {
        // Goes at the end of each case; the surfaces made with it live on until TearDown.
        InstalledVRDevice vr(c.provides);
        const TextureID texture = GfxDevice::CreateTextureID();
        m_Textures.push_back(texture);
        GLCallRecorder recorder(*m_Api);
        // Width 8 and height 4 differ, so swapped sizes would show in the request.
        m_Surfaces.push_back(m_Device->CreateRenderColorSurface(texture, kSize, 4, 1, 1, kTextureDimension2D,
                                                                kResolveRenderTextureRGBA32, c.flags));
        // An ASSERT, since the first request is read next.
        ASSERT_EQ(c.asked, vr.device.m_Asked.size()) << c.what;
        if (c.asked == 1)
        {
            EXPECT_EQ(static_cast<uint32_t>(kSize), vr.device.m_Asked[0].width) << c.what;
            EXPECT_EQ(4u, vr.device.m_Asked[0].height) << c.what;
        }
        // Either call counts, since which one allocates depends on whether the context has texture
        // storage.
        const bool allocated =
            !recorder.CallsTo("glTexStorage2D").empty() || !recorder.CallsTo("glTexImage2D").empty();
        EXPECT_EQ(c.allocated, allocated) << c.what << "\n" << recorder.Text();
    }
}
