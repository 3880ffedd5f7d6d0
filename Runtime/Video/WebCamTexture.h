// WebCamTexture: the video texture that shows a camera of the device. The
// shell turns every camera frame into a native texture, which is registered
// under the texture's ID, so drawing the texture draws the latest frame
// without a copy; a CPU copy is read only when asked for, once per frame.
// The cameras are listed with unique names. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Video/BaseVideoTexture.h"

struct WebCamCapture;

// A camera as scripts see it: its unique name and its flag word.
struct WebCamDevice
{
    static constexpr int32_t kFrontFacing = 1;

    std::string name;
    int32_t flags = 0;
};

// The cameras in the system's order, each named uniquely: a name already
// listed gets " 1", " 2", ... appended until it is not.
void GetWebCamDevices(std::vector<WebCamDevice>& list);

// The settings a camera texture is opened with.
class BaseWebCamTexture : public BaseVideoTexture
{
public:
    using BaseVideoTexture::BaseVideoTexture;

    virtual bool IsCreated() const = 0;

    int GetRequestedWidth() const { return m_RequestedWidth; }
    void SetRequestedWidth(int width) { m_RequestedWidth = width; }
    int GetRequestedHeight() const { return m_RequestedHeight; }
    void SetRequestedHeight(int height) { m_RequestedHeight = height; }
    float GetRequestedFPS() const { return m_RequestedFPS; }
    void SetRequestedFPS(float fps) { m_RequestedFPS = fps; }
    const std::string& GetDeviceName() const { return m_DeviceName; }
    void SetDeviceName(const std::string& name) { m_DeviceName = name; }

protected:
    int32_t m_RequestedWidth = 0;
    int32_t m_RequestedHeight = 0;
    float m_RequestedFPS = 0.0f;
    std::string m_DeviceName;
};

class WebCamTexture : public BaseWebCamTexture
{
    DECLARE_OBJECT_CLASS(WebCamTexture, BaseWebCamTexture, 158, false)
public:
    WebCamTexture(MemLabelIdentifier label, ObjectCreationMode mode);
    ~WebCamTexture() override;

    // The index of the camera to open: the one named exactly, or the first
    // for an empty name; -1, with the error logged, when there is none.
    static int FindDevice(const std::string& name);

    void ReleaseVideoMemory() override;
    // The current frame in memory (BGRA, bottom row first), read once per
    // frame; null without a capture.
    uint32_t* GetImageBuffer() override;
    void Update() override;
    // Opens the camera when it is not open, and starts it; playing even when
    // no camera could be opened.
    void Play() override;
    void Pause() override;
    // Ends the capture and drops the CPU copy.
    void Stop() override;
    int GetVideoRotationAngle() const override;
    bool IsVideoVerticallyMirrored() const override;
    int GetImageFormat() const override;
    bool IsCreated() const override { return m_IsCreated; }

    const WebCamCapture* GetCapture() const { return m_Capture; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

private:
    void Create();
    void EndCapture();
    void ReleaseFrameCopy();

    bool m_IsCreated = false;
    // Whether m_ImageBuffer is a frame copy (one allocation of its own)
    // rather than a padded image.
    bool m_ImageBufferIsFrameCopy = false;
    WebCamCapture* m_Capture = nullptr;
};

// Enters the class in the registry as its stored form knows it: 158 on
// Texture (27), Texture registered first when needed.
void RegisterWebCamTextureClass();
