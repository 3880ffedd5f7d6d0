// The camera texture: unique device names, finding the device to open and
// its two errors, play, pause and stop over the shell's capture, a camera
// that cannot be opened, frames registered and taken, the CPU copy read
// once per frame, rotation and mirroring, and the Metal placeholder.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Runtime/GfxDevice/metal/GfxDeviceMetal.h"
#include "Runtime/GfxDevice/metal/MetalObjects.h"
#include "Tests/Runtime/Video/VideoTextureTestSupport.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// Tests compare this with the logged message as a whole, so it must match the runtime's text to
// the letter.
const char* const kNoWebcams = "No available webcams are found. Either there is no webcam connected, or they are "
                               "all in use by other applications (like Skype).";

// Folds the front-facing flag into the name, so that one list comparison checks names, flags and
// order together.
std::vector<std::string> ListedNames()
{
    std::vector<WebCamDevice> devices;
    GetWebCamDevices(devices);
    std::vector<std::string> names;
    for (const WebCamDevice& device : devices)
        names.push_back(device.name + (device.flags == WebCamDevice::kFrontFacing ? " (front)" : ""));
    return names;
}

TEST_F(VideoTextureTest, DevicesWithOneNameGetSuffixesThatAccumulate)
{
    struct Case
    {
        std::vector<FakeCamera> cameras;
        std::vector<std::string> listed;
    };
    // The third N finds N taken, then N 1 taken, and ends as N 1 2: each number is added to the
    // last name tried instead of replacing the number before it. The flag stays with its own
    // camera through the renaming.
    const Case cases[] = {
        {{{"N"}, {"N"}, {"N", true}, {"M"}}, {"N", "N 1", "N 1 2 (front)", "M"}},
        // The counter runs on past a reported name that already carries a suffix.
        {{{"N 1"}, {"N"}, {"N"}}, {"N 1", "N", "N 1 2"}},
        {{}, {}},
    };
    for (const Case& c : cases)
    {
        FakeCapture().cameras = c.cameras;
        EXPECT_EQ(c.listed, ListedNames());
    }
    SetCameraCaptureAccess(nullptr);
    EXPECT_TRUE(ListedNames().empty()) << "no capture installed: no camera";
}

TEST_F(VideoTextureTest, FindingADeviceTakesTheExactNameOrTheFirstAndLogsWhenThereIsNone)
{
    struct Case
    {
        std::vector<FakeCamera> cameras;
        std::string name;
        int index;
        std::vector<std::string> errors;
    };
    // The names matched are the listed, unique ones, so "N 1" reaches the second camera although
    // it reports itself as N. Case counts, so "back" does not find Back. An empty name takes index
    // 0, and with no cameras it logs the general error instead of one naming a device.
    const Case cases[] = {
        {{{"Back"}, {"Front", true}}, "Front", 1, {}},
        {{{"Back"}, {"Front", true}}, "", 0, {}},
        {{{"N"}, {"N"}}, "N 1", 1, {}},
        {{{"Back"}}, "back", -1, {"Cannot find webcam device back."}},
        {{}, "", -1, {kNoWebcams}},
    };
    for (const Case& c : cases)
    {
        FakeCapture().cameras = c.cameras;
        // Made anew for each case, so a message from one case is not counted in the next.
        LogCapture log;
        EXPECT_EQ(c.index, WebCamTexture::FindDevice(c.name)) << "'" << c.name << "'";
        EXPECT_EQ(c.errors, log.Messages()) << "'" << c.name << "'";
    }
}

