// The stand-in camera capture and the video texture fixture.
#include "Tests/Runtime/Video/VideoTextureTestSupport.h"

#include <cstring>

#include "Runtime/Objects/ClassRegistration.h"

namespace
{
// The controller handle the stand-in hands out.
int s_Controller = 0;

// Each entry is reported in table order, so a camera's position in the table is the index
// InitCapture is later given.
void EnumerateDevices(void* context, CameraCaptureAccess::DeviceCallback callback)
{
    for (const FakeCamera& camera : FakeCapture().cameras)
        callback(context, camera.name.c_str(), camera.frontFacing);
}

// The request is recorded before it is judged, so a test can read what was asked even when the
// camera is refused. An index outside the table, -1 included, or a camera whose opens is false
// gives null and leaves the record as it was.
void* InitCapture(int deviceIndex, int width, int height, int fps, void* capture)
{
    FakeCaptureState& state = FakeCapture();
    state.openedIndex = deviceIndex;
    state.requestedWidth = width;
    state.requestedHeight = height;
    state.requestedFPS = fps;
    if (deviceIndex < 0 || static_cast<size_t>(deviceIndex) >= state.cameras.size() ||
        !state.cameras[static_cast<size_t>(deviceIndex)].opens)
        return nullptr;
    // Kept so that DeliverFrame can address its frames to the open camera; StopCapture clears it
    // again.
    state.record = static_cast<WebCamCapture*>(capture);
    return &s_Controller;
}

void StartCapture(void*) { ++FakeCapture().starts; }
void PauseCapture(void*) { ++FakeCapture().pauses; }
void StopCapture(void*)
{
    ++FakeCapture().stops;
    FakeCapture().record = nullptr;
}

void CaptureSize(void*, int* width, int* height)
{
    *width = FakeCapture().frameWidth;
    *height = FakeCapture().frameHeight;
}

// Pixel (x, y) of the copy holds y * 1000 + x, with the count of reads so far in its top byte.
void ReadToMemory(void*, void* destination, int width, int height)
{
    FakeCaptureState& state = FakeCapture();
    // Counted before the pixels are written, so the first copy carries 1 in its top byte. Pixel
    // (3, 2) then holds 2003 | 1 << 24.
    ++state.reads;
    auto* pixels = static_cast<uint32_t*>(destination);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels[static_cast<size_t>(y) * width + x] =
                static_cast<uint32_t>(y * 1000 + x) | (static_cast<uint32_t>(state.reads) << 24);
}

int RotationDeg(void*) { return FakeCapture().rotation; }
bool IsFlipped(void*) { return FakeCapture().flipped; }

const CameraCaptureAccess kFakeAccess = {&EnumerateDevices, &InitCapture,  &StartCapture, &PauseCapture, &StopCapture,
                                         &CaptureSize,      &ReadToMemory, &RotationDeg,  &IsFlipped};
}  // namespace

// The capture callbacks share this one state, which is built on first use and lives until the
// process ends.
FakeCaptureState& FakeCapture()
{
    static FakeCaptureState s_State;
    return s_State;
}

const CameraCaptureAccess& FakeCameraCaptureAccess() { return kFakeAccess; }

video_texture_test::VideoClassRegistration::VideoClassRegistration()
{
    // The static's initialiser runs once per process, so the classes are registered a single time
    // however many fixtures are built. The comma expression turns the calls into a value to
    // initialise it with.
    static const bool registered = (RegisterClassCallbacksOf<BaseVideoTexture>(),
                                    Object::RegisterClassCallbacks(WebCamTexture::kClassID, &RegisterWebCamTextureClass,
                                                                   nullptr, nullptr, nullptr),
                                    true);
    (void)registered;
}

VideoTextureTest::VideoTextureTest()
{
    // The state outlives each test, so cameras and counts left by the previous one are cleared
    // here.
    FakeCapture() = FakeCaptureState{};
    SetCameraCaptureAccess(&kFakeAccess);
    BaseVideoTexture::InitializeClass();
}

VideoTextureTest::~VideoTextureTest()
{
    // The textures go first, while the capture they end is still installed.
    for (Texture* texture : m_Textures)
        DestroySingleObject(texture);
    m_Textures.clear();
    BaseVideoTexture::CleanupClass();
    SetCameraCaptureAccess(nullptr);
}

void VideoTextureTest::DeliverFrame(intptr_t nativeTexture, int width, int height)
{
    // The size is set before the frame is announced, so CaptureSize already answers with it if the
    // announcement asks.
    FakeCapture().frameWidth = width;
    FakeCapture().frameHeight = height;
    // A failed ASSERT returns from this function only; the calling test runs on without the frame.
    ASSERT_NE(nullptr, FakeCapture().record) << "no camera is open";
    WebCamTextureFrameReady(nativeTexture, FakeCapture().record);
}
