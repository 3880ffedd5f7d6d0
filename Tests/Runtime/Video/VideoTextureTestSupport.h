// Video textures on the recording texture device, with a camera capture
// that stands in for the shell's: cameras listed from a table, opened or
// refused, and frames delivered and read when a test says so. The fixture
// installs both and the video texture classes, and removes them again.
#pragma once

#include <string>
#include <vector>

#include "Runtime/Video/BaseVideoTexture.h"
#include "Runtime/Video/WebCamCapture.h"
#include "Runtime/Video/WebCamTexture.h"
#include "Tests/Runtime/Textures/TextureTestDevice.h"

struct FakeCamera
{
    std::string name;
    bool frontFacing = false;
    bool opens = true;
};

// What the stand-in capture was asked; one camera open at a time.
struct FakeCaptureState
{
    std::vector<FakeCamera> cameras;
    int openedIndex = -1;
    int requestedWidth = 0;
    int requestedHeight = 0;
    int requestedFPS = 0;
    WebCamCapture* record = nullptr;
    int starts = 0;
    int pauses = 0;
    int stops = 0;
    int reads = 0;
    int frameWidth = 0;
    int frameHeight = 0;
    int rotation = 0;
    bool flipped = false;
};

FakeCaptureState& FakeCapture();
const CameraCaptureAccess& FakeCameraCaptureAccess();

namespace video_texture_test
{
// Registers the video texture classes before the texture fixture runs the registration.
struct VideoClassRegistration
{
    VideoClassRegistration();
};
}  // namespace video_texture_test

class VideoTextureTest : private video_texture_test::VideoClassRegistration, public TextureTestFixture
{
protected:
    VideoTextureTest();
    ~VideoTextureTest() override;

    // Sets the non-power-of-two support: 0 none, 2 full.
    void SetNonPowerOfTwo(int level) { GetDeviceCaps().npotLevel = level; }
    // A camera frame of width x height reaching the open camera's record.
    void DeliverFrame(intptr_t nativeTexture, int width, int height);
};
