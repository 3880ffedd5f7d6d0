// A null device that records the sampler settings and uploads textures
// send it, installed with the texture classes and the texture-ID map for
// the life of a fixture; the fixture destroys the textures a test makes.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Core/StaticInitCleanup.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Textures/AnisoLimits.h"
#include "Runtime/Textures/Texture.h"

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

    ~TextureTestDevice() override { ReleaseScratchBuffers(); }

    void SetTextureParams(TextureID texture, TextureDimension, TextureFilterMode filter, TextureWrapMode wrap,
                          int aniso, float, bool hasMipMaps, TextureColorSpace colorSpace) override
    {
        params.push_back(Params{texture, filter, wrap, aniso, hasMipMaps, colorSpace});
    }

    std::vector<Params> params;
};

class TextureTestFixture : public ::testing::Test
{
protected:
    TextureTestFixture()
    {
        ExecuteStaticInitializations();
        // The callback table outlives the fixtures; the class tables do not.
        static const bool registered = (RegisterClassCallbacksOf<Texture2D>(), true);
        (void)registered;
        Object::RunClassRegistration();
        Texture::InitializeClass();
        SetGfxDevice(&m_Device);
    }
    ~TextureTestFixture() override
    {
        for (Texture* texture : m_Textures)
            DestroySingleObject(texture);
        SetGfxDevice(nullptr);
        Texture::CleanupClass();
        Texture::SetAnisotropicFiltering(Texture::kAnisoEnabled, true);
        ExecuteStaticCleanups();
    }

    // Destroys one of the fixture's textures early.
    void DestroyTexture(Texture& texture)
    {
        std::erase(m_Textures, &texture);
        DestroySingleObject(&texture);
    }

    TextureTestDevice& m_Device = *LabelNewObject<TextureTestDevice>(kMemGfxDeviceId);
    std::vector<Texture*> m_Textures;
};
