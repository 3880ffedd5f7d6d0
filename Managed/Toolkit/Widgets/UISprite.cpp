/*
 * Resolves a sprite name to an atlas record, turns the record's rectangle into texture coordinates
 * and draws it as a quad. Setters drop the cached record and mark the widget; sprite() finds it
 * again on demand, and UpdateUVs compares its rectangle with the one last applied. OnUpdate runs
 * that check and also compares the name with the last one seen. The atlas, the name, the cached
 * record and the material depend on each other, so a change to one has to go through the setters.
 */
#include "Managed/Toolkit/Widgets/UISprite.h"

#include "Managed/Engine/SerializationAttributes.h"
#include "Managed/Toolkit/Core/ToolkitText.h"
#include "Managed/Toolkit/Tools/WispMath.h"

namespace toolkit
{
namespace
{
// The first sprite of the list that is present: stored lists may hold gaps.
Ref<UIAtlas::Sprite> FirstSprite(UIAtlas& atlas)
{
    const Ref<UIAtlas::SpriteList> list = atlas.spriteList();
    for (int32_t i = 0; list && i < list->Count(); ++i)
    {
        if ((*list)[i])
            return (*list)[i];
    }
    return nullptr;
}
}  // namespace

UISprite::UISprite() : mLastName(String::Create("")) {}

void UISprite::set_spriteName(const Ref<String>& value)
{
    if (IsEmpty(value))
    {
        // Null and empty count as the same name, so going from one to the other marks nothing.
        if (IsEmpty(mSpriteName))
            return;
        mSpriteName = String::Create("");
    }
    else
    {
        if (SameText(value, mSpriteName))
            return;
        mSpriteName = value;
    }
    // With the record gone, the next call of sprite() searches by the new name.
    mSprite = nullptr;
    mChanged = true;
}

Ref<UIAtlas::Sprite> UISprite::sprite()
{
    // A record counts only after set_sprite has run; set_atlas clears the flag, so a record of the
    // previous atlas is not returned.
    if (!mSpriteSet)
        mSprite = nullptr;
    else if (mSprite)
        return mSprite;
    if (!Alive(mAtlas))
        return mSprite;
    if (!IsEmpty(mSpriteName))
        set_sprite(mAtlas->GetSprite(mSpriteName));
    // Reached with no record when the name is empty or the atlas returned none for it. The name is
    // then overwritten, so the one asked for is lost.
    if (!mSprite)
    {
        const Ref<UIAtlas::Sprite> first = FirstSprite(*mAtlas);
        if (!first)
            return nullptr;
        set_sprite(first);
        mSpriteName = first->name;
    }
    set_material(mAtlas->spriteMaterial());
    return mSprite;
}

void UISprite::set_sprite(const Ref<UIAtlas::Sprite>& value)
{
    mSprite = value;
    mSpriteSet = true;
    set_material(mSprite && Alive(mAtlas) ? mAtlas->spriteMaterial() : nullptr);
}

void UISprite::set_atlas(const Ref<UIAtlas>& value)
{
    if (SameObject(mAtlas, value))
        return;
    mAtlas = value;
    mSpriteSet = false;
    mSprite = nullptr;
    set_material(Alive(mAtlas) ? mAtlas->spriteMaterial() : nullptr);
    if (IsEmpty(mSpriteName) && Alive(mAtlas))
    {
        if (const Ref<UIAtlas::Sprite> first = FirstSprite(*mAtlas))
        {
            set_sprite(first);
            mSpriteName = first->name;
        }
    }
    if (!IsEmpty(mSpriteName))
    {
        // set_spriteName ignores a name equal to the current one. Emptying the field first makes
        // it accept the same name again and drop the record, so the lookup happens in the new
        // atlas.
        const Ref<String> name = mSpriteName;
        mSpriteName = String::Create("");
        set_spriteName(name);
        mChanged = true;
        UpdateUVs(true);
    }
}

Rect UISprite::outerUV()
{
    UpdateUVs(false);
    return mOuterUV;
}

const Ref<Material>& UISprite::material()
{
    if (!Alive(baseMaterial()))
    {
        // The record is dropped with the lost material, so that UpdateUVs looks it up again and
        // recomputes the rectangle, even if it is unchanged.
        mSprite = nullptr;
        set_material(Alive(mAtlas) ? mAtlas->spriteMaterial() : nullptr);
        if (Alive(baseMaterial()))
            UpdateUVs(true);
    }
    return baseMaterial();
}

float UISprite::AtlasPixelSize() { return Alive(mAtlas) ? mAtlas->pixelSize() : 1.0f; }

Rect UISprite::InPixels(const Rect& stored, const Ref<Texture>& tex)
{
    // Only rectangles stored as texture coordinates need converting; those stored in pixels are
    // returned as they are, as is any rectangle when the atlas or texture is missing.
    if (Alive(mAtlas) && mAtlas->coordinates() == UIAtlas::Coordinates::TexCoords && Alive(tex))
        return WispMath::ConvertToPixels(stored, tex->width(), tex->height(), true);
    return stored;
}

void UISprite::UpdateUVs(bool force)
{
    const Ref<UIAtlas::Sprite> record = sprite();
    // mOuter is the rectangle last applied, in the atlas' own units, and not the converted one.
    if (!record || (!force && mOuter == record->outer))
        return;
    const Ref<Texture> tex = mainTexture();
    // mOuter is still the old value here, so a call made before the texture exists is repeated
    // later.
    if (!Alive(tex))
        return;
    mOuter = record->outer;
    mOuterUV = mOuter;
    if (mAtlas->coordinates() == UIAtlas::Coordinates::Pixels)
        mOuterUV = WispMath::ConvertToTexCoords(mOuterUV, tex->width(), tex->height());
    mChanged = true;
}

void UISprite::OnStart()
{
    if (Alive(mAtlas))
        UpdateUVs(true);
}

bool UISprite::OnUpdate()
{
    if (!SameText(mLastName, mSpriteName))
    {
        mSprite = nullptr;
        // Marked here because UpdateUVs does nothing when the new record has the same rectangle as
        // the old one.
        mChanged = true;
        // Stored before UpdateUVs, which may replace an unknown name by that of the first sprite;
        // the next update then reports one more change.
        mLastName = mSpriteName;
        UpdateUVs(false);
        return true;
    }
    UpdateUVs(false);
    return false;
}

void UISprite::AddQuad(BetterList<Vector3>& verts, BetterList<Vector2>& uvs, BetterList<Color32>& cols,
                       const Vector2 (&xy)[4], const Vector2 (&uv)[4])
{
    const Color32 colour(color());
    for (int32_t i = 0; i < 4; ++i)
    {
        verts.Add(Vector3(xy[i].x, xy[i].y, 0.0f));
        uvs.Add(uv[i]);
        cols.Add(colour);
    }
}

void UISprite::OnFill(BetterList<Vector3>& verts, BetterList<Vector2>& uvs, BetterList<Color32>& cols)
{
    const float u0 = mOuterUV.xMin(), v0 = mOuterUV.yMin(), u1 = mOuterUV.xMax(), v1 = mOuterUV.yMax();
    // The widget spans x from 0 to 1 and y from 0 down to -1, so the upper corners take v1.
    AddQuad(verts, uvs, cols, {{1.0f, 0.0f}, {1.0f, -1.0f}, {0.0f, -1.0f}, {0.0f, 0.0f}},
            {{u1, v1}, {u1, v0}, {u0, v0}, {u0, v1}});
}

Vector2 UISprite::pivotOffset()
{
    const Ref<UIAtlas::Sprite> record = sprite();
    if (!record)
        return Vector2(0.0f, 0.0f);
    const float l = record->paddingLeft, r = record->paddingRight;
    const float t = record->paddingTop, b = record->paddingBottom;
    Vector2 offset;
    switch (pivot())
    {
        case Pivot::Top:
        case Pivot::Center:
        case Pivot::Bottom:
            // The paddings are fractions of the trimmed sprite. With 0.25 on the left and 0.5 on
            // the right the full image is 1.75 wide with its middle at 0.875, so the sprite starts
            // at 0.25 - 0.875 = -0.625.
            offset.x = (-1.0f - r + l) * 0.5f;
            break;
        case Pivot::TopRight:
        case Pivot::Right:
        case Pivot::BottomRight:
            offset.x = -1.0f - r;
            break;
        default:
            offset.x = l;
            break;
    }
    switch (pivot())
    {
        case Pivot::Left:
        case Pivot::Center:
        case Pivot::Right:
            // With 0.25 below and none above, the full height is 1.25 and the sprite's top lies at
            // 0.625.
            offset.y = (b + 1.0f - t) * 0.5f;
            break;
        case Pivot::BottomLeft:
        case Pivot::Bottom:
        case Pivot::BottomRight:
            offset.y = b + 1.0f;
            break;
        default:
            offset.y = -t;
            break;
    }
    return offset;
}

void UISprite::MakePixelPerfect()
{
    const Ref<UIAtlas::Sprite> record = sprite();
    if (!record)
        return;
    const Ref<Transform> t = cachedTransform();
    Vector3 scale = t->localScale();
    if (const Ref<Texture> tex = mainTexture(); Alive(tex))
    {
        // outerUV() refreshes the rectangle first, so a name set just before is already reflected
        // in the size.
        const Rect pixels = WispMath::ConvertToPixels(outerUV(), tex->width(), tex->height(), true);
        const float size = AtlasPixelSize();
        // Multiplying by the old sign keeps a mirrored sprite mirrored.
        scale.x = static_cast<float>(Mathf::RoundToInt(pixels.width() * size)) * Mathf::Sign(scale.x);
        scale.y = static_cast<float>(Mathf::RoundToInt(pixels.height() * size)) * Mathf::Sign(scale.y);
        scale.z = 1.0f;
        t->set_localScale(scale);
    }
    // The untrimmed size decides the rounding below, because the pivot refers to it: 30 pixels
    // with a left padding of 0.1 count as 33, which is odd.
    const int32_t width = Mathf::RoundToInt(Mathf::Abs(scale.x) * (1.0f + record->paddingLeft + record->paddingRight));
    const int32_t height = Mathf::RoundToInt(Mathf::Abs(scale.y) * (1.0f + record->paddingTop + record->paddingBottom));
    Vector3 position = t->localPosition();
    position.z = Mathf::Round(position.z);
    const Pivot at = pivot();
    // Half of an odd width ends in .5, so a horizontally centred pivot must lie on a half pixel
    // for the edges to be on whole ones: 10.2 becomes 10.5.
    if (IsOdd(width) && (at == Pivot::Top || at == Pivot::Center || at == Pivot::Bottom))
        position.x = Mathf::Floor(position.x) + 0.5f;
    else
        position.x = Mathf::Round(position.x);
    // Here a whole position moves down, 10 to 9.5, where x would move up to 10.5.
    if (IsOdd(height) && (at == Pivot::Left || at == Pivot::Center || at == Pivot::Right))
        position.y = Mathf::Ceil(position.y) - 0.5f;
    else
        position.y = Mathf::Round(position.y);
    t->set_localPosition(position);
}

void UISprite::RoundPlacement(float (*round)(float))
{
    const Ref<Transform> t = cachedTransform();
    const Vector3 position = t->localPosition();
    t->set_localPosition(Vector3(Mathf::Round(position.x), Mathf::Round(position.y), Mathf::Round(position.z)));
    const Vector3 scale = t->localScale();
    // The caller's function rounds x and y only, which lets a derived sprite ask for even sizes.
    t->set_localScale(Vector3(round(scale.x), round(scale.y), 1.0f));
}
}  // namespace toolkit

OSTRAC_GAME_CLASS(toolkit::UISprite, toolkit::UIWidget)
{
    OSTRAC_FIELDS(mAtlas, mSpriteName).Private().Attribute<MoxelEngine::SerializeField>();
}
