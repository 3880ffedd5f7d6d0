// The GUI's quads on the graphics device.
#include "Runtime/IMGUI/DevicePainter/GUIDevicePainter.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <string>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/GfxDevice/DeviceDrawProgram.h"
#include "Runtime/GfxDevice/DrawBuffersRange.h"
#include "Runtime/GfxDevice/GfxBuffer.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceResetHooks.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/RenderSurfaceBase.h"
#include "Runtime/GfxDevice/VertexDeclaration.h"
#include "Runtime/IMGUI/DevicePainter/GUIClipDevice.h"
#include "Runtime/IMGUI/GUIClip.h"
#include "Runtime/Images/ImageReference.h"
#include "Runtime/Images/ImageSize.h"
#include "Runtime/Images/TextureFormat.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/TextRendering/FontFace.h"
#include "Runtime/Textures/Texture.h"

namespace
{
// The texel times the vertex colour, for OpenGL ES 3 and 2 devices; the
// first the device can build is used.
const char* const kProgramTexts[] = {
    "!!GLES3"
    "#ifdef VERTEX\n"
    "#version 300 es\n"
    "uniform highp mat4 glstate_matrix_mvp;\n"
    "in highp vec4 _glesVertex;\n"
    "in lowp vec4 _glesColor;\n"
    "in highp vec4 _glesMultiTexCoord0;\n"
    "out mediump vec4 tint;\n"
    "out highp vec2 uv;\n"
    "void main() {\n"
    "    gl_Position = glstate_matrix_mvp * _glesVertex;\n"
    "    tint = _glesColor;\n"
    "    uv = _glesMultiTexCoord0.xy;\n"
    "}\n"
    "#endif\n"
    "#ifdef FRAGMENT\n"
    "#version 300 es\n"
    "precision mediump float;\n"
    "uniform sampler2D _MainTex;\n"
    "in mediump vec4 tint;\n"
    "in highp vec2 uv;\n"
    "out vec4 fragmentColor;\n"
    "void main() { fragmentColor = texture(_MainTex, uv) * tint; }\n"
    "#endif\n",
    "!!GLES"
    "#ifdef VERTEX\n"
    "uniform highp mat4 glstate_matrix_mvp;\n"
    "attribute highp vec4 _glesVertex;\n"
    "attribute lowp vec4 _glesColor;\n"
    "attribute highp vec4 _glesMultiTexCoord0;\n"
    "varying mediump vec4 tint;\n"
    "varying highp vec2 uv;\n"
    "void main() {\n"
    "    gl_Position = glstate_matrix_mvp * _glesVertex;\n"
    "    tint = _glesColor;\n"
    "    uv = _glesMultiTexCoord0.xy;\n"
    "}\n"
    "#endif\n"
    "#ifdef FRAGMENT\n"
    "precision mediump float;\n"
    "uniform sampler2D _MainTex;\n"
    "varying mediump vec4 tint;\n"
    "varying highp vec2 uv;\n"
    "void main() { gl_FragColor = texture2D(_MainTex, uv) * tint; }\n"
    "#endif\n",
};

// A quad's four corners are stored as two separate triangles without an index buffer, so each quad
// takes 6 vertices, or 6 * 24 = 144 bytes.
constexpr uint32_t kVerticesPerQuad = 6;
// Blend factors as the device numbers them.
constexpr uint8_t kBlendOne = 1;
constexpr uint8_t kBlendSrcAlpha = 5;
constexpr uint8_t kBlendOneMinusSrcAlpha = 10;

// Made by GetGUIDevicePainter and owned here. It must go back to null once the painter is deleted,
// because GUIDevicePaintScope compares its own pointer with this one to learn whether its painter
// still exists.
GUIDevicePainter* g_Painter = nullptr;
}  // namespace

// The painter's one program and the vertex channels it reads.
class GUIPainterProgram : public DeviceDrawProgram
{
public:
    explicit GUIPainterProgram(GfxDevice& device) : DeviceDrawProgram(device, kProgramTexts) {}
};

GUIDevicePainter::GUIDevicePainter(GfxDevice& device) : m_Device(device) {}

GUIDevicePainter::~GUIDevicePainter()
{
    // A painter deleted in mid-pass still draws what is pending, restores the device and
    // uninstalls itself, or the GUI would keep a pointer to a deleted painter. This comes before
    // DeleteResources because Flush needs the vertex buffer and the textures.
    if (m_Began)
        End();
    // After Abandon the maps are empty and the buffer pointer is null, so this then makes no call
    // on the device.
    DeleteResources();
}

