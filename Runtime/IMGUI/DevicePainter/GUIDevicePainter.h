// GUIDevicePainter: puts the GUI's quads on the current render target of a
// graphics device that runs GLSL programs (OpenGL ES, headless EGL
// included). A pass's quads are collected in order into one vertex buffer
// and drawn at the pass's end, one draw per run of quads sharing a texture,
// with one program that multiplies the texel by the quad's colour; glyph
// atlases are uploaded white with coverage as alpha, so text and
// backgrounds share that program. Textures are uploaded on first use and
// kept until the painter goes or their object does.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/IMGUI/GUIPainter.h"
#include "Runtime/Numerics/Matrix4x4.h"

class FontFace;
class GfxDevice;
class VertexBuffer;
class GUIPainterProgram;
class IGUIClipDevice;

class GUIDevicePainter final : public IGUIPainter
{
public:
    explicit GUIDevicePainter(GfxDevice& device);
    ~GUIDevicePainter();
    GUIDevicePainter(const GUIDevicePainter&) = delete;
    GUIDevicePainter& operator=(const GUIDevicePainter&) = delete;

    // False when the device cannot build the painter's program (a null
    // device, or one without GLSL programs; logged once); such a painter
    // draws nothing. The program is built on the first ask.
    bool IsUsable();
    // True once the program was tried and could not be built.
    bool IsKnownUnusable() const;
    GfxDevice& GetDevice() const { return m_Device; }

    // Installs the painter for a pass. At the first quad it prepares the
    // device to draw GUI pixels (origin top left) over the whole current
    // render target; End draws what is pending, puts the device's matrices,
    // viewport and scissor back and uninstalls the painter.
    void Begin();
    void End();

    void DrawQuad(const GUIQuad& quad) override;
    bool GetTextureSize(int32_t textureInstanceID, int32_t& width, int32_t& height) override;

    // Drops the device textures and program without asking the device:
    // for when the device is already gone.
    void Abandon();

private:
    struct UploadedTexture
    {
        TextureID texture = 0;
        // The image or atlas version uploaded: a changed image is uploaded
        // again.
        uint32_t version = 0;
        int32_t width = 0;
        int32_t height = 0;
    };

    // A run of consecutive quads drawn with one texture.
    struct Run
    {
        int32_t textureInstanceID = 0;
        const FontFace* font = nullptr;
        uint32_t firstVertex = 0;
        uint32_t vertexCount = 0;
    };
    // Position, colour bytes and texture coordinates: 24 bytes.
    struct Vertex
    {
        float x, y, z;
        uint8_t rgba[4];
        float u, v;
    };

    bool PrepareDevice();
    void Flush();
    // The device texture of the pending batch, uploaded when new or
    // changed; 0 when there is nothing to draw with.
    TextureID PrepareAtlas(const FontFace& font);
    TextureID PrepareTexture2D(int32_t instanceID);
    void DeleteResources();

    GfxDevice& m_Device;
    std::unique_ptr<GUIPainterProgram> m_Program;
    std::unordered_map<int32_t, UploadedTexture> m_Textures;
    std::unordered_map<const FontFace*, UploadedTexture> m_Atlases;
    // The pass's quads waiting to be drawn.
    std::vector<Vertex> m_Vertices;
    std::vector<Run> m_Runs;
    VertexBuffer* m_VertexBuffer = nullptr;
    bool m_ProgramTried = false;
    bool m_Began = false;
    bool m_Prepared = false;
    IGUIPainter* m_PreviousPainter = nullptr;
    // GUI pixels, y down, onto clip space of the whole target.
    Matrix4x4f m_PixelProjection;
    RectInt m_PixelViewport;
    Matrix4x4f m_SavedWorld;
    Matrix4x4f m_SavedView;
    Matrix4x4f m_SavedProjection;
    RectInt m_SavedViewport;
    RectInt m_SavedScissorRect;
    bool m_SavedScissor = false;
};

// The painter of the current device, made on first use and remade when the
// device changed. Null when no device is current.
GUIDevicePainter* GetGUIDevicePainter();
// Releases the painter's device resources; call before the device goes
// (a graphics reset calls it too).
void ReleaseGUIDevicePainter();

// Runs the GUI's drawing through the current device's painter, and the
// clip stack's repaint set-up on the device, for one scope; without a
// usable device nothing is installed (the painter already installed, a
// recording one in tests, stays).
class GUIDevicePaintScope
{
public:
    GUIDevicePaintScope();
    ~GUIDevicePaintScope();
    GUIDevicePaintScope(const GUIDevicePaintScope&) = delete;
    GUIDevicePaintScope& operator=(const GUIDevicePaintScope&) = delete;

private:
    GUIDevicePainter* m_Painter = nullptr;
    IGUIClipDevice* m_PreviousClipDevice = nullptr;
};
