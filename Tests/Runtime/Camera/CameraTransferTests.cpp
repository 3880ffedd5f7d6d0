// The stored camera (version 2) and light: their fields in the stored order
// after the behaviour's, and values kept through a file round trip in both byte
// orders.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/GUITexture.h"
#include "Runtime/Camera/Skybox.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/RenderSettings/Flare.h"
#include "Runtime/RenderSettings/Halo.h"
#include "Runtime/RenderSettings/LensFlare.h"
#include "Tests/Runtime/Player/ManagerTestSupport.h"
#include "Tests/Runtime/Serialize/ConvertingReadTestSupport.h"

namespace
{
// Pins the stored form of cameras, lights, skyboxes, halos, flares and GUI textures. Layout tests
// compare each type's top-level fields with a literal list, so a renamed, reordered, resized or
// reflagged field fails. Round-trip tests write an object to an in-memory file and read it into a
// fresh one, mostly in both byte orders. A further test converts between the camera and an older
// form of its switches. The expected lists describe data that already exists in files, so a change
// to them is a change of format.
TEST(CameraTransfer, StoresTheProjectionSettingsAfterTheBehaviour)
{
    const std::vector<std::string> camera = {
        "1 PPtr<GameObject> m_GameObject 12 0x10041 v1",
        "1 UInt8 m_Enabled 1 0x4101 v1",
        "1 unsigned int m_ClearFlags 4 0x800 v1",
        "1 ColorRGBA m_BackGroundColor 16 0x200800 v1",
        "1 Rectf m_NormalizedViewPortRect 16 0x0 v2",
        "1 float near clip plane 4 0x0 v1",
        "1 float far clip plane 4 0x0 v1",
        "1 float field of view 4 0x800 v1",
        "1 bool orthographic 1 0x4000 v1",
        "1 float orthographic size 4 0x0 v1",
        "1 float m_Depth 4 0x0 v1",
        "1 BitField m_CullingMask 4 0x0 v2",
        "1 int m_RenderingPath 4 0x0 v1",
        "1 PPtr<RenderTexture> m_TargetTexture 12 0x0 v1",
        "1 unsigned int m_TargetDisplay 4 0x0 v1",
        "1 bool m_HDR 1 0x0 v1",
        "1 bool m_OcclusionCulling 1 0x4000 v1",
        "1 float m_StereoConvergence 4 0x0 v1",
        "1 float m_StereoSeparation 4 0x0 v1",
        "1 bool m_StereoMirrorMode 1 0x0 v1",
    };
    EXPECT_EQ(camera, TopLevelFields<Camera>());
    const std::vector<std::string> light = {
        "1 PPtr<GameObject> m_GameObject 12 0x10041 v1",
        "1 UInt8 m_Enabled 1 0x4101 v1",
        "1 int m_Type 4 0x800 v1",
        "1 ColorRGBA m_Color 16 0x200800 v1",
        "1 float m_Intensity 4 0x0 v1",
        "1 float m_Range 4 0x800 v1",
        "1 float m_SpotAngle 4 0x800 v1",
        "1 float m_CookieSize 4 0x0 v1",
        "1 ShadowSettings m_Shadows 20 0x0 v1",
        "1 PPtr<Texture> m_Cookie 12 0x0 v1",
        "1 UInt8 m_DrawHalo 1 0x900 v1",
        "1 UInt8 m_ActuallyLightmapped 1 0x804101 v1",
        "1 PPtr<Flare> m_Flare 12 0x0 v1",
        "1 int m_RenderMode 4 0x0 v1",
        "1 BitField m_CullingMask 4 0x0 v2",
        "1 int m_Lightmapping 4 0x0 v1",
        "1 float m_BounceIntensity 4 0x0 v1",
    };
    EXPECT_EQ(light, TopLevelFields<Light>());
}

// Values differ from one another so that a field read from the wrong place shows up. The mask also
// exposes a missed byte swap: 0x00000F0F would come back as 0x0F0F0000.
TEST(CameraTransfer, SettingsSurviveARoundTrip)
{
    Camera written(kMemBaseObjectId, kCreateAndRegister);
    written.Reset();
    written.SetFov(42.0f);
    written.SetOrthographic(true);
    written.SetOrthographicSize(3.5f);
    written.SetCullingMask(0x0F0Fu);
    written.SetNormalizedViewportRect(Rectf{0.25f, 0.0f, 0.5f, 1.0f});
    for (bool bigEndian : {false, true})
    {
        SCOPED_TRACE(bigEndian);
        const DynamicArray<uint8_t> file = WriteSingleObjectFile(written, Camera::kClassID, bigEndian);
        // A new camera for each byte order, so values left by the first pass cannot satisfy the
        // second.
        Camera read(kMemBaseObjectId, kCreateAndRegister);
        ASSERT_TRUE(ReadSingleObjectFile(file, read).read);
        EXPECT_EQ(42.0f, read.GetFov());
        EXPECT_TRUE(read.GetOrthographic());
        EXPECT_EQ(3.5f, read.GetOrthographicSize());
        EXPECT_EQ(0x0F0Fu, read.GetCullingMask());
        EXPECT_EQ((Rectf{0.25f, 0.0f, 0.5f, 1.0f}), read.GetNormalizedViewportRect());
        // Near is never set in this test, so this checks that a value left by Reset is stored and
        // read like the others.
        EXPECT_EQ(0.3f, read.GetNear());
    }
}

// The camera's switches as files kept them before they were stored as bool.
struct StoredCameraWithByteSwitches
{
    // The macro is given Camera, the class this data is converted to and from, and not the
    // struct's own name.
    DECLARE_SERIALIZE(Camera)
    uint8_t orthographic = 1;
    uint8_t m_HDR = 1;
    // The one switch that is off, so a conversion that turned every byte into true would be
    // noticed.
    uint8_t m_OcclusionCulling = 0;
    uint8_t m_StereoMirrorMode = 1;
};

// Transfers only the switches, under the names the camera uses, including "orthographic" without a
// prefix. Since the other camera fields are absent, the conversion has to pair fields by name and
// not by position, so a name changed here would no longer find its partner.
template <class TransferFunction>
void StoredCameraWithByteSwitches::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(2);
    transfer.Transfer(orthographic, "orthographic", kMetaBoolean);
    // The calls to Align are part of the stored layout: one follows the lone orthographic byte,
    // the next comes only after m_HDR and m_OcclusionCulling, which sit side by side.
    transfer.Align();
    transfer.Transfer(m_HDR, "m_HDR", kMetaBoolean);
    transfer.Transfer(m_OcclusionCulling, "m_OcclusionCulling", kMetaBoolean);
    transfer.Align();
    transfer.Transfer(m_StereoMirrorMode, "m_StereoMirrorMode", kMetaBoolean);
}