bool GUIDevicePainter::IsUsable()
{
    if (!m_ProgramTried)
    {
        // Set before the attempt, so a failure is tried and logged once and not again at every
        // quad.
        m_ProgramTried = true;
        m_Program = std::make_unique<GUIPainterProgram>(m_Device);
        if (!m_Program->IsUsable())
            LogError("The GUI cannot be drawn: the graphics device cannot build the GUI's program.");
    }
    // The null test matters after Abandon, which drops the program but leaves m_ProgramTried set.
    return m_Program != nullptr && m_Program->IsUsable();
}

// Reports the outcome of an earlier IsUsable call without building anything. Before that call it
// returns false, even on a device that will turn out unable to build the program.
bool GUIDevicePainter::IsKnownUnusable() const
{
    return m_ProgramTried && (m_Program == nullptr || !m_Program->IsUsable());
}

void GUIDevicePainter::Abandon()
{
    if (m_Program != nullptr)
        m_Program->Forget();
    m_Program.reset();
    // Tried, with no program left: IsUsable now answers false without building a new program on a
    // device that is gone.
    m_ProgramTried = true;
    m_Textures.clear();
    m_Atlases.clear();
    m_Vertices.clear();
    m_Runs.clear();
    m_VertexBuffer = nullptr;
    // The painter is uninstalled only if it is still the installed one; a painter set over it
    // since Begin stays.
    if (m_Began && GetGUIPainter() == this)
        SetGUIPainter(m_PreviousPainter);
    // With this cleared the destructor skips End, which would call the device to draw and restore
    // state.
    m_Began = false;
    m_Prepared = false;
}

// Deletes the buffer and the uploaded textures through the device, so the device must still be
// alive. Emptying the maps and the pointer makes a second call harmless. The program is not
// touched here; its unique_ptr destroys it with the painter.
void GUIDevicePainter::DeleteResources()
{
    if (m_VertexBuffer != nullptr)
        m_Device.DeleteVertexBuffer(m_VertexBuffer);
    m_VertexBuffer = nullptr;
    for (const auto& entry : m_Textures)
        m_Device.DeleteTexture(entry.second.texture);
    for (const auto& entry : m_Atlases)
        m_Device.DeleteTexture(entry.second.texture);
    m_Textures.clear();
    m_Atlases.clear();
}

void GUIDevicePainter::Begin()
{
    // A second Begin within a pass must not run on: it would save this painter as its own
    // predecessor and overwrite the saved state with the GUI's.
    if (m_Began)
        return;
    m_Began = true;
    m_PreviousPainter = GetGUIPainter();
    SetGUIPainter(this);
    // Saved before the pass: the clip stack's repaint set-up changes the
    // matrices and the viewport before anything is drawn.
    m_SavedWorld = m_Device.GetWorldMatrix();
    m_SavedView = m_Device.GetViewMatrix();
    m_SavedProjection = m_Device.GetProjectionMatrix();
    m_SavedViewport = m_Device.GetViewport();
    // The enabled flag is kept beside the rectangle because End puts the rectangle back only if
    // scissoring was on.
    m_SavedScissor = m_Device.IsScissorEnabled();
    m_SavedScissorRect = m_Device.GetScissorRect();
}

