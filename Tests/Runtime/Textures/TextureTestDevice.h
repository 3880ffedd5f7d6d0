// A null device that records the sampler settings, bindings and uploads
// textures send it, installed with the texture classes and the texture-ID map for
// the life of a fixture; the fixture destroys the textures a test makes.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Core/StaticInitCleanup.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Support/ThreadSharedObject.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Textures/AnisoLimits.h"
#include "Runtime/Textures/Cubemap.h"
#include "Runtime/Textures/SparseTexture.h"
#include "Runtime/Textures/Texture.h"
#include "Runtime/Textures/Texture3D.h"

// Records the calls textures make on the graphics device in public vectors that a test reads
// afterwards. The fixture sets up the texture classes, installs one such device and fixes the
// device caps before the test body runs. Textures from MakeTexture go through the ordinary texture
// code, which ends in the overrides here, and are listed so that the fixture can destroy them. Its
// destructor does that while the device is still installed, then restores the global state the
// constructor and the test changed.
class TextureTestDevice : public GfxDeviceNull
{
public:
    struct Params
    {
        TextureID texture;
        TextureFilterMode filter;
        TextureWrapMode wrap;
        int aniso;
        bool hasMipMaps;
        TextureColorSpace colorSpace;
    };

    struct Upload
    {
        TextureID texture;
        std::vector<uint8_t> bytes;
        int width, height, format, mipCount;
        uint32_t flags;
        int usage;
        TextureColorSpace colorSpace;
    };

    ~TextureTestDevice() override
    {
        // References kept under holdData are given back here, so a test need not call
        // ReleaseHeldData itself.
        ReleaseHeldData();
        ReleaseScratchBuffers();
    }

    void UploadTexture2D(TextureID texture, TextureDimension, const uint8_t* data, size_t size, int width, int height,
                         TextureFormat format, int mipCount, uint32_t flags, int usage,
                         TextureColorSpace colorSpace) override
    {
        // Copies the bytes, since the pointer is only the caller's for this call; a test can then
        // compare them after the texture has changed or gone.
        uploads.push_back(Upload{texture, std::vector<uint8_t>(data, data + size), width, height, format, mipCount, flags,
                                 usage, colorSpace});
    }
    struct CubeUpload
    {
        TextureID texture;
        std::vector<uint8_t> bytes;
        size_t faceSize;
        size_t edge;
        int format, mipCount;
        uint32_t flags;
        TextureColorSpace colorSpace;
    };
    void UploadTextureCube(TextureID texture, const uint8_t* data, size_t faceSize, size_t size, TextureFormat format,
                           int mipCount, uint32_t flags, TextureColorSpace colorSpace) override
    {
        // Reads the six faces as one contiguous block of faceSize bytes each: a faceSize of 64
        // copies 384 bytes. The size argument is kept as edge.
        cubeUploads.push_back(CubeUpload{texture, std::vector<uint8_t>(data, data + faceSize * 6), faceSize, size,
                                         format, mipCount, flags, colorSpace});
    }
    struct VolumeUpload
    {
        TextureID texture;
        std::vector<uint8_t> bytes;
        int width, height, depth, format, mipCount;
        uint32_t flags;
    };
    void UploadTexture3D(TextureID texture, const uint8_t* data, size_t size, int width, int height, int depth,
                         TextureFormat format, int mipCount, uint32_t flags) override
    {
        volumeUploads.push_back(VolumeUpload{texture, std::vector<uint8_t>(data, data + size), width, height, depth,
                                             format, mipCount, flags});
    }
    struct SubUpload
    {
        TextureID texture;
        std::vector<uint8_t> bytes;
        int mip, x, y, width, height, format;
        TextureColorSpace colorSpace;
    };
    void UploadTextureSubData2D(TextureID texture, const uint8_t* data, size_t size, int mip, int x, int y, int width,
                                int height, TextureFormat format, TextureColorSpace colorSpace) override
    {
        subUploads.push_back(
            SubUpload{texture, std::vector<uint8_t>(data, data + size), mip, x, y, width, height, format, colorSpace});
    }
    struct Binding
    {
        ShaderStage stage;
        int unit;
        TextureID texture;
        TextureDimension dimension;
        float mipBias;
    };
    void SetTexture(ShaderStage stage, int unit, int, TextureID texture, TextureDimension dimension,
                    float mipBias) override
    {
        bindings.push_back(Binding{stage, unit, texture, dimension, mipBias});
    }
    // Keeps repeats and order, so an ID deleted twice appears twice.
    void DeleteTexture(TextureID texture) override { deleted.push_back(texture); }
    // With holdData the device keeps the references it is handed, as a
    // device still reading them would.
    void ReleaseSharedTextureData(ThreadSharedObject* data) override
    {
        // Checked at each call: clearing holdData later does not release what is already held.
        if (holdData)
            held.push_back(data);
        else
            data->Release();
    }
    void ReleaseHeldData()
    {
        for (ThreadSharedObject* data : held)
            data->Release();
        // Emptied so that the destructor's call after a test's own one does not release the same
        // references twice.
        held.clear();
    }

