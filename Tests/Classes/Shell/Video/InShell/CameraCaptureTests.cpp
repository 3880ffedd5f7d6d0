// Camera capture on synthetic cameras: the preset and frame-rate choice,
// frames reaching the webcam texture's capture record through video sampling, the
// extents and the frame read into memory bottom row first, pausing and
// stopping, the rotation by orientation and camera side, device listing,
// and a device node that refuses to open giving no camera.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "Classes/Shell/Display/TextureCache.h"
#include "Classes/Shell/Video/CameraCapture.h"
#include "Platform/Capture/SyntheticCaptureDevice.h"
#include "Platform/Host/HostMainQueue.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Images/ImageEncodingPNG.h"
#include "Runtime/Images/TextureFormat.h"
#include "Runtime/Video/WebCamCapture.h"
#include "Tests/Classes/Shell/Display/DisplayTestSupport.h"
#include "Tests/Classes/Shell/Views/ViewTestSupport.h"
#include "Tests/Support/BoundedWait.h"
#include "Tests/Support/LogCapture.h"

namespace
{
namespace fs = std::filesystem;

// Builds a camera configuration and leaves the other fields at their defaults; tests then set
// sizes, images, node or lockable on the result as they need.
SyntheticCameraConfig Camera(const char* name, int position, std::vector<CaptureFrameRateRange> ranges = {{2.0, 30.0}})
{
    SyntheticCameraConfig camera;
    camera.name = name;
    camera.position = position;
    camera.frameRateRanges = std::move(ranges);
    return camera;
}

// A controller opened on a synthetic camera; assertions recorded, not fatal.
class CameraCaptureTest : public testing::Test
{
protected:
    // The camera list and the main queue belong to the process, so both are emptied here to keep
    // cameras and queued work from reaching the next test.
    void TearDown() override
    {
        SetSyntheticCameras({});
        ClearMainQueue();
    }
    // Hands the device straight to the controller, without going through the list of cameras. A
    // failed open is only recorded and the controller is still returned, so a test can look at
    // what the failure left behind.
    std::unique_ptr<CameraCaptureController> Open(const SyntheticCameraConfig& config, int width, int height,
                                                  float fps)
    {
        auto controller = std::make_unique<CameraCaptureController>();
        EXPECT_TRUE(controller->initCapture(std::make_shared<SyntheticCaptureDevice>(config), width, height, fps));
        return controller;
    }

