/*
 * Builds the quads of a partly shown sprite. OnFill starts from the whole sprite as matching
 * position and texture corners; straight fills move one edge, the 90-degree fill cuts that quad
 * directly, and the wider sweeps cut two or four parts in a unit frame, then map each onto the
 * sprite. Corner 2 is the pivot of each radial cut, so a part is turned and fitted before it is
 * cut. The setters raise mChanged when a value really differs.
 */
#include "Managed/Toolkit/Widgets/UIFilledSprite.h"

#include <cmath>

#include "Managed/Engine/SerializationAttributes.h"

namespace toolkit
{
namespace
{
constexpr float kQuarterTurn = 1.5707964f;

// The quadrants of the 360-degree fill: x from, x to, y from, y to.
constexpr float kQuadrants[16] = {0.5f, 1.0f, 0.0f, 0.5f, 0.5f, 1.0f, 0.5f, 1.0f,
                                  0.0f, 0.5f, 0.5f, 1.0f, 0.0f, 0.5f, 0.0f, 0.5f};

float Lerp(float a, float b, float t) { return Mathf::Lerp(a, b, t); }

// Once AddPart maps this frame, (0, 0) is the sprite's top right and (1, 1) its bottom left: x
// grows leftwards, y downwards.
void SetUnitSquare(Vector2 (&v)[4])
{
    v[0] = Vector2(0.0f, 0.0f);
    v[1] = Vector2(0.0f, 1.0f);
    v[2] = Vector2(1.0f, 1.0f);
    v[3] = Vector2(1.0f, 0.0f);
}
}  // namespace

void UIFilledSprite::set_fillDirection(FillDirection value)
{
    if (mFillDirection == value)
        return;
    mFillDirection = value;
    mChanged = true;
}

void UIFilledSprite::set_fillAmount(float value)
{
    // The raw field is compared, so a stored 1.5 is replaced when 1 is set, although both read as
    // 1.
    const float clamped = ClampFill(value);
    if (mFillAmount == clamped)
        return;
    mFillAmount = clamped;
    mChanged = true;
}

void UIFilledSprite::set_invert(bool value)
{
    if (mInvert == value)
        return;
    mInvert = value;
    mChanged = true;
}

bool UIFilledSprite::AdjustRadial(Corners& xy, Corners& uv, float fill, bool invert)
{
    if (fill < kRadialEmpty)
        return false;
    if (!invert && fill > kRadialFull)
        return true;
    // Parts pass their share unclamped, so 2.4 has to become 1 here.
    float angle = Mathf::Clamp01(fill);
    if (!invert)
        angle = 1.0f - angle;
    angle *= kQuarterTurn;
    float s = std::sin(angle);
    float c = std::cos(angle);
    // Scaling the larger value to 1 puts the cut on the quad's border. Uninverted, a 90-degree
    // fill of 0.25 gives 67.5 degrees, s 0.924 and c 0.383; c becomes 0.414, so the top edge drops
    // to 0.414 of the height and corner 3 joins corner 0, leaving a triangle along the bottom.
    if (s > c)
    {
        c *= 1.0f / s;
        s = 1.0f;
        if (!invert)
        {
            xy[0].y = Lerp(xy[2].y, xy[0].y, c);
            xy[3].y = xy[0].y;
            uv[0].y = Lerp(uv[2].y, uv[0].y, c);
            uv[3].y = uv[0].y;
        }
    }
    else if (c > s)
    {
        s *= 1.0f / c;
        c = 1.0f;
        if (invert)
        {
            xy[0].x = Lerp(xy[2].x, xy[0].x, s);
            xy[1].x = xy[0].x;
            uv[0].x = Lerp(uv[2].x, uv[0].x, s);
            uv[1].x = uv[0].x;
        }
    }
    else
    {
        s = 1.0f;
        c = 1.0f;
    }
    // Inverted, the sweep opens from the edge between corners 2 and 3, otherwise from the one
    // between 2 and 1.
    if (invert)
    {
        xy[1].y = Lerp(xy[2].y, xy[0].y, c);
        uv[1].y = Lerp(uv[2].y, uv[0].y, c);
    }
    else
    {
        xy[3].x = Lerp(xy[2].x, xy[0].x, s);
        uv[3].x = Lerp(uv[2].x, uv[0].x, s);
    }
    return true;
}

void UIFilledSprite::Rotate(Corners& v, int32_t offset)
{
    // Swapping x and y mirrors the list, so each pass also reverses its winding; the unit square's
    // pivot goes from (1, 1) to (1, 0), (0, 0) and (0, 1).
    for (int32_t i = 0; i < offset; ++i)
    {
        const Vector2 last = v[3];
        v[3] = Vector2(v[2].y, v[2].x);
        v[2] = Vector2(v[1].y, v[1].x);
        v[1] = Vector2(v[0].y, v[0].x);
        v[0] = Vector2(last.y, last.x);
    }
}

void UIFilledSprite::AddPart(BetterList<Vector3>& verts, BetterList<Vector2>& uvs, BetterList<Color32>& cols,
                             const Corners& xy, const Corners& uv, const Corners& qp, const Corners& qt, bool odd)
{
    Vector2 positions[4];
    Vector2 coords[4];
    for (int32_t i = 0; i < 4; ++i)
    {
        // odd is true for lists turned an even number of times; the others run the other way round
        // and are read backwards.
        const int32_t b = odd ? i : 3 - i;
        positions[i] = Vector2(Lerp(xy[0].x, xy[2].x, qp[b].x), Lerp(xy[0].y, xy[2].y, qp[b].y));
        coords[i] = Vector2(Lerp(uv[0].x, uv[2].x, qt[b].x), Lerp(uv[0].y, uv[2].y, qt[b].y));
    }
    AddQuad(verts, uvs, cols, positions, coords);
}

template <class Shape>
void UIFilledSprite::AddRadialParts(BetterList<Vector3>& verts, BetterList<Vector2>& uvs, BetterList<Color32>& cols,
                                    const Corners& xy, const Corners& uv, int32_t parts, Shape shape)
{
    for (int32_t i = 0; i < parts; ++i)
    {
        Corners qp, qt;
        for (Corners* list : {&qp, &qt})
        {
            SetUnitSquare(*list);
            Rotate(*list, mInvert ? i : parts - 1 - i);
            shape(i, *list);
        }
        // A fill of 0.6 over four parts gives shares of 2.4, 1.4, 0.4 and -0.6: two full
        // quadrants, one cut, one skipped. The direction alternates because neighbouring parts are
        // mirror images.
        if (AdjustRadial(qp, qt, fillAmount() * static_cast<float>(parts) - static_cast<float>(i), i % 2 != 1))
            AddPart(verts, uvs, cols, xy, uv, qp, qt, (i % 2 == 1) != mInvert);
    }
}

void UIFilledSprite::OnFill(BetterList<Vector3>& verts, BetterList<Vector2>& uvs, BetterList<Color32>& cols)
{
    float x0 = 0.0f, y0 = 0.0f, x1 = 1.0f, y1 = -1.0f;
    float u0 = mOuterUV.xMin(), v0 = mOuterUV.yMin(), u1 = mOuterUV.xMax(), v1 = mOuterUV.yMax();
    const float f = fillAmount();
    // Positions and texture coordinates shrink together, so the image is cropped, not squeezed. A
    // fill of 0 still adds a quad, one without area.
    if (mFillDirection == FillDirection::Horizontal)
    {
        const float du = (u1 - u0) * f;
        if (mInvert)
        {
            x0 = 1.0f - f;
            u0 = u1 - du;
        }
        else
        {
            x1 = f;
            u1 = u0 + du;
        }
    }
    else if (mFillDirection == FillDirection::Vertical)
    {
        const float dv = (v1 - v0) * f;
        if (mInvert)
        {
            y1 = -f;
            v0 = v1 - dv;
        }
        else
        {
            y0 = -(1.0f - f);
            v1 = v0 + dv;
        }
    }
    Corners xy = {{x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}};
    Corners uv = {{u1, v1}, {u1, v0}, {u0, v0}, {u0, v1}};
    switch (mFillDirection)
    {
        case FillDirection::Horizontal:
        case FillDirection::Vertical:
            AddQuad(verts, uvs, cols, xy, uv);
            return;
        case FillDirection::Radial90:
            if (AdjustRadial(xy, uv, f, mInvert))
                AddQuad(verts, uvs, cols, xy, uv);
            return;
        case FillDirection::Radial180:
            AddRadialParts(verts, uvs, cols, xy, uv, 2, [this](int32_t i, Corners& list) {
                // fromHalf is true for the top half. Either way corners 1 and 2 end on the middle
                // line, y 0.5, while 0 and 3 stay on the outer edge.
                const bool fromHalf = (i == 1) != mInvert;
                const float from = fromHalf ? 1.0f : 0.5f;
                const float to = fromHalf ? 0.5f : 1.0f;
                list[1].y = Lerp(from, to, list[1].y);
                list[2].y = Lerp(from, to, list[2].y);
            });
            return;
        case FillDirection::Radial360:
            AddRadialParts(verts, uvs, cols, xy, uv, 4, [this](int32_t i, Corners& list) {
                // The sweep takes top left, bottom left, bottom right, top right, or the reverse
                // when inverted; the matching turn in AddRadialParts keeps each pivot at the
                // centre.
                const int32_t k = 4 * (mInvert ? 3 - i : i);
                for (Vector2& corner : list)
                {
                    corner.x = Lerp(kQuadrants[k], kQuadrants[k + 1], corner.x);
                    corner.y = Lerp(kQuadrants[k + 2], kQuadrants[k + 3], corner.y);
                }
            });
            return;
    }
}
}  // namespace toolkit

OSTRAC_GAME_ENUM(toolkit::UIFilledSprite::FillDirection, "UIFilledSprite/FillDirection");
OSTRAC_GAME_CLASS(toolkit::UIFilledSprite, toolkit::UISprite)
{
    OSTRAC_FIELDS(mFillDirection, mFillAmount, mInvert).Private().Attribute<MoxelEngine::SerializeField>();
}
