// The camera texture: its device list, the capture it opens, starts,
// pauses and ends through the shell, the frames it takes and copies, and
// the shell's installed capture and frame delivery.
#include "Runtime/Video/WebCamTexture.h"

#include <cmath>
#include <limits>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/metal/MetalDisplayAccess.h"
#include "Runtime/Images/TextureFormat.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Serialize/Transfer.h"
#include "Runtime/Video/WebCamCapture.h"

namespace
{
const char* const kNoWebcamsMessage = "No available webcams are found. Either there is no webcam connected, or they "
                                      "are all in use by other applications (like Skype).";

// The suffixes pile up on the name already tried, because each pass appends to the same string.
// Three cameras called "Cam" are listed as "Cam", "Cam 1" and "Cam 1 2". A null name counts as
// empty and takes part in the same scheme.
void AppendUniquelyNamedDevice(void* context, const char* name, bool frontFacing)
{
    auto& list = *static_cast<std::vector<WebCamDevice>*>(context);
    std::string unique = name != nullptr ? name : "";
    int counter = 1;
    const auto taken = [&list](const std::string& text) {
        for (const WebCamDevice& device : list)
            if (device.name == text)
                return true;
        return false;
    };
    while (taken(unique))
        unique += FormatString(" %d", counter++);
    list.push_back(WebCamDevice{unique, frontFacing ? WebCamDevice::kFrontFacing : 0});
}

// A frame rate from a script as the whole number the shell takes; one outside int's range asks for none.
int RequestedFrameRate(float fps)
{
    const float whole = std::trunc(fps);
    // The test is negated so that NaN, which fails both comparisons, also gives 0. int's maximum
    // rounds up to 2147483648 as a float, hence the strict upper bound; the minimum is exact.
    // 29.97 gives 29.
    if (!(whole >= static_cast<float>(std::numeric_limits<int>::min()) &&
          whole < static_cast<float>(std::numeric_limits<int>::max())))
        return 0;
    return static_cast<int>(whole);
}

bool IsMetalRenderer() { return IsGfxDevice() && GetGfxDevice().GetRenderer() == kGfxRendererMetal; }

// Installed by the shell, which sits above the engine.
const CameraCaptureAccess* g_CameraCaptureAccess = nullptr;
}  // namespace

// Only the pointer is kept, so the table must outlive its use. Play, Pause, Update and the other
// per-frame calls use it unchecked while a camera is open, so it has to stay installed until the
// capture has ended.
void SetCameraCaptureAccess(const CameraCaptureAccess* access) { g_CameraCaptureAccess = access; }

const CameraCaptureAccess* GetCameraCaptureAccess() { return g_CameraCaptureAccess; }

void WebCamTextureFrameReady(intptr_t nativeTexture, void* capture)
{
    // The pointer is the record that Create handed to initCapture.
    auto* record = static_cast<WebCamCapture*>(capture);
    if (record == nullptr)
        return;
    record->nativeTexture = nativeTexture;
    // The two flags serve separate readers: newFrame is consumed by Update, while clearing
    // frameRead makes the next GetImageBuffer read memory again. A second frame before either has
    // run simply replaces the first.
    record->newFrame = true;
    record->frameRead = false;
    // Without a device (headless start-up, tests) the frame is kept for reading only.
    if (IsGfxDevice() && record->textureID != 0)
        GetGfxDevice().RegisterNativeTexture(record->textureID, nativeTexture);
}

void GetWebCamDevices(std::vector<WebCamDevice>& list)
{
    list.clear();
    // With no access installed the list stays empty, and FindDevice then reports that there is no
    // camera.
    if (const CameraCaptureAccess* access = GetCameraCaptureAccess())
        access->enumerateDevices(&list, &AppendUniquelyNamedDevice);
}

WebCamTexture::WebCamTexture(MemLabelIdentifier label, ObjectCreationMode mode) : BaseWebCamTexture(label, mode) {}

WebCamTexture::~WebCamTexture()
{
    EndCapture();
    ReleaseFrameCopy();
}