// Runs its set-up once per pass, at the first quad; later quads return at the first test. A false
// result means the program cannot be built, and the caller must then drop the quad.
bool GUIDevicePainter::PrepareDevice()
{
    if (m_Prepared)
        return true;
    if (!IsUsable())
        return false;
    m_Prepared = true;
    // Textures whose objects went since the last frame.
    for (auto it = m_Textures.begin(); it != m_Textures.end();)
    {
        // The map is keyed by instance ID and holds no reference to the object, so a lookup that
        // finds nothing is how the painter learns that a texture has gone. The sweep comes before
        // any quad of this pass is queued.
        if (Object::IDToPointer(it->first) == nullptr)
        {
            m_Device.DeleteTexture(it->second.texture);
            // erase returns the next entry, so the iterator is advanced only in the other branch.
            it = m_Textures.erase(it);
        }
        else
            ++it;
    }
    // The GUI covers the whole target, whatever a camera left clipped.
    m_Device.DisableScissor();

    // The size comes from the bound colour target, else from the back buffer, else from the
    // viewport saved in Begin. It sets both the viewport and the projection, which must agree for
    // one GUI unit to cover one pixel.
    const RenderSurfaceBase* target = m_Device.GetActiveRenderColorSurface(0);
    if (target == nullptr)
        target = m_Device.GetBackBufferColorSurface();
    const int width = target != nullptr ? target->width : m_SavedViewport.width;
    const int height = target != nullptr ? target->height : m_SavedViewport.height;
    m_PixelViewport = {0, 0, width, height};
    m_Device.SetViewport(m_PixelViewport);

    GfxDepthStateDesc depth;
    depth.depthWrite = 0;
    depth.depthFunc = 0;
    m_Device.SetDepthState(m_Device.CreateDepthState(depth));
    GfxRasterStateDesc raster;
    raster.cullMode = 0;
    m_Device.SetRasterState(m_Device.CreateRasterState(raster));
    GfxBlendStateDesc blend;
    blend.srcBlend = kBlendSrcAlpha;
    blend.dstBlend = kBlendOneMinusSrcAlpha;
    // Alpha has its own source factor so that coverage adds up on the target. With additive
    // blending, 0.5 drawn over 0.5 gives 0.5 + 0.5 * 0.5 = 0.75, where a source-alpha factor would
    // give 0.25 + 0.25 = 0.5.
    blend.srcBlendAlpha = kBlendOne;
    blend.dstBlendAlpha = kBlendOneMinusSrcAlpha;
    m_Device.SetBlendState(m_Device.CreateBlendState(blend), 0.0f);

    // GUI pixels, y down, onto clip space.
    Matrix4x4f identity;
    identity.SetIdentity();
    // Passing the height as bottom and 0 as top turns y over: y = 0 lands on +1 in clip space and
    // y = height on -1. Flush uses this stored matrix again.
    m_PixelProjection.SetOrtho(0.0f, static_cast<float>(width), static_cast<float>(height), 0.0f, -1.0f, 1.0f);
    m_Device.SetWorldMatrix(identity);
    m_Device.SetViewMatrix(identity);
    m_Device.SetProjectionMatrix(m_PixelProjection);
    return true;
}

void GUIDevicePainter::End()
{
    if (!m_Began)
        return;
    // Cleared first, so the pass counts as over from here and another End returns at once.
    m_Began = false;
    if (GetGUIPainter() == this)
        SetGUIPainter(m_PreviousPainter);
    m_PreviousPainter = nullptr;
    if (m_Prepared)
    {
        // Drawn before the matrices and viewport are restored below, since the queued vertices are
        // in whole-target GUI pixels.
        Flush();
        m_Prepared = false;
        // Unbinds the painter's program from every stage, so that later drawing does not go on
        // with it.
        GpuProgram* none[kShaderStageCount] = {};
        const GpuProgramParameters* noParameters[kShaderStageCount] = {};
        m_Device.SetShadersThreadable(none, noParameters, nullptr);
        m_Device.SetBlendState(m_Device.CreateBlendState(GfxBlendStateDesc()), 0.0f);
    }
    // Restored even when no quad was drawn, because the clip stack's repaint set-up may have
    // changed the matrices and the viewport without PrepareDevice ever running.
    m_Device.SetWorldMatrix(m_SavedWorld);
    m_Device.SetViewMatrix(m_SavedView);
    m_Device.SetProjectionMatrix(m_SavedProjection);
    m_Device.SetViewport(m_SavedViewport);
    if (m_SavedScissor)
        m_Device.SetScissorRect(m_SavedScissorRect);
}

