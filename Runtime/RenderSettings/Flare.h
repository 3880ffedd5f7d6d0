// Flare: the lens-flare asset: one texture packing several images, the code
// of how they are packed, and the elements, each an image placed on the
// line from the source's screen position through the screen centre.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Numerics/ColorRGBAf.h"
#include "Runtime/Numerics/Vector3.h"
#include "Runtime/Objects/NamedObject.h"

struct ShaderPassContext;
struct VertexChannelMap;

struct FlareElement
{
    static const char* GetTypeString() { return "FlareElement"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    uint32_t m_ImageIndex = 0;
    // 0 at the source, 1 at the screen centre, 2 mirrored beyond it.
    float m_Position = 0.0f;
    float m_Size = 0.5f;
    ColorRGBAf m_Color{1.0f, 1.0f, 1.0f, 0.0f};
    bool m_UseLightColor = true;
    bool m_Rotate = false;
    bool m_Zoom = true;
    bool m_Fade = true;
};

// One image's cell of the texture, in texture units measured from the top.
struct FlareImageCell
{
    float left, right, top, bottom;
};

class Flare : public NamedObject
{
    DECLARE_OBJECT_CLASS(Flare, NamedObject, 121, false)
public:
    Flare(MemLabelIdentifier label, ObjectCreationMode mode) : NamedObject(label, mode) {}

    // Four vertices an element within one dynamic-buffer chunk.
    static constexpr size_t kMaxDrawnElements = 16383;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // One element (image 0 at the source, half size), layout 0, fog on.
    void Reset() override;
    // The half-texel inset is found again after every load.
    void AwakeFromLoad(int awakeMode) override;

    int32_t GetTexture() const { return m_FlareTexture; }
    void SetTexture(int32_t texture);
    int32_t GetTextureLayout() const { return m_TextureLayout; }
    void SetTextureLayout(int32_t layout) { m_TextureLayout = layout; }
    bool GetUseFog() const { return m_UseFog; }
    void SetUseFog(bool useFog) { m_UseFog = useFog; }
    std::vector<FlareElement>& GetElements() { return m_Elements; }
    const std::vector<FlareElement>& GetElements() const { return m_Elements; }

    // The cell of image `index` under the layout (0 or more) with the inset (hu, hv).
    static FlareImageCell ComputeImageCell(int32_t layout, int32_t index, float hu, float hv);

    // Draws the elements for a source at camera-space position `p` (in front
    // of the camera at negative z) as quads, with the current pass's channels.
    void Render(const Vector3f& p, const ColorRGBAf& sourceColor, const VertexChannelMap& channels, float brightness);

private:
    void ComputeInset();

    std::vector<FlareElement> m_Elements;
    int32_t m_FlareTexture = 0;
    int32_t m_TextureLayout = 0;
    bool m_UseFog = true;
    float m_InsetU = -1.0f;
    float m_InsetV = -1.0f;
};
