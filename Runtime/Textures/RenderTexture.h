// RenderTexture: a texture the cameras draw into, holding its stored size
// and colour format, and once created the device texture and colour
// surface behind it, into which the current target can be grabbed.
#pragma once

#include "Runtime/Textures/Texture.h"

class RenderSurfaceBase;

class RenderTexture : public Texture
{
    DECLARE_OBJECT_CLASS(RenderTexture, Texture, 84, false)
public:
    // Colour formats as the device numbers them.
    static constexpr int kFormatARGB32 = 0;

    RenderTexture(MemLabelIdentifier label, ObjectCreationMode mode) : Texture(label, mode) {}

    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    // Negative sizes read as 0.
    void SetWidth(int width);
    void SetHeight(int height);
    int GetColorFormat() const { return m_ColorFormat; }
    void SetColorFormat(int format) { m_ColorFormat = format; }

    int GetDataWidth() const override { return m_Width; }
    int GetDataHeight() const override { return m_Height; }

    // Makes the device texture and colour surface of the stored size and
    // format; false, making nothing, when the device cannot.
    bool Create();
    // Frees the device texture and surface; nothing when there are none.
    void Release();
    bool IsCreated() const { return m_ColorSurface != nullptr; }
    RenderSurfaceBase* GetColorSurface() const { return m_ColorSurface; }

    // The render texture the device draws into; null for the back buffer.
    static RenderTexture* GetActive();
    // Copies the rectangle of the current target into this texture.
    void GrabFromCurrentTarget(int x, int y, int width, int height);

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

private:
    int m_Width = 256;
    int m_Height = 256;
    int m_ColorFormat = kFormatARGB32;
    RenderSurfaceBase* m_ColorSurface = nullptr;
};