// Queues the quad as six vertices and draws nothing yet. Clipping is done here on the CPU against
// the clip region current at the call, so quads from different regions can share one run.
void GUIDevicePainter::DrawQuad(const GUIQuad& quad)
{
    // The device is set up for the GUI only once something is drawn, so a
    // frame without GUI leaves it alone.
    if (!m_Began || !PrepareDevice())
        return;
    // Quads come in the top clip region's local coordinates (a window's,
    // say): cut to its visible part, texture coordinates cut alike, then
    // put on the screen.
    Rectf local = quad.screen;
    if (!GUIClip::CutToVisible(local))
        return;
    // Texture units per GUI unit, with 0 for an empty side to avoid dividing by zero. For a quad
    // at x = 0, 100 wide, with u from 0 to 1, this is 0.01; if only x = 25 to 75 is visible, u
    // runs from 0.25 to 0.75.
    const float uPerPoint = quad.screen.width != 0.0f ? quad.uv.width / quad.screen.width : 0.0f;
    const float vPerPoint = quad.screen.height != 0.0f ? quad.uv.height / quad.screen.height : 0.0f;
    const float uStart = quad.uv.x + (local.x - quad.screen.x) * uPerPoint;
    const float vStart = quad.uv.y + (local.y - quad.screen.y) * vPerPoint;
    const float uEnd = uStart + local.width * uPerPoint;
    const float vEnd = vStart + local.height * vPerPoint;
    // Taken before the new vertices are added, so it is the index at which a new run starts.
    const auto vertexCount = static_cast<uint32_t>(m_Vertices.size());
    // Only neighbouring quads are joined, since blended quads must keep their drawing order. Quads
    // with textures A, A, B, A make three runs, starting at vertices 0, 12 and 18.
    if (m_Runs.empty() || m_Runs.back().textureInstanceID != quad.textureInstanceID || m_Runs.back().font != quad.font)
        m_Runs.push_back(Run{quad.textureInstanceID, quad.font, vertexCount, 0});
    // Texture images are stored bottom row first, atlases top row first;
    // quads give v from the top.
    const bool fromBottom = quad.font == nullptr;
    // For a texture, a v of 0.25 from the top becomes 0.75 from the bottom. Both ends are turned
    // over, so the image stays upright.
    const float v0 = fromBottom ? 1.0f - vStart : vStart;
    const float v1 = fromBottom ? 1.0f - vEnd : vEnd;
    const auto byte = [](float value) {
        // Clamped first, as a colour outside 0 to 1 would wrap round in the cast to a byte. lround
        // takes 0.5 * 255 = 127.5 to 128.
        return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
    };
    const auto corner = [](float x, float y, float u, float v) {
        // Each corner goes through the GUI matrix by itself, so a rotated or skewed GUI gives a
        // rotated or skewed quad. The cut above was made in local coordinates, before that matrix.
        const Vector2f point = GUIClip::Clip(Vector2f(x, y));
        return Vertex{point.x, point.y, 0.0f, {}, u, v};
    };
    const float right = local.x + local.width;
    const float bottom = local.y + local.height;
    const Vertex corners[4] = {
        corner(local.x, local.y, uStart, v0),
        corner(right, local.y, uEnd, v0),
        corner(right, bottom, uEnd, v1),
        corner(local.x, bottom, uStart, v1),
    };
    const uint8_t rgba[4] = {byte(quad.color.r), byte(quad.color.g), byte(quad.color.b), byte(quad.color.a)};
    // The corners go round the quad from the top left, and both triangles share the diagonal from
    // corner 0 to corner 2.
    for (int corner : {0, 1, 2, 0, 2, 3})
    {
        Vertex vertex = corners[corner];
        std::memcpy(vertex.rgba, rgba, sizeof(rgba));
        m_Vertices.push_back(vertex);
    }
    m_Runs.back().vertexCount += kVerticesPerQuad;
}

// Fails for the textures PrepareTexture2D cannot upload, those with no object or no pixels. The
// two outputs are left as they were in that case, but are written when a size of zero makes the
// result false.
bool GUIDevicePainter::GetTextureSize(int32_t textureInstanceID, int32_t& width, int32_t& height)
{
    const auto* texture = DynamicObjectCast<Texture2D>(Object::IDToPointer(textureInstanceID));
    if (texture == nullptr || texture->GetImageData(0) == nullptr)
        return false;
    width = texture->GetDataWidth();
    height = texture->GetDataHeight();
    return width > 0 && height > 0;
}