// The search goes over the uniquely made names, so "Cam 1" picks the second of two cameras called
// "Cam". The result is a position in a list enumerated afresh on each call, not a lasting
// identifier.
int WebCamTexture::FindDevice(const std::string& name)
{
    std::vector<WebCamDevice> devices;
    GetWebCamDevices(devices);
    if (!name.empty())
    {
        for (size_t i = 0; i < devices.size(); ++i)
            if (devices[i].name == name)
                return static_cast<int>(i);
        LogError(("Cannot find webcam device " + name + ".").c_str());
        return -1;
    }
    if (!devices.empty())
        return 0;
    LogError(kNoWebcamsMessage);
    return -1;
}

void WebCamTexture::Create()
{
    m_ImageBufferEnabled = false;
    const int device = FindDevice(m_DeviceName);
    const CameraCaptureAccess* access = GetCameraCaptureAccess();
    if (device < 0 || access == nullptr)
        return;
    m_Capture = new WebCamCapture();
    // The record is given its texture ID before the shell receives it, so that any frame delivered
    // from then on can be registered under that ID.
    m_Capture->textureID = GetTextureID();
    m_Capture->controller =
        access->initCapture(device, m_RequestedWidth, m_RequestedHeight, RequestedFrameRate(m_RequestedFPS), m_Capture);
    m_IsCreated = m_Capture->controller != nullptr;
    if (!m_IsCreated)
    {
        // m_IsCreated is false here, so Stop frees the record without calling stopCapture on a
        // null controller.
        Stop();
        return;
    }
    if (IsMetalRenderer())
        BindMetalPlaceholderTexture(GetTextureID());
}

void WebCamTexture::Play()
{
    if (!m_IsCreated)
        Create();
    // Checked again because Create may have failed. In that case the texture still counts as
    // playing, and the next Play tries to open the camera again.
    if (m_IsCreated)
        GetCameraCaptureAccess()->startCapture(m_Capture->controller);
    m_IsPlaying = true;
}

void WebCamTexture::Pause()
{
    // The capture and its record are kept, so a later Play restarts the same camera without
    // Create.
    if (m_IsCreated)
        GetCameraCaptureAccess()->pauseCapture(m_Capture->controller);
    m_IsPlaying = false;
}

void WebCamTexture::Stop()
{
    // The record of a camera that failed to open goes too: nothing else would free it.
    EndCapture();
    ReleaseFrameCopy();
    m_IsPlaying = false;
}

void WebCamTexture::EndCapture()
{
    // The shell was given the record's address, so the capture is stopped before the record is
    // deleted. The fields are then reset, which makes a repeated call, such as the destructor's
    // after Stop, do nothing.
    if (m_IsCreated)
        if (const CameraCaptureAccess* access = GetCameraCaptureAccess())
            access->stopCapture(m_Capture->controller);
    delete m_Capture;
    m_Capture = nullptr;
    m_IsCreated = false;
}

void WebCamTexture::ReleaseVideoMemory()
{
    // A frame copy comes from LabelAlloc in GetImageBuffer and must go back through LabelFree; any
    // other buffer is left to the base class.
    if (m_ImageBufferIsFrameCopy)
        ReleaseFrameCopy();
    else
        Super::ReleaseVideoMemory();
}

void WebCamTexture::ReleaseFrameCopy()
{
    if (!m_ImageBufferIsFrameCopy)
        return;
    LabelFree(m_ImageBuffer, GetMemoryLabel());
    m_ImageBuffer = nullptr;
    m_ImageBufferIsFrameCopy = false;
}