// Adds nothing to its base; it gives these tests a suite name of their own while
// InstalledConverters supplies the set-up.
class CameraOldLayout : public InstalledConverters
{
};

// Goes both ways: bytes into the camera's bool fields, then the camera back into bytes. The mirror
// switch is not checked on the camera itself, only by its return to 1 at the end.
TEST_F(CameraOldLayout, SwitchesStoredAsBytesReadIntoTheBoolFields)
{
    for (bool bigEndian : {false, true})
    {
        SCOPED_TRACE(bigEndian);
        StoredCameraWithByteSwitches stored;
        Camera camera(kMemBaseObjectId, kCreateAndRegister);
        camera.Reset();
        Convert(stored, camera, bigEndian);
        EXPECT_TRUE(camera.GetOrthographic());
        EXPECT_TRUE(camera.GetHDR());
        EXPECT_FALSE(camera.GetOcclusionCulling());
        // The camera as stored now, read back into the old form.
        StoredCameraWithByteSwitches readBack;
        // Each field starts at the opposite of its expected result, so one that the conversion
        // leaves untouched fails the checks below.
        readBack.orthographic = readBack.m_HDR = readBack.m_StereoMirrorMode = 0;
        readBack.m_OcclusionCulling = 1;
        Convert(camera, readBack, bigEndian);
        EXPECT_EQ(1, readBack.orthographic);
        EXPECT_EQ(1, readBack.m_HDR);
        EXPECT_EQ(0, readBack.m_OcclusionCulling);
        EXPECT_EQ(1, readBack.m_StereoMirrorMode);
    }
}

