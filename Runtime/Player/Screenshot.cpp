// The screenshot request, its capture on the main thread and the writer thread.
#include "Runtime/Player/Screenshot.h"

#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StaticInitCleanup.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/IMGUI/DevicePainter/GUIDevicePainter.h"
#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Player/PlayerLoopCallbacks.h"
#include "Runtime/Support/CoreString.h"
#include "Runtime/Textures/AnisoLimits.h"
#include "Runtime/Textures/Texture.h"
#include "Runtime/Images/ImageEncodingPNG.h"
#include "Runtime/Images/TextureFormat.h"
#include "Runtime/Threading/Thread.h"

namespace
{
// Must match kTexFormatRGBA32, the format of the capture and tile images, because the size check
// and the pixel copy both use it.
constexpr int kCapturePixelBytes = 4;
// The largest capture accepted: its pixels must be addressable as int rows.
constexpr uint64_t kMaxCaptureBytes = 0x7FFFFFFF;
constexpr int kSupersampleAniso = 16;

// A non-null path is what marks a request as pending; superSize means nothing without it.
struct ScreenshotRequest
{
    int32_t superSize = 0;
    char* path = nullptr;
};

// Handed over to the writer thread, which deletes it with the same label it was allocated with.
struct ScreenshotJob
{
    CoreString path;
    Image image;
};

ScreenshotRequest g_Request;
Thread* g_Writer = nullptr;

// Does nothing when the thread object exists, since both the start-up entry and StartWriter call
// it.
void CreateWriterThread(void*)
{
    if (g_Writer == nullptr)
        g_Writer = LabelNewObject<Thread>(kMemThreadId);
}

void DestroyWriterThread(void*)
{
    if (g_Writer == nullptr)
        return;
    // The thread may still be writing a file, so it has to finish before its object is deleted.
    g_Writer->WaitForExit();
    LabelDeleteObject(g_Writer, kMemThreadId);
    g_Writer = nullptr;
}

StaticInitCleanupEntry s_WriterEntry(&CreateWriterThread, &DestroyWriterThread, 0);

void FreeRequestPath()
{
    if (g_Request.path != nullptr)
        LabelFree(g_Request.path, kMemStringId);
    // Clearing the pointer ends the pending state and makes a second call harmless.
    g_Request.path = nullptr;
}

// Creates the file anew without following a link in its place.
bool WriteNewFile(const char* path, const DynamicArray<uint8_t>& bytes)
{
    const int descriptor = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (descriptor < 0)
        return false;
    size_t written = 0;
    // write may take fewer bytes than asked, so each pass goes on where the last one stopped: if
    // 4096 of 10000 bytes went out, the next call offers the 5904 from offset 4096.
    while (written < bytes.size())
    {
        const ssize_t count = write(descriptor, bytes.data() + written, bytes.size() - written);
        if (count <= 0)
            break;
        written += static_cast<size_t>(count);
    }
    // close comes first in the condition so that the descriptor is released after a short write
    // too; either failure reports false.
    return close(descriptor) == 0 && written == bytes.size();
}

// Runs on the writer thread and owns the job from here on, so the main thread must not touch it
// after Run.
void* ScreenshotWriterThread(void* data)
{
    auto* job = static_cast<ScreenshotJob*>(data);
    // The alpha channel is dropped.
    Image rgb(job->image.GetWidth(), job->image.GetHeight(), kTexFormatRGB24);
    DynamicArray<uint8_t> png(kMemTextureId);
    rgb.BlitImage(job->image);
    // The file is opened only after encoding has succeeded, so a failed encode leaves an existing
    // file of that name as it was.
    if (!EncodeImageToPNG(rgb, png) || !WriteNewFile(job->path.c_str(), png))
        LogError("Failed to store screen shot");
    LabelDeleteObject(job, kMemTextureId);
    return nullptr;
}

// (width × n) × (height × n) × 4 in 64 bits; false when it is empty or too large.
bool CaptureSizeFits(int width, int height, int n)
{
    if (width <= 0 || height <= 0 || n <= 0)
        return false;
    const uint64_t columns = static_cast<uint64_t>(width) * static_cast<uint64_t>(n);
    const uint64_t rows = static_cast<uint64_t>(height) * static_cast<uint64_t>(n);
    // The limit comes to 536870911 pixels. A 1920 x 1080 window with n = 16 gives 30720 x 17280 =
    // 530841600 and fits; n = 17 gives 599270400 and is refused.
    return columns * rows <= kMaxCaptureBytes / kCapturePixelBytes;
}

// Holds the instance ID instead of a pointer, because a texture may be destroyed while the tiles
// render; the restore then skips it.
struct SavedMipBias
{
    int32_t instanceID;
    float bias;
};

// Each mip-mapped 2D texture samples 1 + log2(n) levels sharper, so the
// n x n renders average to what one render at the large size would show.
std::vector<SavedMipBias> SharpenMipMappedTextures(int n)
{
    ObjectPointerList textures;
    Object::FindAllDerivedObjects(Texture2D::kClassID, &textures, false);
    std::vector<SavedMipBias> saved;
    // For n = 2 this is 2 levels and for n = 4 it is 3, so a texture with a bias of 0.5 renders at
    // -2.5 when n is 4.
    const float sharpening = 1.0f + std::log2(static_cast<float>(n));
    for (Object* object : textures)
    {
        auto* texture = static_cast<Texture2D*>(object);
        if (texture->GetDimension() != kTextureDimension2D || !texture->HasMipMap())
            continue;
        saved.push_back(SavedMipBias{texture->GetInstanceID(), texture->GetMipMapBias()});
        texture->SetMipMapBias(texture->GetMipMapBias() - sharpening);
    }
    return saved;
}

void RestoreMipBiases(const std::vector<SavedMipBias>& saved)
{
    for (const SavedMipBias& entry : saved)
    {
        if (auto* texture = DynamicObjectCast<Texture2D>(Object::IDToPointer(entry.instanceID)))
            texture->SetMipMapBias(entry.bias);
    }
}

struct SavedCameraViewport
{
    int32_t instanceID;
    Rectf viewport;
};

std::vector<SavedCameraViewport> SaveOnscreenCameras()
{
    std::vector<SavedCameraViewport> saved;
    for (int32_t cameraID : GetRenderManager().GetOnscreenCameras())
    {
        if (const auto* camera = DynamicObjectCast<Camera>(Object::IDToPointer(cameraID)))
            saved.push_back(SavedCameraViewport{cameraID, camera->GetNormalizedViewportRect()});
    }
    return saved;
}

// Moves each camera's image by (i / n - 0.5, m / n - 0.5) pixels through
// its projection; cameras destroyed meanwhile are skipped.
void ShiftCameras(const std::vector<SavedCameraViewport>& cameras, int i, int m, int n)
{
    for (const SavedCameraViewport& saved : cameras)
    {
        auto* camera = DynamicObjectCast<Camera>(Object::IDToPointer(saved.instanceID));
        if (camera == nullptr)
            continue;
        // Drops the shift of the previous tile; without this the offsets would add up from one
        // render to the next.
        camera->ResetProjectionMatrix();
        const Rectf r = camera->GetCameraRect(false);
        Matrix4x4f projection = camera->GetProjectionMatrix();
        // Clip space is 2 units wide, so a pixel is 1 / (width / 2) of it. With n = 4 the offsets
        // for i = 0 to 3 are -0.5, -0.25, 0 and 0.25 pixels.
        const float dx = (static_cast<float>(i) / n - 0.5f) / (r.width * 0.5f);
        const float dy = (static_cast<float>(m) / n - 0.5f) / (r.height * 0.5f);
        if (camera->GetOrthographic())
        {
            // An orthographic projection keeps w at 1, so the translation column moves the image
            // directly.
            projection.Get(0, 3) -= dx;
            projection.Get(1, 3) -= dy;
        }
        else
        {
            // Perspective divides by a w of -z, so dx added to the z column comes out as -dx, the
            // same shift as in the orthographic branch.
            projection.Get(0, 2) += dx;
            projection.Get(1, 2) += dy;
        }
        camera->SetProjectionMatrix(projection);
    }
}

void RestoreCameras(const std::vector<SavedCameraViewport>& cameras)
{
    for (const SavedCameraViewport& saved : cameras)
    {
        if (auto* camera = DynamicObjectCast<Camera>(Object::IDToPointer(saved.instanceID)))
        {
            camera->SetNormalizedViewportRect(saved.viewport);
            // The camera would otherwise keep the projection of the last tile.
            camera->ResetProjectionMatrix();
        }
    }
}

// The n × n renders, each with the cameras shifted by a sub-pixel,
// interleaved into the image, with the sharpest texture filtering while
// they render.
bool CaptureSupersampled(GfxDevice& device, Image& image, int left, int bottom, int w, int h, int n)
{
    Image tile(w, h, kTexFormatRGBA32);
    // Cameras, filtering limits and mip biases are saved before the first tile changes them, and
    // are put back after the last one.
    const std::vector<SavedCameraViewport> cameras = SaveOnscreenCameras();
    const AnisoLimits savedAniso = GetAnisoLimits();
    // Raising the minimum along with the maximum forces the level on textures that ask for less.
    SetAnisoLimits(kSupersampleAniso, kSupersampleAniso);
    const std::vector<SavedMipBias> savedBiases = SharpenMipMappedTextures(n);
    for (int m = 0; m < n; ++m)
    {
        for (int i = 0; i < n; ++i)
        {
            ShiftCameras(cameras, i, m, n);
            GetRenderManager().RenderCameras();
            // Each tile is a complete new frame, so the GUI and the canvas overlay are drawn again
            // over the cameras' output.
            if (GUIManager* gui = GetGUIManagerPtr())
            {
                const GUIDevicePaintScope painting;
                gui->Repaint();
            }
            if (PlayerLoopCallbacks::Function overlay = GetPlayerLoopCallbacks().CanvasRenderOverlay)
                overlay();
            // The tile must be read before the next pass renders over it; the one tile image is
            // reused for all n x n passes.
            device.ReadbackImage(tile, left, bottom, w, h, 0, 0);
            for (int j = 0; j < h; ++j)
            {
                const uint8_t* source = tile.GetRowPtr(j);
                // Render (i, m) fills every n-th column from i and every n-th row from m. With n =
                // 2, pixel k = 3, j = 1 of render i = 1, m = 0 lands in column 7, row 2.
                uint8_t* destination = image.GetRowPtr(j * n + m);
                for (int k = 0; k < w; ++k)
                    std::memcpy(destination + static_cast<size_t>(k * n + i) * kCapturePixelBytes,
                                source + static_cast<size_t>(k) * kCapturePixelBytes, kCapturePixelBytes);
            }
        }
    }
    SetAnisoLimits(savedAniso.minimum, savedAniso.maximum);
    RestoreMipBiases(savedBiases);
    RestoreCameras(cameras);
    return true;
}

// Waits for the previous file, then hands the image to the writer.
void StartWriter(const char* path, Image&& image)
{
    auto* job = LabelNewObject<ScreenshotJob>(kMemTextureId);
    job->path = path;
    job->image = std::move(image);
    CreateWriterThread(nullptr);
    // There is one thread object, so its previous run must have ended before Run starts it again.
    // This also means that no more than one image is being written at a time.
    g_Writer->WaitForExit();
    g_Writer->Run(&ScreenshotWriterThread, job);
}
}  // namespace

