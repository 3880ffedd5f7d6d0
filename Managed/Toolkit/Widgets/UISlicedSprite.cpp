/*
 * Builds a sprite from a grid of three by three quads whose border widths are worked out from the
 * current scale. UpdateUVs refreshes the inner and outer texture rectangles and marks the widget
 * changed when its scale moves. OnFill then turns the gap between the two rectangles into four
 * grid lines per axis, in widget space and in texture space, and emits the cells between them.
 */
#include "Managed/Toolkit/Widgets/UISlicedSprite.h"

#include <cmath>

#include "Managed/Engine/SerializationAttributes.h"
#include "Managed/Toolkit/Tools/WispMath.h"

namespace toolkit
{
namespace
{
constexpr float kScaleEpsilon = 1e-10f;

// Halves, rounds and doubles: 6.6 becomes 3.3, then 3, then 6. With an even size and a whole
// position, a centred widget has its edges on whole pixels.
float NearestEven(float value) { return 2.0f * Mathf::Round(value * 0.5f); }

// A border as a fraction of a widget side of that many pixels; a side of 0
// (or less) shows no border, where the division would not be finite.
float BorderFraction(float border, float side, float textureSide)
{
    // Written as a negation so that a NaN side ends here too.
    if (!(side > 0.0f))
        return 0.0f;
    // The border comes in as a fraction of the texture: 0.125 of 256 texels is 32 pixels, which on
    // a side of 128 gives 0.125 / 0.5 = 0.25.
    return border / (side / textureSide);
}
}  // namespace

Rect UISlicedSprite::innerUV()
{
    UpdateUVs(false);
    return mInnerUV;
}

void UISlicedSprite::set_fillCenter(bool value)
{
    if (mFillCenter == value)
        return;
    mFillCenter = value;
    MarkAsChanged();
}

void UISlicedSprite::UpdateUVs(bool force)
{
    const Vector3 scale = cachedTransform()->localScale();
    // A new scale leaves the texture rectangles alone but changes the border fractions, so only
    // the geometry has to be filled again.
    if ((scale - mScale).sqrMagnitude() >= kScaleEpsilon)
    {
        mScale = scale;
        mChanged = true;
    }
    const Ref<UIAtlas::Sprite> record = sprite();
    if (!record || (!force && mInner == record->inner && mOuter == record->outer))
        return;
    const Ref<Texture> tex = mainTexture();
    // Leaves before mInner and mOuter are stored, so the next call still sees a difference and
    // tries again.
    if (!Alive(tex))
        return;
    mInner = record->inner;
    mOuter = record->outer;
    mInnerUV = mInner;
    mOuterUV = mOuter;
    if (mAtlas->coordinates() == UIAtlas::Coordinates::Pixels)
    {
        mOuterUV = WispMath::ConvertToTexCoords(mOuterUV, tex->width(), tex->height());
        mInnerUV = WispMath::ConvertToTexCoords(mInnerUV, tex->width(), tex->height());
    }
}

Vector4 UISlicedSprite::border()
{
    const Ref<UIAtlas::Sprite> record = sprite();
    if (!record)
        return Vector4(0.0f, 0.0f, 0.0f, 0.0f);
    const Ref<Texture> tex = mainTexture();
    const Rect outer = InPixels(record->outer, tex);
    const Rect inner = InPixels(record->inner, tex);
    const float size = AtlasPixelSize();
    // An outer span of 0 to 64 around an inner span of 8 to 56 gives 8 on both sides, times the
    // atlas pixel size.
    return Vector4(inner.xMin() - outer.xMin(), inner.yMin() - outer.yMin(), outer.xMax() - inner.xMax(),
                   outer.yMax() - inner.yMax()) *
           size;
}

void UISlicedSprite::MakePixelPerfect() { RoundPlacement(NearestEven); }

void UISlicedSprite::OnFill(BetterList<Vector3>& verts, BetterList<Vector2>& uvs, BetterList<Color32>& cols)
{
    // Equal rectangles mean no borders, so one quad is enough; mFillCenter has no effect on this
    // path.
    if (mOuterUV == mInnerUV)
    {
        UISprite::OnFill(verts, uvs, cols);
        return;
    }
    // Grid lines from the top left to the bottom right. Without a texture they stay like this, and
    // only the middle cell has an area.
    Vector2 p[4] = {{0.0f, 0.0f}, {0.0f, 0.0f}, {1.0f, -1.0f}, {1.0f, -1.0f}};
    Vector2 t[4] = {{0.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}};
    if (const Ref<Texture> tex = mainTexture(); Alive(tex))
    {
        const float width = static_cast<float>(tex->width());
        const float height = static_cast<float>(tex->height());
        const float s = AtlasPixelSize();
        const float left = (mInnerUV.xMin() - mOuterUV.xMin()) * s;
        const float right = (mOuterUV.xMax() - mInnerUV.xMax()) * s;
        // Top and bottom are zero or negative for an inner rectangle within the outer one, because
        // y runs from 0 down to -1.
        const float top = (mInnerUV.yMax() - mOuterUV.yMax()) * s;
        const float bottom = (mOuterUV.yMin() - mInnerUV.yMin()) * s;
        const Vector3 scale = cachedTransform()->localScale();
        const Vector2 a(BorderFraction(left, scale.x, width), BorderFraction(top, scale.y, height));
        const Vector2 b(BorderFraction(right, scale.x, width), BorderFraction(bottom, scale.y, height));
        const Pivot at = pivot();
        if (at == Pivot::TopRight || at == Pivot::Right || at == Pivot::BottomRight)
        {
            // Keeps the right edge at 1 when the borders do not fit: with 0.75 each, the lines are
            // -0.5, 0.25, 0.25 and 1. The other branch gives 0, 0.75, 0.75 and 1.5 and overhangs
            // to the right.
            p[0].x = Mathf::Min(0.0f, 1.0f - (b.x + a.x));
            p[1].x = p[0].x + a.x;
            p[2].x = p[0].x + Mathf::Max(a.x, 1.0f - b.x);
            p[3].x = p[0].x + Mathf::Max(a.x + b.x, 1.0f);
        }
        else
        {
            p[0].x = 0.0f;
            p[1].x = a.x;
            p[2].x = Mathf::Max(a.x, 1.0f - b.x);
            p[3].x = Mathf::Max(a.x + b.x, 1.0f);
        }
        if (at == Pivot::BottomLeft || at == Pivot::Bottom || at == Pivot::BottomRight)
        {
            // The same with the signs turned: borders of -0.75 each start at 0.5 and end at -1, so
            // the bottom edge stays in place.
            p[0].y = Mathf::Max(0.0f, -1.0f - (b.y + a.y));
            p[1].y = p[0].y + a.y;
            p[2].y = p[0].y + Mathf::Min(a.y, -1.0f - b.y);
            p[3].y = p[0].y + Mathf::Min(a.y + b.y, -1.0f);
        }
        else
        {
            p[0].y = 0.0f;
            p[1].y = a.y;
            p[2].y = Mathf::Min(a.y, -1.0f - b.y);
            p[3].y = Mathf::Min(a.y + b.y, -1.0f);
        }
        // The v coordinate falls from t[0] to t[3] as y does in p, which keeps the image upright.
        t[0] = Vector2(mOuterUV.xMin(), mOuterUV.yMax());
        t[1] = Vector2(mInnerUV.xMin(), mInnerUV.yMax());
        t[2] = Vector2(mInnerUV.xMax(), mInnerUV.yMin());
        t[3] = Vector2(mOuterUV.xMax(), mOuterUV.yMin());
    }
    for (int32_t x = 0; x < 3; ++x)
    {
        for (int32_t y = 0; y < 3; ++y)
        {
            if (!mFillCenter && x == 1 && y == 1)
                continue;
            AddQuad(verts, uvs, cols,
                    {{p[x + 1].x, p[y].y}, {p[x + 1].x, p[y + 1].y}, {p[x].x, p[y + 1].y}, {p[x].x, p[y].y}},
                    {{t[x + 1].x, t[y].y}, {t[x + 1].x, t[y + 1].y}, {t[x].x, t[y + 1].y}, {t[x].x, t[y].y}});
        }
    }
}
}  // namespace toolkit

OSTRAC_GAME_CLASS(toolkit::UISlicedSprite, toolkit::UISprite)
{
    OSTRAC_FIELDS(mFillCenter).Private().Attribute<MoxelEngine::SerializeField>();
}
