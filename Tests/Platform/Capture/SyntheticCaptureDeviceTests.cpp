// Synthetic cameras and driver frames: the configuration that lists the
// cameras (malformed entries refused whole), the moving test pattern, and
// YUYV frames turned into BGRA with short buffers refused, and special
// files in place of a camera's images skipped without a wait.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "Platform/Capture/AVCaptureDevice.h"
#include "Platform/Capture/SyntheticCaptureDevice.h"
#include "Tests/Support/BoundedWait.h"
#include "Tests/Support/LogCapture.h"
#include "Tests/Support/PlantedFiles.h"

// Feeds camera configurations, raw YUYV bytes and planted files to the synthetic capture code and
// checks what comes out. Parsing fills a list of SyntheticCameraConfig, one config builds a
// SyntheticCaptureDevice, and the device hands out CaptureFrame pixels between startStreaming and
// stopStreaming. Refusal is tested alongside success: a bad configuration leaves the caller's list
// alone, a wrongly sized buffer is not converted, and an unreadable image gives way to the test
// pattern. The image test runs the device under a time limit, because opening a FIFO with no
// writer can block.
TEST(SyntheticCameras, TheConfigurationListsCamerasAndRefusesMalformedEntries)
{
    std::vector<SyntheticCameraConfig> cameras;
    std::string error;
    ASSERT_TRUE(ParseSyntheticCameras(R"([{"name": "Desk", "position": "front", "frameRateRanges": [[2, 30], [2, 60]],
                                          "sizes": [[640, 480]], "images": ["a.png"], "lockable": false}, {}])",
                                      cameras, error))
        << error;
    ASSERT_EQ(2u, cameras.size());
    EXPECT_EQ("Desk", cameras[0].name);
    EXPECT_EQ(AVCaptureDevicePositionFront, cameras[0].position);
    ASSERT_EQ(2u, cameras[0].frameRateRanges.size());
    EXPECT_EQ(60.0, cameras[0].frameRateRanges[1].maxFrameRate);
    EXPECT_FALSE(cameras[0].lockable);
    // The second entry is an empty object, so its position comes from the defaults.
    EXPECT_EQ(AVCaptureDevicePositionBack, cameras[1].position);

    // In order: not an array, an entry that is not an object, an unknown position, a range with
    // its minimum above its maximum, a minimum rate of zero, a zero width, a width of 100000, and
    // text that breaks off.
    for (const char* bad : {"{}", "[1]", R"([{"position": "up"}])", R"([{"frameRateRanges": [[30, 2]]}])",
                            R"([{"frameRateRanges": [[0, 30]]}])", R"([{"sizes": [[0, 10]]}])",
                            R"([{"sizes": [[100000, 10]]}])", "[{"})
    {
        // Each bad text gets a fresh copy of the two cameras, so one case cannot affect the next.
        std::vector<SyntheticCameraConfig> kept = cameras;
        EXPECT_FALSE(ParseSyntheticCameras(bad, kept, error)) << bad;
        EXPECT_EQ(2u, kept.size()) << "a refused configuration changes nothing";
    }
}