    struct Readback
    {
        int left, bottom, width, height, destX, destY;
    };
    bool ReadbackImage(ImageReference&, int left, int bottom, int width, int height, int destX, int destY) override
    {
        readbacks.push_back(Readback{left, bottom, width, height, destX, destY});
        // Reports success without writing to the image, so a caller carries on as if the pixels
        // had been read.
        return true;
    }

    std::vector<Upload> uploads;
    std::vector<SubUpload> subUploads;
    std::vector<Binding> bindings;
    std::vector<CubeUpload> cubeUploads;
    std::vector<VolumeUpload> volumeUploads;
    std::vector<Readback> readbacks;
    std::vector<TextureID> deleted;
    std::vector<ThreadSharedObject*> held;
    bool holdData = false;

    void SetTextureParams(TextureID texture, TextureDimension, TextureFilterMode filter, TextureWrapMode wrap,
                          int aniso, float, bool hasMipMaps, TextureColorSpace colorSpace) override
    {
        // One entry per call, so the number of entries tells how often settings were applied. The
        // dimension and the float argument are not recorded.
        params.push_back(Params{texture, filter, wrap, aniso, hasMipMaps, colorSpace});
    }

    std::vector<Params> params;

    // The CPU fences sprites wait on before they are destroyed.
    int GetNextCPUFence() override { return nextFence; }
    // Returns at once and only notes the fence, so a test sees which fence was waited on without
    // blocking.
    void WaitOnCPUFence(int fence) override { fenceWaits.push_back(fence); }
    // Handed out unchanged by GetNextCPUFence until a test sets another value.
    int nextFence = 0;
    std::vector<int> fenceWaits;
};

class TextureTestFixture : public ::testing::Test
{
protected:
    TextureTestFixture()
    {
        ExecuteStaticInitializations();
        // The callback table outlives the fixtures; the class tables do not.
        static const bool registered =
            (RegisterClassCallbacksOf<Texture2D>(), RegisterClassCallbacksOf<Cubemap>(),
             RegisterClassCallbacksOf<Texture3D>(), RegisterClassCallbacksOf<SparseTexture>(), true);
        (void)registered;
        // Stays outside the once-only initialiser above because the class tables have to be built
        // again for each fixture.
        Object::RunClassRegistration();
        Texture::InitializeClass();
        SetGfxDevice(&m_Device);
        // The caps are global, so they are copied before the changes below; otherwise later tests
        // would inherit these limits.
        m_SavedCaps = GetDeviceCaps();
        GetDeviceCaps().npotLevel = 2;
        GetDeviceCaps().maxTextureSize = 4096;
    }
    ~TextureTestFixture() override
    {
        // Textures go first, while the device is still installed to take calls such as
        // DeleteTexture and the texture class is still initialised.
        for (Texture* texture : m_Textures)
            DestroySingleObject(texture);
        GetDeviceCaps() = m_SavedCaps;
        SetGfxDevice(nullptr);
        Texture::CleanupClass();
        // The anisotropy mode is global too; a test that leaves it forced or disabled would change
        // the levels the next test sees.
        Texture::SetAnisotropicFiltering(Texture::kAnisoEnabled, true);
        ExecuteStaticCleanups();
    }

    // Destroys one of the fixture's textures early.
    void DestroyTexture(Texture& texture)
    {
        // Taken off the list before it is destroyed, or the fixture's destructor would destroy it
        // a second time.
        std::erase(m_Textures, &texture);
        DestroySingleObject(&texture);
    }

    // Created by its member initialiser, which runs before the constructor body that installs it.
    TextureTestDevice& m_Device = *LabelNewObject<TextureTestDevice>(kMemGfxDeviceId);
    // A new registered texture the fixture destroys.
    template <class T = Texture2D> T& MakeTexture()
    {
        T* texture = ProduceObject<T>(0, kMemTextureId);
        // Stored as a Texture pointer, so T has to derive from Texture. The returned reference is
        // good until DestroyTexture or the end of the fixture.
        m_Textures.push_back(texture);
        return *texture;
    }

    std::vector<Texture*> m_Textures;
    DeviceCaps m_SavedCaps;
};