bool RequestScreenshot(const char* path, int superSize)
{
    const std::string resolved = ResolveScreenshotPath(path);
    if (resolved.empty())
        return false;
    // A new request replaces one not yet captured. A refused path has returned above, so it leaves
    // the earlier request pending.
    FreeRequestPath();
    g_Request.path = static_cast<char*>(LabelAlloc(resolved.size() + 1, 1, kMemStringId));
    std::memcpy(g_Request.path, resolved.c_str(), resolved.size() + 1);
    g_Request.superSize = superSize;
    return true;
}

bool IsScreenshotPending() { return g_Request.path != nullptr; }

void CaptureScreenshotNow()
{
    if (g_Request.path == nullptr)
        return;
    const int n = g_Request.superSize < 2 ? 1 : g_Request.superSize;
    const RenderWindowRect& window = GetRenderManager().GetWindowRect();
    const int w = static_cast<int>(window.width);
    const int h = static_cast<int>(window.height);
    const int left = static_cast<int>(window.x);
    const int bottom = static_cast<int>(window.y);
    GfxDevice* device = GetGfxDeviceUnchecked();

    bool captured = false;
    Image image;
    // Checked before the image is created, so an oversized request never reaches the allocation.
    if (!CaptureSizeFits(w, h, n))
    {
        LogError("Screenshot refused: the capture's size is empty or too large.");
    }
    else if (device != nullptr)
    {
        image = Image(w * n, h * n, kTexFormatRGBA32);
        // A plain capture reads back the frame already drawn; a supersampled one has to render the
        // scene again n x n times.
        captured = n == 1 ? device->ReadbackImage(image, left, bottom, w, h, 0, 0)
                          : CaptureSupersampled(*device, image, left, bottom, w, h, n);
    }
    if (captured)
        StartWriter(g_Request.path, std::move(image));
    else
        LogError("Failed to capture screen shot");
    // Cleared after a failure as well, or the request would stay pending and be tried again.
    FreeRequestPath();
}

void WaitForScreenshotWriter()
{
    if (g_Writer != nullptr)
        g_Writer->WaitForExit();
}