    // As a fixture member it is in place before the test body runs and lasts until after TearDown,
    // so it covers assertions raised anywhere in between.
    ShellRecording m_Recording;
};

// Drains the main queue until the record holds a new frame or the bound passed.
bool WaitForFrame(const WebCamCapture& record)
{
    // The steady clock keeps the bound right even if the system time is changed during the wait.
    const auto deadline = std::chrono::steady_clock::now() + kBoundedWait;
    while (!record.newFrame && std::chrono::steady_clock::now() < deadline)
    {
        // The test thread stands in for the main loop: without draining here, work queued for the
        // main queue would not run and the wait would only time out.
        DrainMainQueue();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Read again after the loop, so a frame delivered by the last drain before the deadline still
    // counts. The flag is not cleared here: a test that wants to see a further frame must clear it
    // first.
    return record.newFrame;
}

// The enumeration callback is a plain function pointer and cannot capture a local vector, so the
// names are gathered in this static one. It keeps its contents between calls, so clear it before
// listing.
std::vector<std::string>& ListedCameras()
{
    static std::vector<std::string> s_Listed;
    return s_Listed;
}
}  // namespace

// The choice goes by distance in width. Requests outside the range take the end preset: 0 gives
// 352 and 4000 gives 1920.
TEST_F(CameraCaptureTest, TheRequestedWidthPicksTheNearestPresetTheCameraCanStream)
{
    struct Case
    {
        int width;
        int height;
        // An empty list puts no limit on the presets. With only 640 and 352 on offer, a request
        // for 1000 is 360 from the first and 648 from the second, so 640 wins although 1280 would
        // be nearer.
        std::vector<std::pair<uint32_t, uint32_t>> sizes;
        uint32_t presetWidth;
    };
    const Case cases[] = {
        {800, 600, {}, 640},   // 160 against 480 for 1280
        {1000, 750, {}, 1280}, // 280 against 360 for 640
        {352, 288, {}, 352},
        {4000, 3000, {}, 1920},
        {0, 0, {}, 352},
        // Ties keep the earlier row: 496 is 144 from both 352 and 640.
        {496, 372, {}, 352},
        // Presets the camera cannot stream are passed over.
        {1000, 750, {{640, 480}, {352, 288}}, 640},
    };
    for (const Case& c : cases)
    {
        SyntheticCameraConfig config = Camera("Back", AVCaptureDevicePositionBack);
        config.sizes = c.sizes;
        const auto controller = Open(config, c.width, c.height, 30.0f);
        uint32_t width = 0;
        uint32_t height = 0;
        controller->captureSession()->presetSize(width, height);
        EXPECT_EQ(c.presetWidth, width) << "request " << c.width;
    }
    // Checked once after the loop: none of the requests, not even 0 by 0, may raise an assertion.
    EXPECT_EQ(std::vector<std::string>{}, RecordedAssertions());
}

TEST_F(CameraCaptureTest, ACameraWithoutAnyPresetSizeFailsTheAssertionAndTakesTheHighestQuality)
{
    SyntheticCameraConfig config = Camera("Odd", AVCaptureDevicePositionBack);
    // The only size on offer matches no preset, so the search finds nothing and the fallback is
    // taken. The session then reports this size as its own.
    config.sizes = {{320, 240}};
    const auto controller = Open(config, 640, 480, 30.0f);
    EXPECT_EQ(std::vector<std::string>{"Cannot pick capture preset"}, RecordedAssertions());
    uint32_t width = 0;
    uint32_t height = 0;
    controller->captureSession()->presetSize(width, height);
    EXPECT_EQ(320u, width) << "the camera's own size";
    EXPECT_EQ(240u, height);
}

TEST_F(CameraCaptureTest, TheFrameRatePicksTheFirstRangeHoldingItOrElseTheNearest)
{
    struct Case
    {
        float fps;
        // Durations are the inverse of rates, so the shortest comes from the range's highest rate
        // and the longest from its lowest. The whole range is applied, not the requested rate: 45
        // fps lies only in the 2 to 60 range and gives 1/60, not 1/45.
        double minDuration;
        double maxDuration;
    };
    const Case cases[] = {
        {30.0f, 1.0 / 30.0, 1.0 / 2.0},   // inside both: the first
        {120.0f, 1.0 / 60.0, 1.0 / 2.0},  // 60 away against 90
        {45.0f, 1.0 / 60.0, 1.0 / 2.0},
        {1.0f, 1.0 / 30.0, 1.0 / 2.0},    // 1 below both: the first
    };
    for (const Case& c : cases)
    {
        const auto controller = Open(Camera("Back", AVCaptureDevicePositionBack, {{2.0, 30.0}, {2.0, 60.0}}), 640, 480, c.fps);
        // The cast holds because Open always builds the controller on a SyntheticCaptureDevice.
        const auto* device = static_cast<const SyntheticCaptureDevice*>(controller->captureDevice());
        EXPECT_DOUBLE_EQ(c.minDuration, device->activeVideoMinFrameDuration()) << c.fps << " fps";
        EXPECT_DOUBLE_EQ(c.maxDuration, device->activeVideoMaxFrameDuration()) << c.fps << " fps";
        // Zero means the output sets no pace of its own; the device's durations do that once a
        // range is found.
        EXPECT_EQ(0.0, controller->captureOutput()->minFrameDuration);
        EXPECT_TRUE(controller->captureOutput()->alwaysDiscardsLateVideoFrames);
        EXPECT_EQ(kPixelFormat32BGRA, controller->captureOutput()->pixelFormat);
    }
}

TEST_F(CameraCaptureTest, WithoutRangesTheOutputPacesTheFramesAndALockedCameraKeepsItsRate)
{
    // With no ranges the device cannot be paced, so the output takes the inverse of the
    // whole-number rate: 24.9 becomes 24, giving 1/24 of a second.
    const auto noRanges = Open(Camera("Back", AVCaptureDevicePositionBack, {}), 640, 480, 24.9f);
    EXPECT_EQ(std::vector<std::string>{"Cannot pick frame rate range"}, RecordedAssertions());
    EXPECT_DOUBLE_EQ(1.0 / 24.0, noRanges->captureOutput()->minFrameDuration) << "the rate truncated";

    SyntheticCameraConfig locked = Camera("Back", AVCaptureDevicePositionBack, {{2.0, 30.0}});
    // A camera that cannot be locked cannot have its durations set, so they stay at 0. A range was
    // found all the same, so the output is not used as a substitute and stays at 0 too.
    locked.lockable = false;
    const auto keeps = Open(locked, 640, 480, 15.0f);
    EXPECT_EQ(0.0, keeps->captureDevice()->activeVideoMinFrameDuration());
    EXPECT_EQ(0.0, keeps->captureOutput()->minFrameDuration);
}

TEST_F(CameraCaptureTest, ExtentsAreZeroUntilTheFirstFrameWhichReachesTheRecordAndReadsBottomRowFirst)
{
    SetSyntheticCameras({Camera("Back", AVCaptureDevicePositionBack, {{2.0, 60.0}})});
    WebCamCapture record;
    void* capture = MoxelInitCameraCapture(0, 352, 288, 60, &record);
    ASSERT_NE(nullptr, capture);
    // Started at -1 so that the zeros expected below must have been written by the call.
    int width = -1;
    int height = -1;
    MoxelCameraCaptureExtents(capture, &width, &height);
    EXPECT_EQ(0, width);
    EXPECT_EQ(0, height);

    MoxelStartCameraCapture(capture);
    ASSERT_TRUE(WaitForFrame(record));
    // Paused before the size and pixels are read, so that both describe the same frame. The drain
    // that follows delivers whatever was already queued, which keeps it from being taken for a new
    // frame in the paused check at the end.
    MoxelPauseCameraCapture(capture);
    DrainMainQueue();
    MoxelCameraCaptureExtents(capture, &width, &height);
    ASSERT_EQ(352, width);
    ASSERT_EQ(288, height);

    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    MoxelCameraCaptureReadToMemory(capture, pixels.data(), width, height);
    // The pattern's green is the source row and its blue the column plus the frame number.
    const uint8_t frameBlue = pixels[0];
    // Column 5 is read in each row. Green is one byte, so destination row 0 holds source row 287
    // as 287 - 256 = 31, row 100 holds 187 and row 287 holds 0. The casts make the expected values
    // wrap in the same way, blue included.
    for (const int row : {0, 1, 100, 287})
    {
        const uint8_t* pixel = pixels.data() + static_cast<size_t>(row) * width * 4 + 5 * 4;
        EXPECT_EQ(static_cast<uint8_t>(287 - row), pixel[1]) << "destination row " << row;
        EXPECT_EQ(static_cast<uint8_t>(frameBlue + 5), pixel[0]);
        EXPECT_EQ(255, pixel[3]);
    }
    EXPECT_FALSE(MoxelCameraCaptureVerticallyMirrored(capture));
    EXPECT_EQ(std::vector<std::string>{}, RecordedAssertions());

    // Paused: no frames arrive.
    record.newFrame = false;
    // About three frame periods at 60 fps, long enough for a capture that was still running to
    // deliver something.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    DrainMainQueue();
    EXPECT_FALSE(record.newFrame);
    MoxelStopCameraCapture(capture);
}

TEST_F(CameraCaptureTest, ReadingWithAnotherSizeFailsTheAssertionAndCopiesOnlyWhatBothHold)
{
    SetSyntheticCameras({Camera("Back", AVCaptureDevicePositionBack, {{2.0, 60.0}})});
    WebCamCapture record;
    void* capture = MoxelInitCameraCapture(0, 352, 288, 60, &record);
    ASSERT_NE(nullptr, capture);
    // Filled with a marker byte, so any write into the buffer shows.
    std::vector<uint8_t> small(4 * 4 * 4, 0xAB);
    MoxelCameraCaptureReadToMemory(capture, small.data(), 4, 4);
    // The controller's size is still 0 by 0 before the first frame, so a 4 by 4 request does not
    // match it.
    EXPECT_EQ(std::vector<std::string>{"w == controller->_width && h == controller->_height"}, RecordedAssertions());
    EXPECT_EQ(std::vector<uint8_t>(4 * 4 * 4, 0xAB), small) << "no frame held: nothing copied";

    MoxelStartCameraCapture(capture);
    ASSERT_TRUE(WaitForFrame(record));
    // Smaller and larger than the frame: the copy stays inside both (the sanitizer watches).
    MoxelCameraCaptureReadToMemory(capture, small.data(), 4, 4);
    // Index 1 is the green of the first pixel, 287 wrapped to 31. Green depends on the row alone,
    // so the check holds whichever frame is current.
    EXPECT_EQ(static_cast<uint8_t>(287), small[1]) << "the bottom row, cut to the caller's width";
    std::vector<uint8_t> large(static_cast<size_t>(400) * 300 * 4, 0);
    MoxelCameraCaptureReadToMemory(capture, large.data(), 400, 300);
    // The frame has 288 rows, so row 299 of the larger buffer must keep its initial zero.
    EXPECT_EQ(0, large[static_cast<size_t>(299) * 400 * 4 + 1]) << "rows past the frame's stay untouched";
    MoxelStopCameraCapture(capture);
}

TEST_F(CameraCaptureTest, FramesFromImageFilesAreScaledToThePreset)
{
    // The process ID in the name keeps test runs at the same time from sharing a file.
    const fs::path image = fs::temp_directory_path() / ("pellmora-camera-" + std::to_string(getpid()) + ".png");
    {
        // Left half red, right half blue.
        Image picture(2, 1, kTexFormatRGBA32);
        const uint8_t rgba[8] = {255, 0, 0, 255, 0, 0, 255, 255};
        std::copy(std::begin(rgba), std::end(rgba), picture.GetImageData());
        DynamicArray<uint8_t> png;
        ASSERT_TRUE(EncodeImageToPNG(picture, png));
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before the camera reads it.
        std::ofstream(image, std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    }
    SyntheticCameraConfig config = Camera("Pictures", AVCaptureDevicePositionFront, {{2.0, 60.0}});
    config.images = {image.string()};
    SetSyntheticCameras({config});
    WebCamCapture record;
    void* capture = MoxelInitCameraCapture(0, 352, 288, 60, &record);
    ASSERT_NE(nullptr, capture);
    MoxelStartCameraCapture(capture);
    ASSERT_TRUE(WaitForFrame(record));
    std::vector<uint8_t> pixels(static_cast<size_t>(352) * 288 * 4);
    MoxelCameraCaptureReadToMemory(capture, pixels.data(), 352, 288);
    MoxelStopCameraCapture(capture);
    fs::remove(image);
    // Both samples lie in the first row. Scaled to 352 columns, the two halves meet at column 176,
    // so columns 10 and 300 are well clear of any blending at the seam.
    const uint8_t* left = pixels.data() + 10 * 4;
    const uint8_t* right = pixels.data() + 300 * 4;
    EXPECT_EQ((std::vector<uint8_t>{0, 0, 255, 255}), std::vector<uint8_t>(left, left + 4)) << "red in BGRA";
    EXPECT_EQ((std::vector<uint8_t>{255, 0, 0, 255}), std::vector<uint8_t>(right, right + 4)) << "blue in BGRA";
}

// In portrait, orientations 1 and 2, both cameras turn alike. In landscape they differ by 180
// degrees: orientation 3 gives 0 for the back camera and 180 for the front, and orientation 4 the
// reverse.
TEST_F(CameraCaptureTest, TheRotationFollowsTheOrientationAndTheCameraSide)
{
    struct Case
    {
        int orientation;
        int back;
        int front;
    };
    const Case cases[] = {{1, 90, 90}, {2, 270, 270}, {3, 0, 180}, {4, 180, 0}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.back, CameraCaptureRotationForOrientation(c.orientation, false)) << c.orientation;
        EXPECT_EQ(c.front, CameraCaptureRotationForOrientation(c.orientation, true)) << c.orientation;
    }
    EXPECT_EQ(std::vector<std::string>{}, RecordedAssertions());
    // Valid orientations run from 1 to 4. The returned angle is ignored, as only the assertion
    // matters here.
    CameraCaptureRotationForOrientation(5, false);
    EXPECT_EQ(std::vector<std::string>{"false && \"bad orientation returned from MoxelCurrentOrientation()\""},
              RecordedAssertions());
}

TEST(CameraCaptureRotation, TheGameViewInOrientationThreeTurnsTheFrontCamera180AndTheBackCameraNot)
{
    ViewHandlingFixture fixture;
    fixture.Launch();
    ASSERT_NE(nullptr, GetAppMoxelView());
    GetAppMoxelView()->willRotateToOrientation(3, 0);
    // Makes sure the rotation took effect first; otherwise the angles below would be tested
    // against another orientation.
    ASSERT_EQ(3, MoxelCurrentOrientation());
    SetSyntheticCameras({Camera("Back", AVCaptureDevicePositionBack), Camera("Front", AVCaptureDevicePositionFront)});
    // The captures are never started and have no record: the rotation needs only the camera's side
    // and the current orientation.
    void* back = MoxelInitCameraCapture(0, 640, 480, 30, nullptr);
    void* front = MoxelInitCameraCapture(1, 640, 480, 30, nullptr);
    ASSERT_NE(nullptr, back);
    ASSERT_NE(nullptr, front);
    EXPECT_EQ(0, MoxelCameraCaptureVideoRotationDeg(back));
    EXPECT_EQ(180, MoxelCameraCaptureVideoRotationDeg(front));
    MoxelStopCameraCapture(back);
    MoxelStopCameraCapture(front);
    // This test does not use the camera fixture, so no TearDown empties the list for it.
    SetSyntheticCameras({});
}

TEST_F(CameraCaptureTest, CamerasAreListedInOrderWithTheirSide)
{
    // Points the device search at a folder that does not exist, so cameras attached to the test
    // machine cannot join the list.
    SetV4L2DeviceFolder("/nonexistent-pellmora-device-folder");
    SetSyntheticCameras({Camera("Back Camera", AVCaptureDevicePositionBack), Camera("Front Camera", AVCaptureDevicePositionFront)});
    ListedCameras().clear();
    MoxelEnumerateVideoDevices(nullptr, [](void*, const char* name, bool front) {
        ListedCameras().push_back(std::string(name) + (front ? " (front)" : ""));
    });
    EXPECT_EQ((std::vector<std::string>{"Back Camera", "Front Camera (front)"}), ListedCameras());
    LogCapture log;
    // Two cameras take the indices 0 and 1, so 2 is the first one out of range; a negative index
    // is refused in the same way.
    EXPECT_EQ(nullptr, MoxelInitCameraCapture(2, 640, 480, 30, nullptr)) << "past the list";
    EXPECT_EQ(nullptr, MoxelInitCameraCapture(-1, 640, 480, 30, nullptr));
    // The folder is a setting of the process and the fixture does not restore it, so the test
    // does.
    SetV4L2DeviceFolder("/dev");
}

TEST_F(CameraCaptureTest, ADeviceNodeThatRefusesToOpenGivesNoCamera)
{
    const fs::path folder = fs::temp_directory_path() / ("pellmora-video-" + std::to_string(getpid()));
    fs::create_directories(folder / "video0");  // a directory never opens for writing
    // This node is an ordinary file, which can be opened but does not answer as a camera. The two
    // nodes thus cover both ways for a device to be left out of the list.
    std::ofstream(folder / "video1") << "not a camera";
    SyntheticCameraConfig refused = Camera("Locked", AVCaptureDevicePositionBack);
    // Giving a synthetic camera a node makes its opening depend on that path: the camera is listed
    // at index 0, yet no capture can be made from it.
    refused.node = (folder / "video0").string();
    SetSyntheticCameras({refused});
    SetV4L2DeviceFolder(folder.string());
    LogCapture log;
    EXPECT_EQ(nullptr, MoxelInitCameraCapture(0, 640, 480, 30, nullptr)) << "the device input cannot be made";
    EXPECT_TRUE(EnumerateV4L2Devices().empty()) << "neither node is a camera";
    EXPECT_TRUE(log.Contains("refused to open"));
    SetV4L2DeviceFolder("/dev");
    fs::remove_all(folder);

    SyntheticCameraConfig opens = Camera("Open", AVCaptureDevicePositionBack);
    // The counterpart to the refusal: a node that does open lets the same kind of camera give a
    // capture, so it was the node that stopped the first one.
    opens.node = "/dev/null";
    SetSyntheticCameras({opens});
    void* capture = MoxelInitCameraCapture(0, 640, 480, 30, nullptr);
    EXPECT_NE(nullptr, capture);
    MoxelStopCameraCapture(capture);
}

using CameraCaptureGLES = DisplayGLESTest;

TEST_F(CameraCaptureGLES, EachFrameBecomesATextureRegisteredUnderTheWebcamTexture)
{
    // The display fixture records no shell assertions, so this test brings its own recorder.
    ShellRecording recording;
    SetSyntheticCameras({Camera("Back", AVCaptureDevicePositionBack, {{2.0, 60.0}})});
    WebCamCapture record;
    // The ID under which each frame's texture is registered; the lookup below must use the same
    // one.
    record.textureID = 4242;
    void* capture = MoxelInitCameraCapture(0, 352, 288, 60, &record);
    ASSERT_NE(nullptr, capture);
    MoxelStartCameraCapture(capture);
    ASSERT_TRUE(WaitForFrame(record));
    EXPECT_NE(0, record.nativeTexture);
    EXPECT_EQ(static_cast<uint32_t>(record.nativeTexture), GetGfxDevice().GetNativeTextureID(record.textureID))
        << "the device draws the webcam texture with the frame's texture";
    MoxelStopCameraCapture(capture);
    // Work still queued may hold on to a frame, so it is run before the counts are taken.
    DrainMainQueue();
    const TextureCacheObjectCounts counts = GetTextureCacheObjectCounts();
    EXPECT_EQ(0, counts.caches) << "stop releases the sampling's cache";
    EXPECT_EQ(0, counts.textures);
    EXPECT_EQ(0, counts.pixelBuffers);
    SetSyntheticCameras({});
}