// The final colour is not among the light's stored fields; it is derived from colour and
// intensity. With intensity 2 the colour (0.5, 0.25, 1.0) becomes (1.0, 0.5, 2.0), so values above
// 1 are not clamped.
TEST(CameraTransfer, ALightReadFromAFileHasItsFinalColour)
{
    Light written(kMemBaseObjectId, kCreateAndRegister);
    written.SetColor(ColorRGBAf{0.5f, 0.25f, 1.0f, 1.0f});
    written.SetIntensity(2.0f);
    const DynamicArray<uint8_t> file = WriteSingleObjectFile(written, Light::kClassID);
    Light read(kMemBaseObjectId, kCreateAndRegister);
    ASSERT_TRUE(ReadSingleObjectFile(file, read).read);
    // Called by hand after the read, so that the derived colour is brought up to date from the
    // fields just loaded.
    read.AwakeFromLoad(0);
    EXPECT_EQ(1.0f, read.GetFinalColor().r);
    EXPECT_EQ(0.5f, read.GetFinalColor().g);
    EXPECT_EQ(2.0f, read.GetFinalColor().b);
}
TEST(SkyboxTransfer, StoresItsMaterialAfterTheBehaviour)
{
    const std::vector<std::string> skybox = {
        "1 PPtr<GameObject> m_GameObject 12 0x10041 v1",
        "1 UInt8 m_Enabled 1 0x4101 v1",
        "1 PPtr<Material> m_CustomSkybox 12 0x800 v1",
    };
    EXPECT_EQ(skybox, TopLevelFields<Skybox>());
}
// Both types store a field called ColorRGBA m_Color, but the halo's takes 4 bytes, one per
// channel, and the lens flare's takes 16, one float per channel. The two are not interchangeable
// in a file.
TEST(HaloAndFlareTransfer, StoreTheirSettingsAfterTheBehaviour)
{
    const std::vector<std::string> halo = {
        "1 PPtr<GameObject> m_GameObject 12 0x10041 v1",
        "1 UInt8 m_Enabled 1 0x4101 v1",
        "1 ColorRGBA m_Color 4 0x800 v2",
        "1 float m_Size 4 0x800 v1",
    };
    EXPECT_EQ(halo, TopLevelFields<Halo>());
    const std::vector<std::string> flare = {
        "1 PPtr<GameObject> m_GameObject 12 0x10041 v1",
        "1 UInt8 m_Enabled 1 0x4101 v1",
        "1 PPtr<Flare> m_Flare 12 0x800 v1",
        "1 ColorRGBA m_Color 16 0x200800 v1",
        "1 float m_Brightness 4 0x0 v1",
        "1 float m_FadeSpeed 4 0x0 v1",
        "1 BitField m_IgnoreLayers 4 0x0 v2",
        "1 bool m_Directional 1 0x0 v1",
    };
    EXPECT_EQ(flare, TopLevelFields<LensFlare>());
}