TextureID GUIDevicePainter::PrepareAtlas(const FontFace& font)
{
    const GlyphAtlas& atlas = font.GetAtlas();
    UploadedTexture& uploaded = m_Atlases[&font];
    // The version alone is not enough: a new entry starts at version 0, which an atlas could also
    // have, so the texture ID tells whether anything was uploaded.
    if (uploaded.texture != 0 && uploaded.version == atlas.GetVersion())
        return uploaded.texture;
    if (uploaded.texture == 0)
    {
        // The ID and its sampling parameters are made once; a later version of the atlas is
        // uploaded to the same ID.
        uploaded.texture = GfxDevice::CreateTextureID();
        // Glyph quads sit on whole pixels at the atlas's own scale.
        m_Device.SetTextureParams(uploaded.texture, kTextureDimension2D, kTextureFilterPoint, kTextureWrapClamp, 0,
                                  0.0f, false, kTextureColorSpaceLinear);
    }
    // White with coverage as alpha: the quad's colour gives the text colour.
    Image rgba(atlas.GetWidth(), atlas.GetHeight(), kTexFormatRGBA32);
    rgba.BlitImage(ImageReference(atlas.GetWidth(), atlas.GetHeight(), atlas.GetWidth(), kTexFormatAlpha8,
                                  const_cast<uint8_t*>(atlas.GetPixels())));
    // The order matters: the coverage is copied in first, then only the colour channels are set to
    // white, which leaves alpha as copied.
    rgba.ClearImage(ColorRGBA32(255, 255, 255, 255), kClearColor);
    const size_t bytes = static_cast<size_t>(rgba.GetRowBytes()) * static_cast<size_t>(std::max(rgba.GetHeight(), 0));
    m_Device.UploadTexture2D(uploaded.texture, kTextureDimension2D, rgba.GetImageData(), bytes, atlas.GetWidth(),
                             atlas.GetHeight(), kTexFormatRGBA32, 1, 0, 0, kTextureColorSpaceLinear);
    uploaded.version = atlas.GetVersion();
    uploaded.width = atlas.GetWidth();
    uploaded.height = atlas.GetHeight();
    return uploaded.texture;
}

TextureID GUIDevicePainter::PrepareTexture2D(int32_t instanceID)
{
    const auto* texture = DynamicObjectCast<Texture2D>(Object::IDToPointer(instanceID));
    const uint8_t* pixels = texture != nullptr ? texture->GetImageData(0) : nullptr;
    auto found = m_Textures.find(instanceID);
    // A texture that lost its object or its pixels also loses its device copy, and the 0 makes
    // Flush skip the run.
    if (pixels == nullptr)
    {
        if (found != m_Textures.end())
        {
            m_Device.DeleteTexture(found->second.texture);
            m_Textures.erase(found);
        }
        return 0;
    }
    if (found != m_Textures.end() && found->second.version == texture->GetImageVersion())
        return found->second.texture;
    const int width = texture->GetDataWidth();
    const int height = texture->GetDataHeight();
    // This may insert and rehash, after which the iterator found above is no longer valid; only
    // the reference is used from here on.
    UploadedTexture& uploaded = m_Textures[instanceID];
    if (uploaded.texture == 0)
    {
        uploaded.texture = GfxDevice::CreateTextureID();
        // Nearest texels: a stretched slice never blends in its neighbour's
        // texels, so borders keep their width and colour exactly.
        m_Device.SetTextureParams(uploaded.texture, kTextureDimension2D, kTextureFilterPoint, kTextureWrapClamp, 0,
                                  0.0f, false, static_cast<TextureColorSpace>(texture->GetStoredColorSpace()));
    }
    const TextureFormat format = static_cast<TextureFormat>(texture->GetTextureFormat());
    m_Device.UploadTexture2D(uploaded.texture, kTextureDimension2D, pixels, CalculateImageSize(width, height, format),
                             width, height, format, 1, 0, 0, kTextureColorSpaceLinear);
    uploaded.version = texture->GetImageVersion();
    uploaded.width = width;
    uploaded.height = height;
    return uploaded.texture;
}