TEST(CaptureFrames, YUYVBecomesBGRAAndShortBuffersAreRefused)
{
    // Y0 U Y1 V: white and black sharing neutral chroma, then pure red.
    const uint8_t yuyv[] = {235, 128, 16, 128, 81, 90, 81, 240};
    CaptureFrame frame;
    // Two rows of two pixels at 2 bytes each make 4 bytes a row and 8 in all, exactly the size of
    // the array.
    ASSERT_TRUE(ConvertYUYVToBGRA(yuyv, sizeof(yuyv), 4, 2, 2, frame));
    const uint8_t* pixels = frame.bgra.data();
    EXPECT_EQ((std::vector<uint8_t>{255, 255, 255, 255}), std::vector<uint8_t>(pixels, pixels + 4));
    EXPECT_EQ((std::vector<uint8_t>{0, 0, 0, 255}), std::vector<uint8_t>(pixels + 4, pixels + 8));
    // The second row starts at rowBytes. Bytes run blue, green, red, alpha, and the margins of 2
    // allow for rounding in the colour conversion.
    const uint8_t* red = pixels + frame.rowBytes;
    EXPECT_LE(red[0], 2);
    EXPECT_LE(red[1], 2);
    EXPECT_GE(red[2], 253);
    EXPECT_FALSE(ConvertYUYVToBGRA(yuyv, sizeof(yuyv) - 1, 4, 2, 2, frame)) << "one byte short";
    EXPECT_FALSE(ConvertYUYVToBGRA(yuyv, sizeof(yuyv), 3, 2, 2, frame)) << "rows shorter than their pixels";
    EXPECT_FALSE(ConvertYUYVToBGRA(yuyv, sizeof(yuyv), 4, 0, 2, frame));
}

TEST(SyntheticCameras, ThePatternMovesOnePixelPerFrameAndFramesComeAtTheConfiguredPace)
{
    SyntheticCameraConfig config;
    config.sizes = {{8, 4}};
    SyntheticCaptureDevice device(config);
    EXPECT_FALSE(device.supportsSize(640, 480)) << "only the listed sizes";
    ASSERT_TRUE(device.startStreaming(8, 4, 0.001));
    CaptureFrame first;
    CaptureFrame second;
    ASSERT_TRUE(device.readFrame(first, 1000));
    ASSERT_TRUE(device.readFrame(second, 1000));
    // 8 by 4 pixels of 4 bytes are 128 bytes, so the rows carry no padding.
    ASSERT_EQ(8u * 4u * 4u, second.bgra.size());
    uint8_t expected[4];
    // Column 3, row 2 of frame 1. Frames count from 0, so this is the second one read.
    SyntheticPatternPixel(3, 2, 1, expected);
    const uint8_t* pixel = second.bgra.data() + 2 * second.rowBytes + 3 * 4;
    EXPECT_EQ(std::vector<uint8_t>(expected, expected + 4), std::vector<uint8_t>(pixel, pixel + 4));
    EXPECT_EQ(first.bgra[(2 * 8 + 4) * 4], second.bgra[(2 * 8 + 3) * 4]) << "moved one pixel right";
    device.stopStreaming();
    EXPECT_FALSE(device.readFrame(first, 10)) << "no frames once stopped";
}

TEST(SyntheticCameras, APlantedFileInPlaceOfACameraImageIsSkippedAtOnce)
{
    const std::filesystem::path folder = MakeFreshFolder("pellmora-camera");
    // Past the largest camera image the device reads.
    const size_t largestImage = size_t{32} << 20;
    int number = 0;
    for (const PlantedFileCase& special : kPlantedFileCases)
    {
        // The running number gives each case its own path, which matters because a refusal is
        // logged once per path.
        const std::string path = (folder / ("frame-" + std::to_string(number++) + ".png")).string();
        ASSERT_TRUE(PlacePlantedFile(path, special.kind, largestImage)) << special.name;
        SyntheticCameraConfig config;
        config.images = {path};
        SyntheticCaptureDevice device(config);
        LogCapture log;
        bool started = false;
        // The last callback releases a reader stuck on the FIFO, so a blocked start fails this
        // test instead of hanging the run.
        EXPECT_TRUE(FinishesWithin(
            std::chrono::seconds(1), [&] { started = device.startStreaming(8, 4, 0.001); },
            [&] { UnblockFifoReader(path); }))
            << special.name;
        EXPECT_TRUE(started) << special.name << ": the test pattern stands in";
        EXPECT_TRUE(log.Contains("Camera image " + path + " could not be read")) << special.name;
        EXPECT_TRUE(log.Contains("The file '" + path + "' is not read")) << special.name << ":\n" << log.Text();
        device.stopStreaming();
    }
    std::filesystem::remove_all(folder);
}