TEST_F(VideoTextureTest, PlayOpensTheNamedCameraWithTheRequestedSettingsAndStartsIt)
{
    FakeCapture().cameras = {{"Back"}, {"Front", true}};
    WebCamTexture& texture = MakeTexture<WebCamTexture>();
    texture.SetDeviceName("Front");
    texture.SetRequestedWidth(640);
    texture.SetRequestedHeight(480);
    // A fraction that rounding would take to 30, so the 29 expected below can only come from
    // truncation.
    texture.SetRequestedFPS(29.9f);
    texture.Play();
    EXPECT_TRUE(texture.IsCreated());
    EXPECT_TRUE(texture.IsPlaying());
    EXPECT_FALSE(texture.IsImageBufferEnabled()) << "frames are drawn from their native textures";
    EXPECT_EQ(1, FakeCapture().openedIndex);
    EXPECT_EQ(640, FakeCapture().requestedWidth);
    EXPECT_EQ(480, FakeCapture().requestedHeight);
    EXPECT_EQ(29, FakeCapture().requestedFPS) << "the rate truncated";
    EXPECT_EQ(1, FakeCapture().starts);
    ASSERT_NE(nullptr, texture.GetCapture());
    // A delivered frame brings just its native texture and this record, so the record has to carry
    // the ID the frame is registered under.
    EXPECT_EQ(texture.GetTextureID(), texture.GetCapture()->textureID);

    texture.Pause();
    EXPECT_FALSE(texture.IsPlaying());
    EXPECT_TRUE(texture.IsCreated());
    // Playing after a pause starts the capture a second time while the texture stays created.
    texture.Play();
    EXPECT_EQ(1, FakeCapture().openedIndex) << "opened once";
    EXPECT_EQ(2, FakeCapture().starts);

    texture.Stop();
    EXPECT_FALSE(texture.IsPlaying());
    EXPECT_FALSE(texture.IsCreated());
    EXPECT_EQ(nullptr, texture.GetCapture());
    EXPECT_EQ(1, FakeCapture().stops);
    // The capture went with the first stop, so a repeated one must not reach the shell's stop
    // callback.
    texture.Stop();
    EXPECT_EQ(1, FakeCapture().stops) << "nothing left to stop";
    texture.Play();
    EXPECT_TRUE(texture.IsCreated()) << "a stopped texture opens a new capture";
}

TEST_F(VideoTextureTest, ACameraThatCannotBeOpenedStillPlaysAndItsUpdatesDoNothing)
{
    struct Case
    {
        std::vector<FakeCamera> cameras;
        std::string name;
        std::vector<std::string> errors;
    };
    // Three ways to end up without a capture: a listed camera that refuses to open, a name that
    // matches nothing, and an empty list. The refusal logs nothing, because the device itself was
    // found.
    const Case cases[] = {
        {{{"Locked", false, false}}, "", {}},
        {{{"Back"}}, "Missing", {"Cannot find webcam device Missing."}},
        {{}, "", {kNoWebcams}},
    };
    for (const Case& c : cases)
    {
        // The whole state is reset, since the start and stop counts checked below must begin at
        // zero in each case.
        FakeCapture() = FakeCaptureState{};
        FakeCapture().cameras = c.cameras;
        WebCamTexture& texture = MakeTexture<WebCamTexture>();
        texture.SetDeviceName(c.name);
        LogCapture log;
        texture.Play();
        EXPECT_EQ(c.errors, log.Messages()) << "'" << c.name << "'";
        EXPECT_TRUE(texture.IsPlaying());
        EXPECT_FALSE(texture.IsCreated());
        EXPECT_EQ(nullptr, texture.GetCapture()) << "the record is freed";
        EXPECT_EQ(0, FakeCapture().starts);
        EXPECT_EQ(0, FakeCapture().stops) << "nothing opened, nothing stopped";
        // Emptied first, so the check after the update sees only what that update bound.
        m_Device.bindings.clear();
        BaseVideoTexture::UpdateVideoTextures();
        EXPECT_FALSE(texture.DidUpdateThisFrame());
        EXPECT_TRUE(m_Device.bindings.empty());
        EXPECT_EQ(nullptr, texture.GetImageBuffer());
        EXPECT_EQ(0, texture.GetVideoRotationAngle());
        EXPECT_FALSE(texture.IsVideoVerticallyMirrored());
        // Destroyed within the loop, so the next case's update does not meet this texture as well.
        DestroyTexture(texture);
    }
}

