// A headless OpenGL ES device made current for one test, drawing into a
// small RGBA render target, with the GUI painter of that device; pixels
// are read back top row first, as GUI coordinates run.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "Platform/EGLContext/EGLContextGLES.h"
#include "Platform/Host/StandardPaths.h"
#include "Runtime/GfxDevice/RenderSurfaceBase.h"
#include "Runtime/GfxDevice/opengles/FramebufferManagerGLES.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/IMGUI/DevicePainter/GUIDevicePainter.h"
#include "Runtime/Images/ImageReference.h"
#include "Runtime/Images/TextureFormat.h"

// Owns the device a test draws on, from the temporary cache folder up to the render target. Open
// is called once and records each step that succeeded, and the destructor undoes just those steps,
// so an Open that failed part-way can still be destroyed. Clear, Read and Device use the device
// without a check and need a successful Open first.
class GUIDeviceTarget
{
public:
    static constexpr int kRenderTextureRGBA32 = 0;

    // False (with a test failure) when no headless device could be made.
    bool Open(int width, int height, GLESLevel level = kGLESLevel30)
    {
        m_Width = width;
        m_Height = height;
        // Noted before SetGfxDevice replaces it, so the destructor can put a null device back for
        // the tests that follow.
        m_HadNullDevice = IsGfxDevice() && GetGfxDevice().GetRenderer() == kGfxRendererNull;
        // mkdtemp writes the finished name over the six X's in place, so it needs a modifiable
        // string; it also creates the folder.
        std::string pattern = (std::filesystem::temp_directory_path() / "moxel-gui-painter-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            return false;
        m_Folder = pattern;
        // Set before the context and device are made, so that anything they cache goes into the
        // folder that the destructor removes.
        SetCachesFolderPath(m_Folder.c_str());
        if (!CreateMasterGLESContext(kRenderingAPIOpenGLES3))
        {
            ADD_FAILURE() << "no headless OpenGL ES context";
            return false;
        }
        m_ContextMade = true;
        // The level limits the device, not the context: the context is requested through the ES 3
        // API for both levels.
        GfxDevice* device = CreateGfxDeviceGLES(level);
        if (device == nullptr)
        {
            ADD_FAILURE() << "no OpenGL ES device";
            return false;
        }
        SetGfxDevice(device);
        m_Device = device;
        m_TargetTexture = GfxDevice::CreateTextureID();
        m_Target = device->CreateRenderColorSurface(m_TargetTexture, width, height, 1, 1, kTextureDimension2D,
                                                    kRenderTextureRGBA32, 0);
        // Stays bound for the whole test, so Clear, the painter and the readback all work on this
        // surface. It has no depth surface.
        device->SetRenderTargets(SingleColorTargetSetup(m_Target, nullptr));
        return m_Target != nullptr;
    }

    // Runs in the reverse order of Open: the painter goes while its device exists, the target is
    // unbound before it is destroyed, and the device goes before the context its GL objects live
    // in.
    ~GUIDeviceTarget()
    {
        ReleaseGUIDevicePainter();
        if (m_Device != nullptr)
        {
            m_Device->SetRenderTargets(SingleColorTargetSetup(&GetDefaultColorSurface(), &GetDefaultDepthSurface()));
            m_Device->DestroyRenderSurface(m_Target);
            m_Device->DeleteTexture(m_TargetTexture);
            SetGfxDevice(nullptr);
        }
        if (m_ContextMade)
            DestroyMasterGLESContext();
        // Waits until the GLES device and its context are gone, as the device slot holds one
        // device at a time.
        if (m_HadNullDevice)
            CreateNullGfxDevice();
        SetCachesFolderPath(nullptr);
        // The overload with an error code does not throw for a file that cannot be removed; an
        // exception leaving a destructor would end the program.
        std::error_code ignored;
        if (!m_Folder.empty())
            std::filesystem::remove_all(m_Folder, ignored);
    }

    GfxDevice& Device() const { return *m_Device; }
    int Width() const { return m_Width; }
    int Height() const { return m_Height; }

    void Clear(float r, float g, float b, float a = 1.0f)
    {
        const float color[4] = {r, g, b, a};
        m_Device->Clear(kGfxClearColor, color, 1.0f, 0);
    }

    // The target as the device reads it back: RGBA32, bottom row first.
    Image ReadImage() const
    {
        Image image(m_Width, m_Height, kTexFormatRGBA32);
        // A failed readback is recorded as a test failure, but the image is still returned and the
        // test goes on.
        EXPECT_TRUE(m_Device->ReadbackImage(image, 0, 0, m_Width, m_Height, 0, 0));
        return image;
    }

    // The target's pixels, RGBA, top row first.
    std::vector<uint8_t> Read() const
    {
        const Image image = ReadImage();
        std::vector<uint8_t> pixels(static_cast<size_t>(m_Width) * m_Height * 4);
        for (int row = 0; row < m_Height; ++row)
        {
            // Turns the rows over: with a height of 48, output row 0 comes from image row 47.
            // GetRowPtr finds each row, so the image may pad its rows while the result is tightly
            // packed.
            const uint8_t* source = image.GetRowPtr(m_Height - 1 - row);
            std::copy(source, source + m_Width * 4, pixels.begin() + static_cast<ptrdiff_t>(row) * m_Width * 4);
        }
        return pixels;
    }

private:
    // Not owned here: the device slot holds it, and the destructor's SetGfxDevice(nullptr) lets it
    // go.
    GfxDevice* m_Device = nullptr;
    RenderSurfaceBase* m_Target = nullptr;
    TextureID m_TargetTexture = 0;
    int m_Width = 0;
    int m_Height = 0;
    bool m_ContextMade = false;
    bool m_HadNullDevice = false;
    std::string m_Folder;
};

// RGBA packed as 0xRRGGBBAA.
inline uint32_t PixelAt(const std::vector<uint8_t>& pixels, int width, int x, int y)
{
    // No bounds check: x must be below width and y below the height. In a target 64 wide, pixel
    // (6, 6) starts at byte (6 * 64 + 6) * 4 = 1560.
    const uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 |
           p[3];
}