// The block size is the sum of the fields: three 4-byte values, a 16-byte colour and four 1-byte
// switches, 12 + 16 + 4 = 32, with no padding between elements. A new field in FlareElement
// changes that stride for stored vectors.
TEST(HaloAndFlareTransfer, TheFlareAssetStoresItsElementsAsThirtyTwoByteBlocks)
{
    const std::vector<std::string> fields = {
        "1 string m_Name -1 0x8001 v1",     "1 PPtr<Texture> m_FlareTexture 12 0x800 v1",
        "1 int m_TextureLayout 4 0x800 v1", "1 vector m_Elements -1 0x800 v1",
        "1 bool m_UseFog 1 0x0 v1",
    };
    EXPECT_EQ(fields, TopLevelFields<Flare>());
    Flare flare(kMemBaseObjectId, kCreateAndRegister);
    TypeTree tree;
    GenerateTypeTree(flare, tree, 0);
    std::vector<std::string> element;
    // Elements lie inside the vector's array, so their header is at depth 3 and their fields at
    // depth 4. rfind with position 0 acts as a prefix test, and cutting at " 0x" drops flags and
    // version. The colour's own channels are deeper and are skipped.
    for (const std::string& line : TypeTreeLines(tree))
        if (line.rfind("3 FlareElement", 0) == 0 || line.rfind("4 ", 0) == 0)
            element.push_back(line.substr(0, line.find(" 0x")));
    const std::vector<std::string> expected = {
        "3 FlareElement data 32", "4 unsigned int m_ImageIndex 4", "4 float m_Position 4", "4 float m_Size 4",
        "4 ColorRGBA m_Color 16", "4 bool m_UseLightColor 1",      "4 bool m_Rotate 1",    "4 bool m_Zoom 1",
        "4 bool m_Fade 1",
    };
    EXPECT_EQ(expected, element);
}

// Reset supplies the first element and the test appends a second whose four switches are all the
// opposite of the first's. Elements swapped, or one read twice, would therefore fail.
TEST(HaloAndFlareTransfer, TheFlareAssetKeepsItsElementsThroughAFileInBothByteOrders)
{
    Flare flare(kMemBaseObjectId, kCreateAndRegister);
    flare.Reset();
    ASSERT_EQ(1u, flare.GetElements().size()) << "a reset flare has one element";
    EXPECT_TRUE(flare.GetUseFog());
    flare.SetTextureLayout(3);
    // Reset turned fog on, so off is the value that shows the field was really stored.
    flare.SetUseFog(false);
    FlareElement element;
    element.m_ImageIndex = 2;
    element.m_Position = 2.0f;
    element.m_Size = 7.5f;
    element.m_Color = ColorRGBAf{0.25f, 0.5f, 0.75f, 1.0f};
    element.m_UseLightColor = false;
    element.m_Rotate = true;
    element.m_Zoom = false;
    element.m_Fade = false;
    flare.GetElements().push_back(element);
    for (bool bigEndian : {false, true})
    {
        SCOPED_TRACE(bigEndian);
        // The target is not reset before reading; the count of two below shows that the elements
        // come from the file.
        Flare read(kMemBaseObjectId, kCreateAndRegister);
        ASSERT_TRUE(ReadSingleObjectFile(WriteSingleObjectFile(flare, Flare::kClassID, bigEndian), read).read);
        EXPECT_EQ(3, read.GetTextureLayout());
        EXPECT_FALSE(read.GetUseFog());
        ASSERT_EQ(2u, read.GetElements().size());
        const FlareElement& first = read.GetElements()[0];
        EXPECT_EQ(0.5f, first.m_Size);
        EXPECT_TRUE(first.m_UseLightColor && first.m_Zoom && first.m_Fade && !first.m_Rotate);
        const FlareElement& second = read.GetElements()[1];
        EXPECT_EQ(2u, second.m_ImageIndex);
        EXPECT_EQ(2.0f, second.m_Position);
        EXPECT_EQ(7.5f, second.m_Size);
        EXPECT_EQ(0.75f, second.m_Color.b);
        EXPECT_TRUE(!second.m_UseLightColor && second.m_Rotate && !second.m_Zoom && !second.m_Fade);
    }
}