// Textures are looked up and uploaded here and not in DrawQuad, so a run shows the image as it is
// at the end of the pass, and a font queued in a run must live until then.
void GUIDevicePainter::Flush()
{
    if (m_Vertices.empty())
        return;
    if (m_VertexBuffer == nullptr)
        m_VertexBuffer = m_Device.CreateVertexBuffer();
    if (m_VertexBuffer != nullptr)
    {
        // The quads are in screen GUI pixels over the whole target, whatever
        // a clip region set up since the first of them.
        m_Device.SetViewport(m_PixelViewport);
        Matrix4x4f identity;
        identity.SetIdentity();
        m_Device.SetWorldMatrix(identity);
        m_Device.SetViewMatrix(identity);
        m_Device.SetProjectionMatrix(m_PixelProjection);
        m_Device.UpdateVertexBuffer(m_VertexBuffer, kGfxBufferUsageDynamic, kGfxBufferUpdateReplace,
                                    m_Vertices.size() * sizeof(Vertex), m_Vertices.data(), 0);
        VertexChannelsLayout layout;
        // Offsets 0, 12 and 16 within the 24-byte Vertex. A change to that struct must be matched
        // here.
        layout.channels[kShaderChannelVertex] = {0, offsetof(Vertex, x), kVertexFormatFloat, 3};
        layout.channels[kShaderChannelColor] = {0, offsetof(Vertex, rgba), kVertexFormatColor, 4};
        layout.channels[kShaderChannelTexCoord0] = {0, offsetof(Vertex, u), kVertexFormatFloat, 2};
        VertexDeclaration* declaration = m_Device.GetVertexDeclaration(layout);
        // The program exists and is usable here, because vertices are queued only after
        // PrepareDevice has succeeded.
        const VertexChannelMap& channels = m_Program->Use();
        const VertexStreamSource stream{m_VertexBuffer, sizeof(Vertex), 0};
        for (const Run& run : m_Runs)
        {
            const TextureID texture =
                run.font != nullptr ? PrepareAtlas(*run.font) : PrepareTexture2D(run.textureInstanceID);
            if (texture == 0)
                continue;
            m_Device.SetTexture(kShaderStageFragment, 0, 0, texture, kTextureDimension2D, 0.0f);
            DrawBuffersRange range;
            range.topology = kPrimitiveTriangles;
            range.firstVertex = run.firstVertex;
            range.vertexCount = run.vertexCount;
            m_Device.DrawBuffers(nullptr, &stream, 1, &range, 1, declaration, channels);
        }
    }
    // Emptied even when no buffer could be made, so one pass's quads never carry over into the
    // next.
    m_Vertices.clear();
    m_Runs.clear();
}

GUIDevicePainter* GetGUIDevicePainter()
{
    if (!IsGfxDevice())
        return nullptr;
    GfxDevice& device = GetGfxDevice();
    // Only the address of the old device is compared; the device itself is not used, as it may no
    // longer exist.
    if (g_Painter != nullptr && &g_Painter->GetDevice() != &device)
    {
        // The device it was made for went without a release: its resources
        // went with it.
        g_Painter->Abandon();
        // Abandon has to come before this, or the destructor would call the old device through its
        // reference.
        LabelDeleteObject(g_Painter, kMemGfxDeviceId);
        g_Painter = nullptr;
    }
    if (g_Painter == nullptr)
    {
        // A graphics reset rebuilds the device's resources: the painter lets
        // go of its own first and makes them again when next used.
        static const bool s_HookRegistered = RegisterGfxDeviceReleaseHook(&ReleaseGUIDevicePainter);
        (void)s_HookRegistered;
        g_Painter = LabelNewObject<GUIDevicePainter>(kMemGfxDeviceId, device);
    }
    return g_Painter;
}

// Deleting a painter in mid-pass ends the pass through its destructor. The null then tells an open
// GUIDevicePaintScope not to call End on it.
void ReleaseGUIDevicePainter()
{
    LabelDeleteObject(g_Painter, kMemGfxDeviceId);
    g_Painter = nullptr;
}

GUIDevicePaintScope::GUIDevicePaintScope()
{
    if (!IsGfxDevice() || GetGfxDevice().GetRenderer() == kGfxRendererNull)
        return;
    GUIDevicePainter* painter = GetGUIDevicePainter();
    // Asks only what is already known, so the program is not built for a pass that may draw
    // nothing. On a device that cannot build it, the first pass with a quad finds out and later
    // scopes install nothing.
    if (painter == nullptr || painter->IsKnownUnusable())
        return;
    m_Painter = painter;
    // Begin saves the device's matrices and viewport, so it must run before the clip device is
    // installed and can change them.
    m_Painter->Begin();
    m_PreviousClipDevice = GetGUIClipDevice();
    SetGUIClipDevice(&GetGUIRendererClipDevice());
}

GUIDevicePaintScope::~GUIDevicePaintScope()
{
    // A painter released meanwhile ended its pass as it went.
    if (m_Painter == nullptr)
        return;
    SetGUIClipDevice(m_PreviousClipDevice);
    // The pointers are only compared, so a painter that was released during the scope is not
    // touched.
    if (m_Painter == g_Painter)
        m_Painter->End();
}
