// Textures as script code sees them: the (width, height) constructor and
// Internal_Create's refusals (nothing left behind, native textures only
// from the device), the white texture, PNG and JPEG images loaded and read
// back bilinearly, the readable test, and sizes read through the texture's
// own class.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "AssetScriptTest.h"
#include "Tests/Runtime/Textures/BuiltinTexturesTestSupport.h"
#include "Managed/Engine/RenderTexture.h"
#include "Managed/Engine/Texture.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Images/ImageLoading.h"
#include "Runtime/Images/TextureFormat.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Textures/Texture.h"
#include "Tests/Support/EncodedImages.h"
#include "Tests/Support/LogCapture.h"

using ostrac::Ref;
using MoxelEngine::Color;
using ScriptTextureFormat = MoxelEngine::TextureFormat;
using ScriptTexture = MoxelEngine::Texture;
using ScriptTexture2D = MoxelEngine::Texture2D;
using ScriptRenderTexture = MoxelEngine::RenderTexture;

namespace
{
// One step of an 8-bit channel as a float: a byte of 30 becomes 30 * kByte, about 0.118.
constexpr float kByte = 1.0f / 255.0f;
const RaisedException kInvalidParameters{"MoxelEngine.MoxelException",
                                         "Failed to create texture because of invalid parameters."};

// EXPECT_NEAR also passes when the difference equals the tolerance, so a tolerance of 0 asks for
// exact equality and is not a check that can never pass.
void ExpectColorNear(const Color& expected, const Color& actual, float tolerance)
{
    EXPECT_NEAR(expected.r, actual.r, tolerance);
    EXPECT_NEAR(expected.g, actual.g, tolerance);
    EXPECT_NEAR(expected.b, actual.b, tolerance);
    EXPECT_NEAR(expected.a, actual.a, tolerance);
}

// Copies the bytes into a script array. The copy is skipped for an empty vector, whose data() may
// be null, because memcpy must not be given a null pointer even for a length of 0. The result is a
// general array reference, so that a table of cases can also hold null.
Ref<ostrac::ArrayBase> ScriptBytes(const std::vector<uint8_t>& bytes)
{
    ostrac::Array<uint8_t> array = ostrac::Array<uint8_t>::Create(static_cast<int32_t>(bytes.size()));
    if (!bytes.empty())
        std::memcpy(array.begin(), bytes.data(), bytes.size());
    return Ref<ostrac::ArrayBase>(array.GetObject());
}

// Meant for comparing two calls: other textures may exist, so only the difference between before
// and after says anything.
int CountTextures()
{
    InstanceIDList ids;
    return Object::FindAllDerivedObjectIDs(::Texture2D::kClassID, &ids, false);
}

// Script textures made here have their native side handed to Keep by instance ID, so tests don't
// destroy them by hand.
class TextureScripts : public AssetScriptTest
{
protected:
    Ref<ScriptTexture2D> NewTexture(int32_t width, int32_t height)
    {
        Ref<ScriptTexture2D> texture = ScriptTexture2D::Create(width, height);
        Keep(texture->GetInstanceID());
        return texture;
    }

    // Internal_Create on a new script object, as a constructor with these arguments would call it.
    void CreateWith(int32_t width, int32_t height, ScriptTextureFormat format, void* nativeTex = nullptr)
    {
        Ref<ScriptTexture2D> texture = ostrac::New<ScriptTexture2D>();
        ScriptTexture2D::Internal_Create(texture.Get(), width, height, format, false, true, nativeTex);
        // Not reached when Internal_Create raises. A refused call thus registers nothing for the
        // clean-up, and a texture it had left behind would show up in CountTextures.
        Keep(texture->GetInstanceID());
    }

