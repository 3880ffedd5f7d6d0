// Cube maps and volume textures uploaded to the OpenGL ES device over Mesa
// and read back level by level: every face in face order with its chain,
// every slice of a volume, and no volume at all once the capability record
// says the device has no 3D textures.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/GfxDevice/opengles/TextureGLES.h"
#include "Tests/Runtime/GfxDevice/opengles/TextureTestSupport.h"
#include "Tests/Runtime/Textures/OnDevice/TextureClassesGLESTest.h"

namespace
{
// Fills cube and volume textures with colours that encode the face or slice number, uploads them
// and reads single levels or layers back from the GL texture. ReadBack goes from the engine's
// texture ID to the GL name through the device's own record and gives an empty vector if there is
// none, so callers must check for that before indexing. Solid makes the flat pixel blocks that are
// copied into a face or slice.
class CubeAndVolumeUploadGLESTest : public TextureClassesGLESTest
{
protected:
    std::vector<uint8_t> ReadBack(TextureID texture, int width, int height, GLenum faceTarget, int level, int layer)
    {
        const TextureGLES* record = FindTextureGLES(texture);
        EXPECT_NE(nullptr, record);
        if (record == nullptr)
            return {};
        return ReadTextureLevel(*m_Api, record->glName, width, height, faceTarget, level, layer);
    }
};

// Taking the colour as a reference to an array of four makes the compiler refuse any other length,
// so the fixed step of four below cannot overrun.
std::vector<uint8_t> Solid(int pixels, const uint8_t (&colour)[4])
{
    std::vector<uint8_t> bytes;
    for (int i = 0; i < pixels; ++i)
        bytes.insert(bytes.end(), colour, colour + 4);
    return bytes;
}
}  // namespace

TEST_F(CubeAndVolumeUploadGLESTest, EveryFaceReachesItsCubeFaceWithItsChain)
{
    Cubemap& cube = MakeTexture<Cubemap>();
    ASSERT_TRUE(cube.InitTexture(8, 8, kTexFormatRGBA32, Texture2D::kMipmapFlag, 6, 0));
    for (int face = 0; face < Cubemap::kFaceCount; ++face)
    {
        // Face 5 gives red 250 and green 250 - 200 = 50, so both stay within a byte and differ
        // from face to face.
        const uint8_t colour[4] = {static_cast<uint8_t>(face * 50), static_cast<uint8_t>(250 - face * 40), 90, 255};
        // 64 pixels cover only the 8 x 8 level. RebuildMipMap has to run before the upload to fill
        // the smaller ones that are read back below.
        const std::vector<uint8_t> level = Solid(64, colour);
        std::memcpy(cube.GetImageData(face), level.data(), level.size());
    }
    cube.RebuildMipMap();
    cube.UploadTexture(false);
    ASSERT_TRUE(cube.IsUploaded());
    EXPECT_EQ(static_cast<GLenum>(GL_NO_ERROR), m_Api->gl.glGetError());
    for (int face = 0; face < Cubemap::kFaceCount; ++face)
    {
        // The six GL face targets are consecutive values starting at positive X, so adding the
        // face number selects the matching target.
        const GLenum target = static_cast<GLenum>(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face);
        // The device keeps levels down to 2 x 2.
        for (int level : {0, 2})
        {
            const int side = 8 >> level;
            const std::vector<uint8_t> pixels = ReadBack(cube.GetTextureID(), side, side, target, level, -1);
            ASSERT_FALSE(pixels.empty());
            EXPECT_EQ(face * 50, pixels[0]) << "face " << face << " level " << level;
            // Three bytes from the end is the green of the last pixel, byte 13 of the 16 at level
            // 2. With the first pixel's red it checks both ends of the level.
            EXPECT_EQ(250 - face * 40, pixels[pixels.size() - 3]) << "face " << face << " level " << level;
        }
    }
}

TEST_F(CubeAndVolumeUploadGLESTest, EverySliceOfAVolumeReachesTheDevice)
{
    ASSERT_TRUE(GetDeviceCaps().has3DTextures) << "an ES 3 device on Mesa has 3D textures";
    Texture3D& volume = MakeTexture<Texture3D>();
    ASSERT_TRUE(volume.InitTexture(4, 4, 4, kTexFormatRGBA32, false));
    for (int slice = 0; slice < 4; ++slice)
    {
        const uint8_t colour[4] = {static_cast<uint8_t>(40 + slice * 60), 20, static_cast<uint8_t>(slice), 255};
        const std::vector<uint8_t> bytes = Solid(16, colour);
        // A slice is 4 x 4 pixels of four bytes, so slices start 64 bytes apart. Slice 3 has the
        // largest red, 40 + 180 = 220.
        std::memcpy(volume.GetImageData() + slice * 64, bytes.data(), bytes.size());
    }
    volume.UploadTexture(false);
    ASSERT_TRUE(volume.IsUploaded());
    EXPECT_EQ(static_cast<GLenum>(GL_NO_ERROR), m_Api->gl.glGetError());
    for (int slice = 0; slice < 4; ++slice)
    {
        const std::vector<uint8_t> pixels = ReadBack(volume.GetTextureID(), 4, 4, 0, 0, slice);
        ASSERT_FALSE(pixels.empty());
        EXPECT_EQ(40 + slice * 60, pixels[0]) << "slice " << slice;
        // Byte 60 is the red of the sixteenth and last pixel in the slice.
        EXPECT_EQ(40 + slice * 60, pixels[60]) << "slice " << slice;
    }
}

TEST_F(CubeAndVolumeUploadGLESTest, ADeviceWithoutVolumesGetsNoneAndTheTextureStaysNotUploaded)
{
    // The capability is cleared before the texture is made, so no step of its life sees 3D
    // support.
    GetDeviceCaps().has3DTextures = false;
    Texture3D& volume = MakeTexture<Texture3D>();
    ASSERT_TRUE(volume.InitTexture(4, 4, 4, kTexFormatRGBA32, true));
    volume.Apply(true);
    // Both ways to the device are tried, Apply and the direct upload, and neither may create a
    // texture or lose the pixels held in memory.
    volume.UploadToGfxDevice();
    EXPECT_FALSE(volume.IsUploaded());
    EXPECT_EQ(nullptr, FindTextureGLES(volume.GetTextureID())) << "no device texture was made";
    EXPECT_NE(nullptr, volume.GetImageData());
}
