// The image's properties, layout values, mesh choice, hit test and registration.
#include "Managed/EngineUI/Image.h"

#include <cmath>

#include "Managed/Engine/DataUtility.h"
#include "Managed/Engine/Debug.h"
#include "Managed/Engine/GameObject.h"
#include "Managed/Engine/Mathf.h"
#include "Managed/Engine/MoxelException.h"
#include "Managed/Engine/MoxelString.h"
#include "Managed/Engine/RectTransformUtility.h"
#include "Managed/Engine/Texture.h"
#include "Managed/EngineUI/EngineUIAssembly.h"
#include "Managed/EngineUI/SetPropertyUtility.h"
#include "Platform/ScriptRuntime/Exception.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine::UI
{
// Turns a sprite and the image's settings into vertices, preferred sizes and pointer hits. The
// property setters mark the graphic dirty only when the stored value changes. For drawing,
// OnFillVBO collects an ImageMeshInput through MeshInput and passes it to the ImageMeshes
// generator that the type selects. The hit test runs the other way: IsRaycastLocationValid takes a
// screen point into the rectangle, through MapCoordinate into the sprite, and on to a texture
// sample. Both paths start from overrideSprite(), and MeshInput and MapCoordinate use it
// unchecked, so their callers first make sure there is one.
static_assert(static_cast<int32_t>(Image::FillMethod::Horizontal) == ImageMeshes::kFillHorizontal &&
                  static_cast<int32_t>(Image::FillMethod::Vertical) == ImageMeshes::kFillVertical &&
                  static_cast<int32_t>(Image::FillMethod::Radial90) == ImageMeshes::kFillRadial90 &&
                  static_cast<int32_t>(Image::FillMethod::Radial180) == ImageMeshes::kFillRadial180 &&
                  static_cast<int32_t>(Image::FillMethod::Radial360) == ImageMeshes::kFillRadial360,
              "the meshes read the stored fill method's values");

void Image::set_sprite(Sprite* value)
{
    ostrac::Ref<Sprite> sprite(value);
    // The sprite feeds the preferred size and the texture as well as the mesh, so marking the
    // vertices alone would not be enough.
    if (SetPropertyUtility::SetClass(m_Sprite, sprite))
        SetAllDirty();
}

ostrac::Ref<Sprite> Image::overrideSprite() const
{
    // The engine's own null comparison decides here, so an override it counts as null gives way to
    // m_Sprite. The result can still be empty.
    return MoxelEngine::Object::EqualsNull(m_OverrideSprite.Get()) ? m_Sprite : m_OverrideSprite;
}

void Image::set_overrideSprite(Sprite* value)
{
    ostrac::Ref<Sprite> sprite(value);
    if (SetPropertyUtility::SetClass(m_OverrideSprite, sprite))
        SetAllDirty();
}

void Image::set_type(Type value)
{
    if (SetPropertyUtility::SetStruct(m_Type, value))
        SetVerticesDirty();
}

void Image::set_preserveAspect(bool value)
{
    if (SetPropertyUtility::SetStruct(m_PreserveAspect, value))
        SetVerticesDirty();
}

void Image::set_fillCenter(bool value)
{
    if (SetPropertyUtility::SetStruct(m_FillCenter, value))
        SetVerticesDirty();
}

void Image::set_fillMethod(FillMethod value)
{
    // An unchanged method returns before the origin is touched. To change both, set the method
    // first and the origin after it, or the reset below discards the new origin.
    if (!SetPropertyUtility::SetStruct(m_FillMethod, value))
        return;
    SetVerticesDirty();
    m_FillOrigin = 0;
}

void Image::set_fillAmount(float value)
{
    // Clamped before the comparison, so setting 1.5 on a full image changes nothing and causes no
    // rebuild.
    if (SetPropertyUtility::SetStruct(m_FillAmount, Mathf::Clamp01(value)))
        SetVerticesDirty();
}

void Image::set_fillClockwise(bool value)
{
    if (SetPropertyUtility::SetStruct(m_FillClockwise, value))
        SetVerticesDirty();
}

void Image::set_fillOrigin(int32_t value)
{
    if (SetPropertyUtility::SetStruct(m_FillOrigin, value))
        SetVerticesDirty();
}

bool Image::hasBorder() const
{
    ostrac::Ref<Sprite> inUse = overrideSprite();
    return inUse && inUse->border().sqrMagnitude() > 0.0f;
}

float Image::pixelsPerUnit()
{
    const float spritePixelsPerUnit = m_Sprite ? m_Sprite->pixelsPerUnit() : kDefaultPixelsPerUnit;
    ostrac::Ref<Canvas> drawnOn = canvas();
    const float referencePixelsPerUnit = drawnOn ? drawnOn->referencePixelsPerUnit() : kDefaultPixelsPerUnit;
    // A ratio, not a plain density: a sprite at 200 on a canvas with reference 100 gives 2, so 400
    // sprite pixels cover 200 units. With neither a sprite nor a canvas it is 1.
    return spritePixelsPerUnit / referencePixelsPerUnit;
}

ostrac::Ref<Texture> Image::mainTexture() const
{
    ostrac::Ref<Sprite> inUse = overrideSprite();
    return inUse ? ostrac::Ref<Texture>(inUse->texture().Get()) : Graphic::mainTexture();
}

void Image::SetNativeSize()
{
    ostrac::Ref<Sprite> inUse = overrideSprite();
    if (!inUse)
        return;
    const float unitsPerPixel = pixelsPerUnit();
    ostrac::Ref<RectTransform> rect = rectTransform();
    // Once the anchors coincide, sizeDelta is the size itself; with stretched anchors it would be
    // added to the distance between them.
    rect->set_anchorMax(rect->anchorMin());
    rect->set_sizeDelta(Vector2(inUse->rect().width() / unitsPerPixel, inUse->rect().height() / unitsPerPixel));
    SetAllDirty();
}

void Image::OnAfterDeserialize()
{
    const bool straight = m_FillMethod == FillMethod::Horizontal || m_FillMethod == FillMethod::Vertical;
    // Straight fills have origins 0 and 1, the others 0 to 3: a stored 2 is kept for Radial90 but
    // becomes 0 for Vertical.
    if (m_FillOrigin < 0 || (straight && m_FillOrigin > 1) || m_FillOrigin > 3)
        m_FillOrigin = 0;
    m_FillAmount = Mathf::Clamp01(m_FillAmount);
}

float Image::PreferredSize(int32_t axis)
{
    ostrac::Ref<Sprite> inUse = overrideSprite();
    if (!inUse)
        return 0.0f;
    // Sliced and tiled images can grow from their borders, so they prefer the sprite's minimum
    // size instead of its full rectangle.
    const Vector2 size = m_Type == Type::Sliced || m_Type == Type::Tiled ? Sprites::DataUtility::GetMinSize(inUse.Get())
                                                                         : inUse->rect().size();
    return size[axis] / pixelsPerUnit();
}

ImageMeshInput Image::MeshInput()
{
    ostrac::Ref<Sprite> inUse = overrideSprite();
    ImageMeshInput input;
    input.sprite.size = inUse->rect().size();
    input.sprite.border = inUse->border();
    input.sprite.padding = Sprites::DataUtility::GetPadding(inUse.Get());
    input.sprite.outerUV = Sprites::DataUtility::GetOuterUV(inUse.Get());
    input.sprite.innerUV = Sprites::DataUtility::GetInnerUV(inUse.Get());
    input.rect = GetPixelAdjustedRect();
    input.pivot = rectTransform()->pivot();
    // This is the ratio to the canvas's reference, not the sprite's own density.
    input.pixelsPerUnit = pixelsPerUnit();
    input.color = Color32(color());
    input.fillCenter = m_FillCenter;
    return input;
}

void Image::OnFillVBO(VertexList& vbo)
{
    if (!overrideSprite())
    {
        Graphic::OnFillVBO(vbo);
        return;
    }
    const ImageMeshInput input = MeshInput();
    if (!ImageMeshes::IsFinite(input))
    {
        // The flag is never cleared here, so repeated rebuilds log a single error per image.
        // Drawing resumes by itself once the values are finite.
        if (!m_NotFiniteReported)
        {
            m_NotFiniteReported = true;
            ostrac::Ref<GameObject> owner = gameObject();
            Debug::LogError(MoxelString::Format(kImageNotFinite, owner ? owner->name() : nullptr).Get(), this);
        }
        return;
    }
    switch (m_Type)
    {
        case Type::Simple:
            ImageMeshes::GenerateSimpleSprite(vbo, input, m_PreserveAspect);
            break;
        case Type::Sliced:
            ImageMeshes::GenerateSlicedSprite(vbo, input);
            break;
        case Type::Tiled:
            ImageMeshes::GenerateTiledSprite(vbo, input);
            break;
        case Type::Filled: {
            FillSettings fill;
            // A plain cast is enough because the static_assert above ties both sets of values
            // together.
            fill.method = static_cast<int32_t>(m_FillMethod);
            fill.amount = m_FillAmount;
            fill.clockwise = m_FillClockwise;
            fill.origin = m_FillOrigin;
            ImageMeshes::GenerateFilledSprite(vbo, input, m_PreserveAspect, fill);
            break;
        }
        // Any other stored value draws nothing.
        default:
            break;
    }
}

Vector2 Image::MapCoordinate(Vector2 local, Rect rect)
{
    ostrac::Ref<Sprite> inUse = overrideSprite();
    const Rect spriteRect = inUse->rect();
    // Scales each axis on its own: 100 in a rectangle 200 wide falls on pixel 25 of a sprite 50
    // wide. The caller has already ruled out a rectangle of zero width or height, which would
    // divide by zero here.
    if (m_Type == Type::Simple || m_Type == Type::Filled)
        return Vector2(local.x * spriteRect.width() / rect.width(), local.y * spriteRect.height() / rect.height());
    const Vector4 border = inUse->border();
    const float units = pixelsPerUnit();
    const Vector4 adjusted = ImageMeshes::GetAdjustedBorders(
        Vector4(border.x / units, border.y / units, border.z / units, border.w / units), rect);
    // Handles x, then y; index i is the border on the near side (left or bottom) and i + 2 the one
    // opposite.
    for (int32_t i = 0; i < 2; ++i)
    {
        const float size = rect.size()[i];
        if (local[i] <= adjusted[i])
            continue;
        if (size - local[i] <= adjusted[i + 2])
        {
            local[i] -= size - spriteRect.size()[i];
            continue;
        }
        if (m_Type == Type::Sliced)
        {
            // The stretched middle maps linearly. With borders of 10, a ratio of 1, a sprite of 50
            // and a rectangle of 200, position 100 is halfway and gives 25.
            const float t = Mathf::InverseLerp(adjusted[i], size - adjusted[i + 2], local[i]);
            local[i] = Mathf::Lerp(border[i], spriteRect.size()[i] - border[i + 2], t);
        }
        else
        {
            // The middle repeats instead. With the same numbers a tile is 30 long, so position 95
            // lies 85 past the border, 25 into its tile, and gives 35.
            local[i] =
                Mathf::Repeat(local[i] - adjusted[i], spriteRect.size()[i] - border[i] - border[i + 2]) + border[i];
        }
    }
    return local;
}

bool Image::IsRaycastLocationValid(Vector2 screenPoint, Camera* eventCamera)
{
    // Leaves before the texture is touched, so with the default threshold an unreadable texture
    // does not matter.
    if (m_EventAlphaThreshold >= 1.0f)
        return true;
    ostrac::Ref<Sprite> inUse = overrideSprite();
    if (!inUse)
        return true;
    ostrac::Ref<RectTransform> rectTransform = this->rectTransform();
    Vector2 local;
    RectTransformUtility::ScreenPointToLocalPointInRectangle(rectTransform.Get(), screenPoint, eventCamera, local);
    const Rect r = GetPixelAdjustedRect();
    // A rectangle of no size maps nowhere in the sprite: the hit counts, as without a test.
    if (r.width() == 0.0f || r.height() == 0.0f)
        return true;
    const Vector2 pivot = rectTransform->pivot();
    // The local point counts from the pivot; this moves it to the lower-left corner. With pivot
    // 0.5 and width 200, -40 becomes 60.
    local = MapCoordinate(Vector2(local.x + pivot.x * r.width(), local.y + pivot.y * r.height()), r);
    try
    {
        const Rect t = inUse->textureRect();
        ostrac::Ref<Texture2D> texture = inUse->texture();
        // An empty texture rectangle has no pixel to test either.
        if (!texture || t.width() == 0.0f || t.height() == 0.0f)
            return true;
        // Moves from the sprite to its place in the texture, then to 0..1: 25 of 50 in a texture
        // rectangle starting at 100 is 125, or 0.25 of a texture 500 wide.
        const float u = Mathf::Lerp(t.x(), t.xMax(), local.x / t.width()) / texture->width();
        const float v = Mathf::Lerp(t.y(), t.yMax(), local.y / t.height()) / texture->height();
        return texture->GetPixelBilinear(u, v).a >= m_EventAlphaThreshold;
    }
    catch (const ostrac::ThrownException& raised)
    {
        // Only the engine's own exception, such as for a texture that cannot be read, is turned
        // into a log entry and an accepted hit. Others continue to the caller unchanged.
        if (!ostrac::IsInstanceOf<MoxelException>(raised.exception.Get()))
            throw;
        Debug::LogError(
            MoxelString::Format(kUnreadableHitTexture, ostrac::Ref<ostrac::String>(raised.exception->GetMessage()))
                .Get(),
            this);
        return true;
    }
}
}  // namespace MoxelEngine::UI

MOXEL_UI_ENUM(MoxelEngine::UI::Image::Type, "Image/Type");
MOXEL_UI_ENUM(MoxelEngine::UI::Image::FillMethod, "Image/FillMethod");
MOXEL_UI_CLASS(MoxelEngine::UI::Image, MoxelEngine::UI::MaskableGraphic)
{
    klass.Implements<MoxelEngine::ISerializationCallbackReceiver>();
    klass.Implements<MoxelEngine::UI::ILayoutElement>();
    klass.Implements<MoxelEngine::UI::ICanvasRaycastFilter>();
    OSTRAC_FIELDS(m_Sprite, m_OverrideSprite, m_Type, m_PreserveAspect, m_FillCenter, m_FillMethod, m_FillAmount,
                  m_FillClockwise, m_FillOrigin, m_EventAlphaThreshold)
        .Private()
        .Attribute<MoxelEngine::SerializeField>();
    // Kept out of the stored data, so a loaded image can report the problem again.
    OSTRAC_FIELDS(m_NotFiniteReported).Private().NotSerialized();
    OSTRAC_METHOD(OnBeforeSerialize);
    OSTRAC_METHOD(OnAfterDeserialize);
}