// The halo's colour is four separate bytes. If it were swapped as one 32-bit value in the other
// byte order, (10, 20, 30, 40) would come back as (40, 30, 20, 10).
TEST(HaloAndFlareTransfer, KeepTheirValuesThroughAFileInBothByteOrders)
{
    Halo halo(kMemBaseObjectId, kCreateAndRegister);
    halo.Reset();
    halo.SetColor(ColorRGBA32(10, 20, 30, 40));
    halo.SetSize(2.5f);
    LensFlare flare(kMemBaseObjectId, kCreateAndRegister);
    flare.Reset();
    flare.SetBrightness(0.25f);
    flare.SetFadeSpeed(7.0f);
    // The layer mask is a 32-bit value and does need swapping, unlike the halo's colour.
    flare.SetIgnoreLayers(0x30u);
    flare.SetDirectional(true);
    for (bool bigEndian : {false, true})
    {
        SCOPED_TRACE(bigEndian);
        Halo readHalo(kMemBaseObjectId, kCreateAndRegister);
        ASSERT_TRUE(ReadSingleObjectFile(WriteSingleObjectFile(halo, Halo::kClassID, bigEndian), readHalo).read);
        EXPECT_EQ(ColorRGBA32(10, 20, 30, 40), readHalo.GetColor()) << "the colour's bytes keep their order";
        EXPECT_EQ(2.5f, readHalo.GetSize());
        LensFlare readFlare(kMemBaseObjectId, kCreateAndRegister);
        ASSERT_TRUE(ReadSingleObjectFile(WriteSingleObjectFile(flare, LensFlare::kClassID, bigEndian), readFlare).read);
        EXPECT_EQ(0.25f, readFlare.GetBrightness());
        EXPECT_EQ(7.0f, readFlare.GetFadeSpeed());
        EXPECT_EQ(0x30u, readFlare.GetIgnoreLayers());
        EXPECT_TRUE(readFlare.GetDirectional());
    }
}
TEST(GUITextureTransfer, StoresTheTextureTintInsetAndBordersAfterTheBehaviour)
{
    const std::vector<std::string> image = {
        "1 PPtr<GameObject> m_GameObject 12 0x10041 v1",
        "1 UInt8 m_Enabled 1 0x4101 v1",
        "1 PPtr<Texture> m_Texture 12 0x800 v1",
        "1 ColorRGBA m_Color 16 0x200800 v1",
        "1 Rectf m_PixelInset 16 0x0 v2",
        "1 int m_LeftBorder 4 0x0 v1",
        "1 int m_RightBorder 4 0x0 v1",
        "1 int m_TopBorder 4 0x0 v1",
        "1 int m_BottomBorder 4 0x0 v1",
    };
    EXPECT_EQ(image, TopLevelFields<GUITexture>());
}

TEST(GUITextureTransfer, KeepsItsValuesThroughAFileInBothByteOrders)
{
    GUITexture written(kMemBaseObjectId, kCreateAndRegister);
    written.Reset();
    written.SetColor(ColorRGBAf{1.0f, 0.25f, 0.0f, 0.75f});
    // GetPixelInset returns a reference that can be written through, so this changes the stored
    // rectangle in place. The negative origin checks that signs survive.
    written.GetPixelInset() = Rectf{-32.0f, -16.0f, 64.0f, 32.0f};
    // The order is left, right, top, bottom; four different numbers reveal any two borders
    // exchanged in the setter or in the file.
    written.SetBorders(6, 5, 4, 3);
    for (bool bigEndian : {false, true})
    {
        SCOPED_TRACE(bigEndian);
        GUITexture read(kMemBaseObjectId, kCreateAndRegister);
        ASSERT_TRUE(ReadSingleObjectFile(WriteSingleObjectFile(written, GUITexture::kClassID, bigEndian), read).read);
        EXPECT_EQ(0.25f, read.GetColor().g);
        EXPECT_EQ(0.75f, read.GetColor().a);
        EXPECT_EQ((Rectf{-32.0f, -16.0f, 64.0f, 32.0f}), read.GetPixelInset());
        EXPECT_EQ(6, read.GetLeftBorder());
        EXPECT_EQ(5, read.GetRightBorder());
        EXPECT_EQ(4, read.GetTopBorder());
        EXPECT_EQ(3, read.GetBottomBorder());
        // No texture was assigned, so the empty reference must come back empty.
        EXPECT_EQ(0, read.GetTexture());
    }
}
}  // namespace