uint32_t* WebCamTexture::GetImageBuffer()
{
    if (!m_IsCreated || m_Capture == nullptr)
        return nullptr;
    // Until WebCamTextureFrameReady clears the flag, repeated calls return the same copy without
    // asking the shell.
    if (m_Capture->frameRead)
        return m_ImageBuffer;
    const CameraCaptureAccess& access = *GetCameraCaptureAccess();
    int width = 0;
    int height = 0;
    access.captureSize(m_Capture->controller, &width, &height);
    // No frame yet: nothing to read.
    if (width <= 0 || height <= 0)
        return nullptr;
    m_VideoWidth = width;
    m_VideoHeight = height;
    // The copy is reused while the frame size holds. A change of size, or a buffer that is not a
    // frame copy, forces a new allocation.
    if (!(m_ImageBuffer != nullptr && m_ImageBufferIsFrameCopy && m_TextureWidth == width && m_TextureHeight == height))
    {
        ReleaseVideoMemory();
        m_PaddedWidth = m_TextureWidth = width;
        m_PaddedHeight = m_TextureHeight = height;
        // Widening before multiplying keeps the product out of int's range limits. A 1280 by 720
        // frame takes 3686400 bytes.
        const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * sizeof(uint32_t);
        m_ImageBuffer = static_cast<uint32_t*>(LabelAlloc(bytes, 16, GetMemoryLabel()));
        m_ImageBufferIsFrameCopy = true;
    }
    access.readToMemory(m_Capture->controller, m_ImageBuffer, width, height);
    m_Capture->frameRead = true;
    return m_ImageBuffer;
}

void WebCamTexture::Update()
{
    if (!m_IsCreated || m_Capture == nullptr || !m_Capture->newFrame)
        return;
    int width = 0;
    int height = 0;
    GetCameraCaptureAccess()->captureSize(m_Capture->controller, &width, &height);
    m_VideoWidth = width;
    m_VideoHeight = height;
    // Only unset sizes are filled in here; GetImageBuffer replaces them later if the frame size
    // changes.
    if (m_PaddedWidth == 0 || m_PaddedHeight == 0)
    {
        m_PaddedWidth = m_TextureWidth = width;
        m_PaddedHeight = m_TextureHeight = height;
    }
    // Repeated for each new frame, since every delivery registers a native texture under this ID
    // anew.
    if (IsGfxDevice() && !IsMetalRenderer())
    {
        GfxDevice& device = GetGfxDevice();
        device.SetTexture(kShaderStageFragment, 0, 0, GetTextureID(), kTextureDimension2D,
                          std::numeric_limits<float>::infinity());
        device.SetTextureParams(GetTextureID(), kTextureDimension2D, kTextureFilterBilinear, kTextureWrapClamp, 1, 0.0f,
                                false, kTextureColorSpaceLinear);
    }
    m_DidUpdateThisFrame = true;
    // Cleared last, so one delivered frame marks the texture as updated only once.
    m_Capture->newFrame = false;
}

int WebCamTexture::GetVideoRotationAngle() const
{
    if (!m_IsCreated || m_Capture == nullptr)
        return 0;
    return GetCameraCaptureAccess()->videoRotationDeg(m_Capture->controller);
}

bool WebCamTexture::IsVideoVerticallyMirrored() const
{
    if (!m_IsCreated || m_Capture == nullptr)
        return false;
    return GetCameraCaptureAccess()->isFlipped(m_Capture->controller);
}

// Four bytes a pixel, matching the uint32_t elements that GetImageBuffer allocates.
int WebCamTexture::GetImageFormat() const { return kTexFormatBGRA32; }

void RegisterWebCamTextureClass()
{
    // The lookup keeps Texture from being registered twice when another class has already entered
    // it.
    if (Object::ClassIDToClassInfo(Texture::kClassID) == nullptr)
        RegisterClassInfoOf<Texture>();
    Object::RegisterClassInfo(WebCamTexture::kClassID, Texture::kClassID, WebCamTexture::GetTypeString(),
                              static_cast<int>(sizeof(WebCamTexture)), &ProduceObjectOfClass<WebCamTexture>,
                              WebCamTexture::kIsAbstract, false);
}

// Adds no fields of its own: the requested size, rate, device name and capture state are not
// transferred here.
template <class TransferFunction>
void WebCamTexture::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

IMPLEMENT_OBJECT_TRANSFERS(WebCamTexture)
INSTANTIATE_OBJECT_TRANSFER_TEMPLATE(WebCamTexture);
