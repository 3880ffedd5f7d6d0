// Texture classes on the OpenGL ES device over Mesa: the device made current
// with the texture classes registered and the texture-ID map started, the
// capability record restored after each test, and the objects a test makes
// destroyed with it.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Textures/Cubemap.h"
#include "Runtime/Textures/SparseTexture.h"
#include "Runtime/Textures/Texture3D.h"
#include "Tests/Runtime/GfxDevice/opengles/GlslProgramTestFixture.h"

class TextureClassesGLESTest : public GlslProgramTest
{
protected:
    void SetUp() override
    {
        static const bool registered =
            (RegisterClassCallbacksOf<Texture2D>(), RegisterClassCallbacksOf<Cubemap>(),
             RegisterClassCallbacksOf<Texture3D>(), RegisterClassCallbacksOf<SparseTexture>(), true);
        (void)registered;
        Object::RunClassRegistration();
        Texture::InitializeClass();
        GlslProgramTest::SetUp();
        m_SavedCaps = GetDeviceCaps();
    }
    void TearDown() override
    {
        for (Texture* texture : m_Textures)
            DestroySingleObject(texture);
        m_Textures.clear();
        GetDeviceCaps() = m_SavedCaps;
        GlslProgramTest::TearDown();
        Texture::CleanupClass();
    }

    template <class T> T& MakeTexture()
    {
        T* texture = ProduceObject<T>(0, kMemTextureId);
        m_Textures.push_back(texture);
        return *texture;
    }

    std::vector<Texture*> m_Textures;
    DeviceCaps m_SavedCaps;
};