    // Dereferences the native pointer without a check, so it may only be used on a script object
    // whose native texture exists.
    static ::Texture2D& Native(const ScriptTexture2D* texture) { return *NativeOf<::Texture2D>(texture); }
};

// The two sizes differ, so a mix-up of width and height would be noticed. With no native texture
// passed in, the native handle reads as 0.
TEST_F(TextureScripts, TheWidthHeightConstructorAsksForARGB32WithMipmapsInGammaSpace)
{
    Ref<ScriptTexture2D> texture = NewTexture(76, 40);
    const ::Texture2D& native = Native(texture.Get());
    EXPECT_EQ(kTexFormatARGB32, native.GetTextureFormat());
    EXPECT_TRUE(native.HasMipMaps());
    EXPECT_EQ(::Texture::kColorSpaceSRGB, native.GetStoredColorSpace());
    EXPECT_EQ(0, native.GetNativeTexture());
    EXPECT_EQ(76, texture->width());
    EXPECT_EQ(40, texture->height());
}

TEST_F(TextureScripts, InvalidParametersRaiseAndLeaveNoTextureBehind)
{
    struct Case
    {
        const char* what;
        int32_t width, height;
        ScriptTextureFormat format;
        void* nativeTex;
    };
    // Its address is not null but was never entered in the device's texture map, which is what the
    // last case needs.
    int notMadeByTheDevice = 0;
    const Case cases[] = {
        {"zero width", 0, 8, ScriptTextureFormat::RGBA32, nullptr},
        {"negative height", 8, -4, ScriptTextureFormat::RGBA32, nullptr},
        {"past the largest texture", kMaxLoadedImageDimension + 1, 8, ScriptTextureFormat::RGBA32, nullptr},
        {"unknown format", 8, 8, static_cast<ScriptTextureFormat>(1234), nullptr},
        {"a native texture the device did not make", 8, 8, ScriptTextureFormat::RGBA32, &notMadeByTheDevice},
    };
    // The width case is just 1 over the limit, so it tests the edge itself. Every case must raise
    // the same exception, and the label printed on failure is what tells them apart.
    for (const Case& c : cases)
    {
        const int before = CountTextures();
        EXPECT_EQ(kInvalidParameters, RaisedBy([&] { CreateWith(c.width, c.height, c.format, c.nativeTex); }))
            << c.what;
        // The count has to be taken after the exception, to catch a native texture that was
        // created first and only then refused.
        EXPECT_EQ(before, CountTextures()) << c.what;
    }
}

TEST_F(TextureScripts, ANativeTextureTheDeviceMadeIsTaken)
{
    int deviceTexture = 0;
    // Entering the address in the map is all that makes it a texture of the device. A local
    // integer's address without such an entry is refused in the test above.
    TextureIdMapSet(7002, reinterpret_cast<intptr_t>(&deviceTexture));
    const RaisedException raised = RaisedBy([&] { CreateWith(8, 8, ScriptTextureFormat::RGBA32, &deviceTexture); });
    // The entry is removed before the result is checked, so the address of a local does not stay
    // in the map after the test.
    TextureIdMapRemove(7002);
    EXPECT_EQ(kNothingRaised, raised);
}

TEST_F(TextureScripts, TheWhiteTextureIsOneSharedOpaqueWhiteTexture)
{
    Ref<ScriptTexture2D> white = ScriptTexture2D::whiteTexture();
    ASSERT_TRUE(white);
    // Compares the script objects themselves, so a second texture that merely looks the same would
    // fail.
    EXPECT_EQ(white.Get(), ScriptTexture2D::whiteTexture().Get());
    EXPECT_EQ(4, white->width());
    // The point lies on no special position: in a texture that is white all over, blending has to
    // give exact white anywhere.
    ExpectColorNear(Color(1, 1, 1, 1), white->GetPixelBilinear(0.3f, 0.8f), 0.0f);
    // Destroyed with the other built-ins; the next use makes them again.
    DestroyBuiltinTextures();
}

TEST_F(TextureScripts, APNGAndAJPEGLoadAndSampleBilinearly)
{
    // Rows top to bottom: black, white; so v = 0.5 lies halfway between them.
    const std::vector<uint8_t> png = EncodePNG(1, 2, {0, 0, 0, 255, 255, 255, 255, 255});
    // Made as 2 by 2 on purpose; loading replaces that size with the 1 by 2 of the image.
    Ref<ScriptTexture2D> fromPNG = NewTexture(2, 2);
    ASSERT_TRUE(fromPNG->LoadImage(ScriptBytes(png).Get()));
    EXPECT_EQ(1, fromPNG->width());
    EXPECT_EQ(2, fromPNG->height());
    // v counts from the bottom. With two rows, v = 0.25 gives 0.25 * 2 - 0.5 = 0, the centre of
    // the bottom row, so the result is pure white. For v = 0.5 the same sum gives 0.5, an equal
    // mix of white and black.
    ExpectColorNear(Color(1, 1, 1, 1), fromPNG->GetPixelBilinear(0.5f, 0.25f), 1e-5f);
    ExpectColorNear(Color(0.5f, 0.5f, 0.5f, 1), fromPNG->GetPixelBilinear(0.5f, 0.5f), 1e-5f);

    // One flat colour, because JPEG is lossy and edges would blur. Even so the decoded bytes may
    // be slightly off, hence the allowance of three steps per channel below.
    const std::vector<uint8_t> jpeg = EncodeFlatJPEG(8, 8, 30, 160, 220);
    Ref<ScriptTexture2D> fromJPEG = NewTexture(2, 2);
    ASSERT_TRUE(fromJPEG->LoadImage(ScriptBytes(jpeg).Get()));
    EXPECT_EQ(8, fromJPEG->width());
    ExpectColorNear(Color(30 * kByte, 160 * kByte, 220 * kByte, 1), fromJPEG->GetPixelBilinear(0.7f, 0.2f),
                    3 * kByte);
}

TEST_F(TextureScripts, DataThatDoesNotLoadGivesTheErrorImage)
{
    const std::vector<uint8_t> png = EncodePNG(4, 4, std::vector<uint8_t>(64, 200));
    // The first half keeps the start of the file, so the data still looks like a PNG and fails
    // only later, when the rest is missing.
    const std::vector<uint8_t> cut(png.begin(), png.begin() + static_cast<long>(png.size() / 2));
    // Three different ways to fail: broken data, an array of length 0 and no array at all. All
    // have to end in false with the error image, and none in an exception.
    const Ref<ostrac::ArrayBase> cases[] = {ScriptBytes(cut), ScriptBytes({}), nullptr};
    for (const Ref<ostrac::ArrayBase>& data : cases)
    {
        Ref<ScriptTexture2D> texture = NewTexture(32, 32);
        LogCapture log;
        EXPECT_FALSE(texture->LoadImage(data.Get()));
        // The 32 by 32 asked for is given up: a failed load replaces the contents and the size
        // too.
        EXPECT_EQ(kErrorImageSize, texture->width());
        EXPECT_EQ(kErrorImageSize, texture->height());
    }
}

TEST_F(TextureScripts, ReadingANonReadableTextureRaisesWithItsName)
{
    Ref<ScriptTexture2D> texture = NewTexture(4, 4);
    // Set on the native object, because the message has to carry the texture's name.
    Native(texture.Get()).SetName("Cover");
    Native(texture.Get()).SetIsReadable(false);
    EXPECT_EQ((RaisedException{"MoxelEngine.MoxelException",
                               "Texture 'Cover' is not readable, the texture memory can not be accessed from scripts. "
                               "You can make the texture readable in the Texture Import Settings."}),
              RaisedBy([&] { texture->GetPixelBilinear(0.5f, 0.5f); }));
    // The static call gets no texture at all, so it has to raise a null reference instead of
    // reading a width.
    EXPECT_EQ(kNullReference, RaisedBy([] { ScriptTexture::Internal_GetWidth(nullptr); }));
}

TEST_F(TextureScripts, ARenderTextureHeldAsATextureAnswersWithItsOwnSize)
{
    ::RenderTexture* native = ProduceObject<::RenderTexture>();
    Keep(native->GetInstanceID());
    // Width and height differ from one another, so an exchange of the two would be seen below.
    native->SetWidth(320);
    native->SetHeight(200);
    Ref<ScriptRenderTexture> renderTexture = ostrac::CastTo<ScriptRenderTexture>(GetScriptingWrapper(native));
    ASSERT_TRUE(renderTexture);
    // The static type is now the base class, so the size has to be found through the object's real
    // class and not through the reference used to ask.
    const ScriptTexture& asTexture = *renderTexture;
    EXPECT_EQ(320, asTexture.width());
    EXPECT_EQ(200, asTexture.height());
}
}  // namespace
