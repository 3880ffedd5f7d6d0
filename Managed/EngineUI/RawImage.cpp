// The raw image's quad, native size and registration.
#include "Managed/EngineUI/RawImage.h"

#include "Managed/Engine/Mathf.h"
#include "Managed/Engine/SerializationAttributes.h"
#include "Managed/EngineUI/EngineUIAssembly.h"
#include "Managed/EngineUI/ImageMeshes.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine::UI
{
// Draws the part of a texture chosen by m_UVRect as one quad and can size the rectangle to that
// part. The setters store a changed value and mark what depends on it dirty; OnFillVBO later
// builds the quad from the stored state. ShownPixels feeds both the quad and SetNativeSize and
// uses the texture unchecked, so its callers first make sure there is one.
void RawImage::set_texture(Texture* value)
{
    if (m_Texture.Get() == value)
        return;
    m_Texture = ostrac::Ref<Texture>(value);
    SetVerticesDirty();
    SetMaterialDirty();
}

void RawImage::set_uvRect(Rect value)
{
    if (m_UVRect.x() == value.x() && m_UVRect.y() == value.y() && m_UVRect.width() == value.width() &&
        m_UVRect.height() == value.height())
        return;
    m_UVRect = value;
    SetVerticesDirty();
}

ostrac::Ref<Texture> RawImage::mainTexture() const
{
    return MoxelEngine::Object::EqualsNull(m_Texture.Get()) ? Graphic::mainTexture() : m_Texture;
}

Vector2 RawImage::ShownPixels() const
{
    ostrac::Ref<Texture> shown = mainTexture();
    // A texture 256 pixels wide with a UV width of 0.5 gives 128.
    return Vector2(static_cast<float>(Mathf::RoundToInt(shown->width() * m_UVRect.width())),
                   static_cast<float>(Mathf::RoundToInt(shown->height() * m_UVRect.height())));
}

void RawImage::SetNativeSize()
{
    if (!mainTexture())
        return;
    ostrac::Ref<RectTransform> rect = rectTransform();
    // sizeDelta is measured relative to the anchors, so they must coincide before it can stand for
    // the size itself.
    rect->set_anchorMax(rect->anchorMin());
    rect->set_sizeDelta(ShownPixels());
}

void RawImage::OnFillVBO(VertexList& vbo)
{
    if (!mainTexture())
        return;
    const Vector2 pixels = ShownPixels();
    // A part of no pixels has no share of the rectangle, rather than an undefined one.
    auto share = [](float size) {
        // 256 gives a share of 1 and 255 gives 255/256. Testing the even size also covers -1,
        // which rounds to 0 and would otherwise be a divisor.
        const float even = static_cast<int32_t>(size) % 2 == 0 ? size : size + 1.0f;
        return even == 0.0f ? 0.0f : size / even;
    };
    ostrac::Ref<RectTransform> rectTransform = this->rectTransform();
    const Vector2 pivot = rectTransform->pivot();
    const Rect r = rectTransform->rect();
    const float x0 = -pivot.x * r.width();
    const float y0 = -pivot.y * r.height();
    // Corners are relative to the pivot: at width 100, pivot 0.5 and 255 pixels, x runs from -50
    // to about 49.6, so the gap falls at the right.
    const float x1 = (share(pixels.x) - pivot.x) * r.width();
    const float y1 = (share(pixels.y) - pivot.y) * r.height();
    vbo.Clear();
    UIVertex vertex = UIVertex::simpleVert;
    vertex.color = Color32(color());
    ImageMeshes::AddQuad(vbo, vertex, Vector2(x0, y0), Vector2(x1, y1), Vector2(m_UVRect.xMin(), m_UVRect.yMin()),
                         Vector2(m_UVRect.xMax(), m_UVRect.yMax()));
}
}  // namespace MoxelEngine::UI

MOXEL_UI_CLASS(MoxelEngine::UI::RawImage, MoxelEngine::UI::MaskableGraphic)
{
    OSTRAC_FIELDS(m_Texture, m_UVRect).Private().Attribute<MoxelEngine::SerializeField>();
}