TEST_F(VideoTextureTest, EachFrameIsRegisteredUnderTheTextureIDAndTakenByTheNextUpdate)
{
    FakeCapture().cameras = {{"Back"}};
    WebCamTexture& texture = MakeTexture<WebCamTexture>();
    texture.Play();
    // Delivery alone registers the native texture, before any update runs. It also raises
    // newFrame, which stays set until an update takes the frame.
    DeliverFrame(4242, 352, 288);
    EXPECT_EQ(4242u, m_Device.GetNativeTextureID(texture.GetTextureID())) << "drawn without a copy";
    EXPECT_TRUE(texture.GetCapture()->newFrame);

    BaseVideoTexture::UpdateVideoTextures();
    EXPECT_TRUE(texture.DidUpdateThisFrame());
    EXPECT_FALSE(texture.GetCapture()->newFrame);
    EXPECT_EQ(352, texture.GetVideoWidth());
    EXPECT_EQ(288, texture.GetVideoHeight());
    EXPECT_EQ(352, texture.GetTextureWidth()) << "the first frame sizes the texture";
    EXPECT_EQ(288, texture.GetPaddedHeight());
    // The single update bound the texture once, to the fragment stage at unit 0.
    ASSERT_EQ(1u, m_Device.bindings.size());
    EXPECT_EQ(kShaderStageFragment, m_Device.bindings[0].stage);
    EXPECT_EQ(0, m_Device.bindings[0].unit);
    EXPECT_EQ(texture.GetTextureID(), m_Device.bindings[0].texture);
    EXPECT_EQ(std::numeric_limits<float>::infinity(), m_Device.bindings[0].mipBias);
    ASSERT_FALSE(m_Device.params.empty());
    EXPECT_EQ(kTextureColorSpaceLinear, m_Device.params.back().colorSpace);
    EXPECT_EQ(kTextureWrapClamp, m_Device.params.back().wrap);

    // A larger frame later: the video size follows, the texture keeps its first size.
    DeliverFrame(4243, 640, 480);
    BaseVideoTexture::UpdateVideoTextures();
    EXPECT_EQ(640, texture.GetVideoWidth());
    EXPECT_EQ(352, texture.GetTextureWidth());
    // Registration is per frame: the texture ID stays the same while the native texture behind it
    // moves from 4242 to 4243.
    EXPECT_EQ(4243u, m_Device.GetNativeTextureID(texture.GetTextureID()));
}

TEST_F(VideoTextureTest, TheCPUCopyIsReadOncePerFrameAndReusedWhileTheSizeStays)
{
    FakeCapture().cameras = {{"Back"}};
    WebCamTexture& texture = MakeTexture<WebCamTexture>();
    EXPECT_EQ(nullptr, texture.GetImageBuffer()) << "no capture";
    texture.Play();
    // An open capture is not enough: until a frame has arrived the request returns null and the
    // read callback is not called.
    EXPECT_EQ(nullptr, texture.GetImageBuffer()) << "no frame yet";
    EXPECT_EQ(0, FakeCapture().reads);

    DeliverFrame(1, 4, 3);
    // No update runs between delivery and request in this test, so the copy is made by the request
    // itself.
    const uint32_t* first = texture.GetImageBuffer();
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(1, FakeCapture().reads);
    EXPECT_EQ(texture.GetImageBuffer(), first);
    EXPECT_EQ(1, FakeCapture().reads) << "two requests without a new frame read once";
    // Index 2 * 4 + 3 = 11 is pixel (3, 2) of a frame 4 wide. It holds 2003 with read count 1 in
    // the top byte; padded rows would put another pixel there.
    EXPECT_EQ((2u * 1000 + 3) | (1u << 24), first[2 * 4 + 3]) << "rows of the frame's width, no padding";
    EXPECT_EQ(4, texture.GetPaddedWidth());
    EXPECT_EQ(4, texture.GetTextureWidth());

    DeliverFrame(2, 4, 3);
    const uint32_t* second = texture.GetImageBuffer();
    EXPECT_EQ(2, FakeCapture().reads);
    EXPECT_EQ(first, second) << "the same size reuses the copy";
    // Pixel (0, 0) has no coordinate bits, so its top byte of 2 shows that the reused memory was
    // filled again by the second read.
    EXPECT_EQ(2u << 24, second[0] & 0xFF000000u);

    DeliverFrame(3, 8, 6);
    const uint32_t* larger = texture.GetImageBuffer();
    ASSERT_NE(nullptr, larger);
    EXPECT_EQ(3, FakeCapture().reads);
    // Index 5 * 8 + 7 = 47 is the last pixel of the 8 x 6 frame, so the copy covers the whole
    // larger size. The mask drops the read count and leaves 5007.
    EXPECT_EQ(5u * 1000 + 7, larger[5 * 8 + 7] & 0xFFFFFFu) << "a new size gets a copy of its own";

    texture.Stop();
    EXPECT_EQ(nullptr, texture.GetImageBuffer());
    // The qualified call goes past the WebCamTexture override to the base class's own answer, so a
    // buffer still held there would show up.
    EXPECT_EQ(nullptr, texture.BaseVideoTexture::GetImageBuffer()) << "the copy goes with the capture";
}

