// The simple, sliced and tiled image meshes and the rectangles they share.
#include "Managed/EngineUI/ImageMeshes.h"

#include <cmath>

#include "Managed/Engine/Mathf.h"

namespace MoxelEngine::UI
{
namespace
{
// Turns an image's sprite and rectangle into quads of four vertices, appended to the caller's
// list. A builder first refuses input that fails IsFinite, then notes the list's length, adds its
// quads and lets DropIfNotFinite take back what was added since that length. The simple and filled
// builders start from GetDrawingDimensions, the sliced and tiled ones from borders fitted by
// GetAdjustedBorders; a sliced sprite without borders is handed to the simple builder. Radial
// fills cut a pair of corner arrays in place with RadialCut before copying them out. No state is
// kept between calls.
bool FiniteVector(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
bool FiniteVector(Vector4 v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::isfinite(v.w);
}
Vector4 Divided(Vector4 v, float by) { return Vector4(v.x / by, v.y / by, v.z / by, v.w / by); }

// Steps from start to end by step; the last step is cut at end and reports
// the fraction of a step it covers. A step too small to move a float on
// stops the walk, so values from files never loop for long.
template <class Visit>
void WalkTiles(float start, float end, float step, Visit&& visit)
{
    // From 0 to 25 by 10 this visits 0 to 10, 10 to 20 and 20 to 25, the last with fraction 0.5.
    for (float from = start; from < end;)
    {
        float to = from + step;
        float fraction = 1.0f;
        if (to > end)
        {
            // The fraction needs the uncut end of the step, so it is taken before to is moved back
            // to end.
            fraction = (end - from) / (to - from);
            to = end;
        }
        // Written as a negation so that a NaN step, which compares false with everything, ends the
        // walk too.
        if (!(to > from))
            return;
        visit(from, to, fraction);
        from = to;
    }
}
// An index of the quad's four corners, whatever the integer.
int32_t Corner(int32_t index) { return ((index % 4) + 4) % 4; }

// The quad between fractions of the rectangle and of the texture rectangle.
void QuadBetween(Vector2 (&xy)[4], Vector2 (&uv)[4], const Vector4& v, const Vector4& t, float fx0, float fy0,
                 float fx1, float fy1)
{
    // Corners run (min, min), (min, max), (max, max), (max, min), the order AddQuad also uses.
    // RadialCut relies on it to find a corner's neighbours.
    xy[0].x = xy[1].x = Mathf::Lerp(v.x, v.z, fx0);
    xy[2].x = xy[3].x = Mathf::Lerp(v.x, v.z, fx1);
    xy[0].y = xy[3].y = Mathf::Lerp(v.y, v.w, fy0);
    xy[1].y = xy[2].y = Mathf::Lerp(v.y, v.w, fy1);
    uv[0].x = uv[1].x = Mathf::Lerp(t.x, t.z, fx0);
    uv[2].x = uv[3].x = Mathf::Lerp(t.x, t.z, fx1);
    uv[0].y = uv[3].y = Mathf::Lerp(t.y, t.w, fy0);
    uv[1].y = uv[2].y = Mathf::Lerp(t.y, t.w, fy1);
}
}  // namespace

// One nonzero side is enough, as squares cannot cancel each other out.
bool SpriteGeometry::hasBorder() const { return border.sqrMagnitude() > 0.0f; }

// The pixels per unit must also be above zero, because the sliced and tiled builders divide by it.
bool ImageMeshes::IsFinite(const ImageMeshInput& input)
{
    const SpriteGeometry& s = input.sprite;
    return FiniteVector(s.size) && FiniteVector(s.border) && FiniteVector(s.padding) && FiniteVector(s.outerUV) &&
           FiniteVector(s.innerUV) && FiniteVector(input.rect.position()) && FiniteVector(input.rect.size()) &&
           FiniteVector(input.pivot) && std::isfinite(input.pixelsPerUnit) && input.pixelsPerUnit > 0.0f;
}

// Vertices before start belong to earlier callers and are neither tested nor removed. Testing x
// and y is enough for a position, since the builders set z to zero.
void ImageMeshes::DropIfNotFinite(ostrac::List<UIVertex>& vbo, int32_t start)
{
    for (int32_t i = start; i < vbo.Count(); ++i)
    {
        if (std::isfinite(vbo[i].position.x) && std::isfinite(vbo[i].position.y))
            continue;
        while (vbo.Count() > start)
            vbo.RemoveAt(vbo.Count() - 1);
        return;
    }
}

// Only the colour is set here; position and uv0 are overwritten for each corner, and the other
// fields keep the values of simpleVert.
UIVertex ImageMeshes::Template(const ImageMeshInput& input)
{
    UIVertex vertex = UIVertex::simpleVert;
    vertex.color = input.color;
    return vertex;
}

Vector4 ImageMeshes::GetDrawingDimensions(const ImageMeshInput& input, bool shouldPreserveAspect)
{
    const Vector4 padding = input.sprite.padding;
    const Vector2 size = input.sprite.size;
    Rect r = input.rect;
    // The margins become fractions of the rounded size. A 100 by 50 sprite with padding (10, 5,
    // 20, 0) gives (0.1, 0.1, 0.8, 1), so in a rectangle 200 wide at x 0 it is drawn from 20 to
    // 160.
    const int32_t w = Mathf::RoundToInt(size.x);
    const int32_t h = Mathf::RoundToInt(size.y);
    // A sprite rounding to no pixels has no margins to leave out.
    const Vector4 fractions = w == 0 || h == 0
                                  ? Vector4(0.0f, 0.0f, 1.0f, 1.0f)
                                  : Vector4(padding.x / w, padding.y / h, (w - padding.z) / w, (h - padding.w) / h);
    // Without a size on either side there is no aspect to keep.
    if (shouldPreserveAspect && size.x != 0.0f && size.y != 0.0f && r.height() != 0.0f)
    {
        const float spriteRatio = size.x / size.y;
        const float rectRatio = r.width() / r.height();
        // A sprite relatively wider than the rectangle keeps the width and loses height; otherwise
        // the width shrinks. A 200 by 100 sprite in a 100 by 100 rectangle becomes 50 high, and a
        // pivot of 0.5 moves it up by 25.
        if (spriteRatio > rectRatio)
        {
            const float oldHeight = r.height();
            r.set_height(r.width() * (1.0f / spriteRatio));
            r.set_y(r.y() + (oldHeight - r.height()) * input.pivot.y);
        }
        else
        {
            const float oldWidth = r.width();
            r.set_width(r.height() * spriteRatio);
            r.set_x(r.x() + (oldWidth - r.width()) * input.pivot.x);
        }
    }
    // The fractions are applied after the aspect change, so the margins shrink along with the
    // rectangle.
    return Vector4(r.x() + r.width() * fractions.x, r.y() + r.height() * fractions.y, r.x() + r.width() * fractions.z,
                   r.y() + r.height() * fractions.w);
}

// Components axis and axis + 2 are opposite sides: left and right, then bottom and top. Borders of
// 30 and 10 in a width of 20 are scaled by 0.5 to 15 and 5, keeping their proportion.
Vector4 ImageMeshes::GetAdjustedBorders(Vector4 border, Rect rect)
{
    for (int32_t axis = 0; axis <= 1; ++axis)
    {
        const float combined = border[axis] + border[axis + 2];
        // A negative rectangle size is below a sum of zero, so without the second test borderless
        // axes could divide by zero.
        if (rect.size()[axis] < combined && combined != 0.0f)
        {
            const float scale = rect.size()[axis] / combined;
            border[axis] *= scale;
            border[axis + 2] *= scale;
        }
    }
    return border;
}

// The vertex comes by value and serves as a template: all four corners share its colour and other
// fields, and the caller's copy stays unchanged.
void ImageMeshes::AddQuad(ostrac::List<UIVertex>& vbo, UIVertex v, Vector2 posMin, Vector2 posMax, Vector2 uvMin,
                          Vector2 uvMax)
{
    const Vector2 corners[4][2] = {{{posMin.x, posMin.y}, {uvMin.x, uvMin.y}},
                                   {{posMin.x, posMax.y}, {uvMin.x, uvMax.y}},
                                   {{posMax.x, posMax.y}, {uvMax.x, uvMax.y}},
                                   {{posMax.x, posMin.y}, {uvMax.x, uvMin.y}}};
    for (const auto& corner : corners)
    {
        v.position = Vector3(corner[0].x, corner[0].y, 0.0f);
        v.uv0 = corner[1];
        vbo.Add(v);
    }
}

// The outer texture rectangle is stretched over the drawn rectangle, which already leaves out the
// sprite's margins.
void ImageMeshes::GenerateSimpleSprite(ostrac::List<UIVertex>& vbo, const ImageMeshInput& input, bool preserveAspect)
{
    if (!IsFinite(input))
        return;
    const int32_t start = vbo.Count();
    const Vector4 v = GetDrawingDimensions(input, preserveAspect);
    const Vector4 uv = input.sprite.outerUV;
    AddQuad(vbo, Template(input), Vector2(v.x, v.y), Vector2(v.z, v.w), Vector2(uv.x, uv.y), Vector2(uv.z, uv.w));
    DropIfNotFinite(vbo, start);
}

void ImageMeshes::GenerateSlicedSprite(ostrac::List<UIVertex>& vbo, const ImageMeshInput& input)
{
    if (!IsFinite(input))
        return;
    if (!input.sprite.hasBorder())
    {
        GenerateSimpleSprite(vbo, input, false);
        return;
    }
    const int32_t start = vbo.Count();
    const SpriteGeometry& sprite = input.sprite;
    const Rect r = input.rect;
    // Dividing by the pixels per unit brings borders from pixels to the rectangle's units; they
    // must be in those units before being compared with its size.
    const Vector4 border = GetAdjustedBorders(Divided(sprite.border, input.pixelsPerUnit), r);
    const Vector4 margin = Divided(sprite.padding, input.pixelsPerUnit);
    const Vector2 origin(r.x(), r.y());
    // Each entry supplies one x and one y grid line, which the loops combine freely. With width
    // 100, borders of 10, no margins and origin 0, the x lines are 0, 10, 90 and 100. The entries
    // of uvs must stay in the same order.
    const Vector2 verts[4] = {Vector2(margin.x, margin.y) + origin, Vector2(border.x, border.y) + origin,
                              Vector2(r.width() - border.z, r.height() - border.w) + origin,
                              Vector2(r.width() - margin.z, r.height() - margin.w) + origin};
    const Vector2 uvs[4] = {Vector2(sprite.outerUV.x, sprite.outerUV.y), Vector2(sprite.innerUV.x, sprite.innerUV.y),
                            Vector2(sprite.innerUV.z, sprite.innerUV.w), Vector2(sprite.outerUV.z, sprite.outerUV.w)};
    const UIVertex v = Template(input);
    for (int32_t x = 0; x < 3; ++x)
        for (int32_t y = 0; y < 3; ++y)
        {
            // Cell (1, 1) is the centre; leaving it out gives eight quads, a frame.
            if (!input.fillCenter && x == 1 && y == 1)
                continue;
            AddQuad(vbo, v, Vector2(verts[x].x, verts[y].y), Vector2(verts[x + 1].x, verts[y + 1].y),
                    Vector2(uvs[x].x, uvs[y].y), Vector2(uvs[x + 1].x, uvs[y + 1].y));
        }
    DropIfNotFinite(vbo, start);
}

void ImageMeshes::GenerateTiledSprite(ostrac::List<UIVertex>& vbo, const ImageMeshInput& input)
{
    if (!IsFinite(input))
        return;
    const int32_t start = vbo.Count();
    const SpriteGeometry& sprite = input.sprite;
    const Vector4 outer = sprite.outerUV;
    const Rect r = input.rect;
    // The margins play no part in the tile's size.
    float tileWidth = (sprite.size.x - sprite.border.x - sprite.border.z) / input.pixelsPerUnit;
    float tileHeight = (sprite.size.y - sprite.border.y - sprite.border.w) / input.pixelsPerUnit;
    // The tile's size above comes from the sprite's full borders, while the frame uses these
    // fitted ones, so a small rectangle squeezes the frame but not the tile.
    const Vector4 border = GetAdjustedBorders(Divided(sprite.border, input.pixelsPerUnit), r);
    const Vector2 uvMin(sprite.innerUV.x, sprite.innerUV.y);
    const Vector2 uvMax(sprite.innerUV.z, sprite.innerUV.w);
    // These limits are relative to the rectangle's lower left corner; the quad lambda adds the
    // origin.
    const float xMin = border.x;
    const float xMax = r.width() - border.z;
    const float yMin = border.y;
    const float yMax = r.height() - border.w;
    // Both tile sizes change when either axis would hold too many tiles.
    if (xMax - xMin > tileWidth * kMaxTilesPerAxis || yMax - yMin > tileHeight * kMaxTilesPerAxis)
    {
        // An area 1000 wide with tiles of 5 would need 200, so the tile becomes 10 wide. This also
        // covers a sprite whose borders leave no centre: a tile width of 0 is exceeded by any
        // positive area and replaced by a hundredth of it.
        tileWidth = (xMax - xMin) / kMaxTilesPerAxis;
        tileHeight = (yMax - yMin) / kMaxTilesPerAxis;
    }
    const UIVertex v = Template(input);
    const Vector2 origin(r.x(), r.y());
    auto quad = [&](float x0, float y0, float x1, float y1, Vector2 uv0, Vector2 uv1) {
        AddQuad(vbo, v, Vector2(x0, y0) + origin, Vector2(x1, y1) + origin, uv0, uv1);
    };
    // The cut part of the last tile shows the same part of the tile's texture.
    auto clippedX = [&](float fraction) { return uvMin.x + (uvMax.x - uvMin.x) * fraction; };
    auto clippedY = [&](float fraction) { return uvMin.y + (uvMax.y - uvMin.y) * fraction; };

    if (input.fillCenter)
    {
        // Rows run from the bottom, and the tiles of a row from the left. A last tile with
        // fraction 0.5 and texture from 0.2 to 0.6 ends at 0.4, so it is cut rather than squeezed.
        WalkTiles(yMin, yMax, tileHeight, [&](float y1, float y2, float yFraction) {
            WalkTiles(xMin, xMax, tileWidth, [&](float x1, float x2, float xFraction) {
                quad(x1, y1, x2, y2, uvMin, Vector2(clippedX(xFraction), clippedY(yFraction)));
            });
        });
    }
    // The frame does not depend on fillCenter. Its sides repeat in step with the centre's tiles
    // along their length but span the full border across it, and the four corners are drawn once.
    if (sprite.hasBorder())
    {
        WalkTiles(yMin, yMax, tileHeight, [&](float y1, float y2, float yFraction) {
            quad(0.0f, y1, xMin, y2, Vector2(outer.x, uvMin.y), Vector2(uvMin.x, clippedY(yFraction)));
            quad(xMax, y1, r.width(), y2, Vector2(uvMax.x, uvMin.y), Vector2(outer.z, clippedY(yFraction)));
        });
        WalkTiles(xMin, xMax, tileWidth, [&](float x1, float x2, float xFraction) {
            quad(x1, 0.0f, x2, yMin, Vector2(uvMin.x, outer.y), Vector2(clippedX(xFraction), uvMin.y));
            quad(x1, yMax, x2, r.height(), Vector2(uvMin.x, uvMax.y), Vector2(clippedX(xFraction), outer.w));
        });
        quad(0.0f, 0.0f, xMin, yMin, Vector2(outer.x, outer.y), uvMin);
        quad(xMax, 0.0f, r.width(), yMin, Vector2(uvMax.x, outer.y), Vector2(outer.z, uvMin.y));
        quad(0.0f, yMax, xMin, r.height(), Vector2(outer.x, uvMax.y), Vector2(uvMin.x, outer.w));
        quad(xMax, yMax, r.width(), r.height(), uvMax, Vector2(outer.z, outer.w));
    }
    DropIfNotFinite(vbo, start);
}

void ImageMeshes::GenerateFilledSprite(ostrac::List<UIVertex>& vbo, const ImageMeshInput& input, bool preserveAspect,
                                       const FillSettings& fill)
{
    // The negated comparison also turns away a NaN amount, which a plain less-than test would let
    // through.
    if (!IsFinite(input) || !(fill.amount >= kLeastFill))
        return;
    const int32_t start = vbo.Count();
    Vector4 v = GetDrawingDimensions(input, preserveAspect);
    Vector4 t = input.sprite.outerUV;
    const float amount = fill.amount;
    if (fill.method == kFillHorizontal)
    {
        // Texture and position are cut by the same share, so the picture is not squeezed. From 0
        // to 200 with amount 0.25, origin 1 keeps 150 to 200 and any other origin keeps 0 to 50.
        const float f = (t.z - t.x) * amount;
        if (fill.origin == 1)
        {
            v.x = v.z - (v.z - v.x) * amount;
            t.x = t.z - f;
        }
        else
        {
            v.z = v.x + (v.z - v.x) * amount;
            t.z = t.x + f;
        }
    }
    else if (fill.method == kFillVertical)
    {
        // As for the horizontal fill, with origin 1 keeping the top edge and any other origin the
        // bottom one.
        const float f = (t.w - t.y) * amount;
        if (fill.origin == 1)
        {
            v.y = v.w - (v.w - v.y) * amount;
            t.y = t.w - f;
        }
        else
        {
            v.w = v.y + (v.w - v.y) * amount;
            t.w = t.y + f;
        }
    }
    Vector2 xy[4];
    Vector2 uv[4];
    // The whole rectangle, after any straight cut. The 90 degree fill and the uncut case use it as
    // it is; the other radial fills refill the arrays for each part, because RadialCut changes
    // them in place.
    QuadBetween(xy, uv, v, t, 0.0f, 0.0f, 1.0f, 1.0f);
    const UIVertex vertex = Template(input);
    // Captures the arrays by reference, so each call adds the corners as they stand at that
    // moment.
    auto emit = [&] {
        for (int i = 0; i < 4; ++i)
        {
            UIVertex corner = vertex;
            corner.position = Vector3(xy[i].x, xy[i].y, 0.0f);
            corner.uv0 = uv[i];
            vbo.Add(corner);
        }
    };
    const bool radial = fill.method == kFillRadial90 || fill.method == kFillRadial180 || fill.method == kFillRadial360;
    if (amount < 1.0f && radial)
    {
        if (fill.method == kFillRadial90)
        {
            if (RadialCut(xy, uv, amount, fill.clockwise, Corner(fill.origin)))
                emit();
        }
        else if (fill.method == kFillRadial180)
        {
            const int32_t origin = Corner(fill.origin);
            for (int32_t side = 0; side < 2; ++side)
            {
                // Swaps the halves for origins 2 and 3, so that side 0 is always the half a
                // clockwise sweep enters first. For origin 0 that is the left half, for origin 2
                // the right.
                const int32_t even = origin > 1 ? 1 : 0;
                float fx0 = 0.0f, fx1 = 1.0f, fy0 = 0.0f, fy1 = 1.0f;
                if (origin == 0 || origin == 2)
                {
                    fx0 = side == even ? 0.0f : 0.5f;
                    fx1 = side == even ? 0.5f : 1.0f;
                }
                else
                {
                    fy0 = side == even ? 0.5f : 0.0f;
                    fy1 = side == even ? 1.0f : 0.5f;
                }
                QuadBetween(xy, uv, v, t, fx0, fy0, fx1, fy1);
                // Each half covers half the amount. Clockwise at 0.75 the values are 1.5 and 0.5,
                // clamped to a full half and a half-filled one; at 0.25 the second is negative,
                // clamps to 0 and draws nothing.
                const float value = fill.clockwise ? amount * 2.0f - side : amount * 2.0f - (1 - side);
                // The corner passed is the one both halves share, the middle of the origin's edge:
                // for origin 0, corner 3 of the left half and corner 0 of the right.
                if (RadialCut(xy, uv, Mathf::Clamp01(value), fill.clockwise, Corner(side + origin + 3)))
                    emit();
            }
        }
        else
        {
            for (int32_t corner = 0; corner < 4; ++corner)
            {
                // Quarters are numbered like the corners: lower left, upper left, upper right,
                // lower right. Corner + 2 is then the one touching the centre.
                const float fx0 = corner < 2 ? 0.0f : 0.5f;
                const float fx1 = corner < 2 ? 0.5f : 1.0f;
                const float fy0 = corner == 0 || corner == 3 ? 0.0f : 0.5f;
                const float fy1 = corner == 0 || corner == 3 ? 0.5f : 1.0f;
                QuadBetween(xy, uv, v, t, fx0, fy0, fx1, fy1);
                // The quarter's place in the clockwise sweep. At amount 0.6 from origin 0 the
                // values are 2.4, 1.4, 0.4 and -0.6: two full quarters, one cut and one left out.
                // Wrapping the origin first keeps the sum from overflowing.
                const int32_t k = Corner(corner + Corner(fill.origin));
                const float value = fill.clockwise ? amount * 4.0f - k : amount * 4.0f - (3 - k);
                if (RadialCut(xy, uv, Mathf::Clamp01(value), fill.clockwise, Corner(corner + 2)))
                    emit();
            }
        }
    }
    else
    {
        emit();
    }
    DropIfNotFinite(vbo, start);
}

bool ImageMeshes::RadialCut(Vector2 (&xy)[4], Vector2 (&uv)[4], float fill, bool invert, int32_t corner)
{
    if (fill < kLeastFill)
        return false;
    // The neighbours of odd corners lie along the opposite axes, which mirrors the direction of
    // turn.
    if ((corner & 1) == 1)
        invert = !invert;
    // A full fill that is not inverted leaves the quads untouched. An inverted one goes on with
    // angle 0, which moves no corner either.
    if (!invert && fill > 1.0f - kLeastFill)
        return true;
    float angle = Mathf::Clamp01(fill);
    if (invert)
        angle = 1.0f - angle;
    angle *= 1.5707964f;
    const float cos = std::cos(angle);
    const float sin = std::sin(angle);
    // Both quads get the same cosine and sine, used as fractions of their sides, so the texture
    // stays in place under the cut whatever the two quads' proportions.
    RadialCut(xy, cos, sin, invert, corner);
    RadialCut(uv, cos, sin, invert, corner);
    return true;
}

// Dividing by the larger of cosine and sine puts the ray's end on the quad's far edge, as
// fractions of its sides. From corner 0 of a 100 by 100 quad, not inverted, fill 0.25 gives sine
// 0.414: corners 1 and 2 meet at (100, 41.4), a triangle. Fill 0.75 gives cosine 0.414 and moves
// only corner 1, to (41.4, 100).
void ImageMeshes::RadialCut(Vector2 (&p)[4], float cos, float sin, bool invert, int32_t corner)
{
    const int32_t i0 = Corner(corner);
    const int32_t i1 = Corner(corner + 1);
    const int32_t i2 = Corner(corner + 2);
    const int32_t i3 = Corner(corner + 3);
    // From an odd corner the next corner lies along x, from an even one along y, so the two
    // branches swap which neighbours move.
    if ((corner & 1) == 1)
    {
        if (sin > cos)
        {
            cos /= sin;
            sin = 1.0f;
            if (invert)
            {
                p[i1].x = Mathf::Lerp(p[i0].x, p[i2].x, cos);
                // Copied after the interpolation, which still needs the old x of this corner. The
                // closing step reads only its y, so it is not affected.
                p[i2].x = p[i1].x;
            }
        }
        else if (cos > sin)
        {
            sin /= cos;
            cos = 1.0f;
            if (!invert)
            {
                p[i2].y = Mathf::Lerp(p[i0].y, p[i2].y, sin);
                p[i3].y = p[i2].y;
            }
        }
        else
        {
            cos = 1.0f;
            sin = 1.0f;
        }
        if (invert)
            p[i1].y = Mathf::Lerp(p[i0].y, p[i2].y, sin);
        else
            p[i3].x = Mathf::Lerp(p[i0].x, p[i2].x, cos);
    }
    else
    {
        if (cos > sin)
        {
            sin /= cos;
            cos = 1.0f;
            if (!invert)
            {
                p[i1].y = Mathf::Lerp(p[i0].y, p[i2].y, sin);
                p[i2].y = p[i1].y;
            }
        }
        else if (sin > cos)
        {
            cos /= sin;
            sin = 1.0f;
            if (invert)
            {
                p[i2].x = Mathf::Lerp(p[i0].x, p[i2].x, cos);
                p[i3].x = p[i2].x;
            }
        }
        else
        {
            // The ray runs along the diagonal: the closing step puts one neighbour on the opposite
            // corner, leaving half the quad.
            cos = 1.0f;
            sin = 1.0f;
        }
        if (invert)
            p[i3].y = Mathf::Lerp(p[i0].y, p[i2].y, sin);
        else
            p[i1].x = Mathf::Lerp(p[i0].x, p[i2].x, cos);
    }
}
}  // namespace MoxelEngine::UI