TEST_F(VideoTextureTest, RotationAndMirroringComeFromTheOpenCapture)
{
    FakeCapture().cameras = {{"Back"}};
    FakeCapture().rotation = 270;
    FakeCapture().flipped = true;
    WebCamTexture& texture = MakeTexture<WebCamTexture>();
    // The capture already reports 270 and flipped, yet the texture answers 0 and false until Play
    // has opened it.
    EXPECT_EQ(0, texture.GetVideoRotationAngle());
    EXPECT_FALSE(texture.IsVideoVerticallyMirrored());
    texture.Play();
    EXPECT_EQ(270, texture.GetVideoRotationAngle());
    EXPECT_TRUE(texture.IsVideoVerticallyMirrored());
    EXPECT_EQ(kTexFormatBGRA32, texture.GetImageFormat());
}

TEST_F(VideoTextureTest, DestroyingAPlayingTextureEndsItsCapture)
{
    FakeCapture().cameras = {{"Back"}};
    WebCamTexture& texture = MakeTexture<WebCamTexture>();
    texture.Play();
    DeliverFrame(1, 4, 4);
    ASSERT_NE(nullptr, texture.GetImageBuffer());
    // Stop is not called first, so the one stop counted below comes from the destruction. The
    // texture reference is dead from here on, which is why only the capture state and the list of
    // video textures are checked.
    DestroyTexture(texture);
    EXPECT_EQ(1, FakeCapture().stops);
    EXPECT_TRUE(BaseVideoTexture::GetVideoTextures().empty());
}

TEST_F(VideoTextureTest, OnMetalTheCameraShowsThePlaceholderUntilItsFirstFrame)
{
    FakeCapture().cameras = {{"Back"}};
    // The Metal device replaces (and frees) the recording one for the rest of the test.
    auto* metal = LabelNewObject<GfxDeviceMetal>(kMemGfxDeviceId);
    // Installed before the texture is made, so the texture's ID is registered with this device.
    // The checks below ask metal and not m_Device, which is gone by then.
    SetGfxDevice(metal);
    WebCamTexture& texture = MakeTexture<WebCamTexture>();
    texture.Play();
    ASSERT_NE(nullptr, metal->GetPlaceholderTexture());
    // The native ID is 32 bits wide, so the pointer is cut to its low half on a 64-bit machine
    // before the two are compared.
    const uint32_t placeholder = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(metal->GetPlaceholderTexture()));
    EXPECT_EQ(placeholder, metal->GetNativeTextureID(texture.GetTextureID()));
    // The delivery replaces the placeholder at once; the update that follows only takes the frame.
    DeliverFrame(99, 16, 16);
    EXPECT_EQ(99u, metal->GetNativeTextureID(texture.GetTextureID()));
    BaseVideoTexture::UpdateVideoTextures();
    EXPECT_TRUE(texture.DidUpdateThisFrame());
}

TEST(MetalPlaceholderTexture, OneFourByFourBGRATextureIsSharedByEveryTextureID)
{
    GfxDeviceMetal device;
    // Two different IDs are bound on a device that is used directly, without being installed, to
    // show that the second binding makes no second texture.
    device.BindPlaceholderTexture(7);
    device.BindPlaceholderTexture(8);
    const MetalTexture* placeholder = device.GetPlaceholderTexture();
    ASSERT_NE(nullptr, placeholder);
    EXPECT_EQ(4u, placeholder->GetDescriptor().width);
    EXPECT_EQ(4u, placeholder->GetDescriptor().height);
    EXPECT_EQ(80u, placeholder->GetDescriptor().pixelFormat) << "8-bit blue, green, red, alpha";
    EXPECT_EQ(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(placeholder)), device.GetNativeTextureID(7));
    EXPECT_EQ(device.GetNativeTextureID(7), device.GetNativeTextureID(8)) << "one texture shared";
}
}  // namespace
