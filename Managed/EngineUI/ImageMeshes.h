// ImageMeshes: the quads an image lays its sprite into its rectangle with:
// simply (optionally keeping the sprite's aspect), nine-sliced (borders
// kept at their size, shrunk when they do not fit) or tiled (the centre
// repeated, at most 100 tiles along an axis, the last tile cut). The input
// is plain values read from the sprite and the rectangle, so values that
// come from files can be checked here: a non-finite input or result draws nothing,
// and a sprite rounding to no pixels or a rectangle of no height cannot
// turn a division into infinite or undefined positions.
#pragma once

#include <cstdint>

#include "Managed/Engine/Color32.h"
#include "Managed/Engine/Rect.h"
#include "Managed/Engine/UIVertex.h"
#include "Managed/Engine/Vector2.h"
#include "Managed/Engine/Vector4.h"
#include "Platform/ScriptRuntime/List.h"

namespace MoxelEngine::UI
{
// The sprite as a mesh sees it. Vectors are (left, bottom, right, top) or,
// for texture coordinates, (xMin, yMin, xMax, yMax).
struct SpriteGeometry
{
    Vector2 size{};  // the sprite's rectangle, in pixels
    Vector4 border{};  // in pixels
    Vector4 padding{};  // transparent margins trimmed from the rectangle, in pixels
    Vector4 outerUV{};
    Vector4 innerUV{};

    bool hasBorder() const;
};

struct ImageMeshInput
{
    SpriteGeometry sprite;
    Rect rect{};  // the pixel-adjusted rectangle the image fills
    Vector2 pivot{};  // of the image's rect transform
    float pixelsPerUnit = 1.0f;
    Color32 color{};
    bool fillCenter = true;
};

// How a filled image is cut; the method's values are Image::FillMethod's.
struct FillSettings
{
    int32_t method = 4;
    float amount = 1.0f;
    bool clockwise = true;
    int32_t origin = 0;
};

class ImageMeshes
{
public:
    // No axis of a tiled image holds more tiles than this.
    static constexpr int32_t kMaxTilesPerAxis = 100;

    // Whether every value of the input is finite; the builders draw nothing otherwise.
    static bool IsFinite(const ImageMeshInput& input);

    // The drawn rectangle as (x0, y0, x1, y1): the rectangle less the
    // sprite's margins, shrunk about the pivot to the sprite's aspect when asked.
    static Vector4 GetDrawingDimensions(const ImageMeshInput& input, bool shouldPreserveAspect);
    // Borders whose sum exceeds the rectangle's size along an axis, scaled down to fit it.
    static Vector4 GetAdjustedBorders(Vector4 border, Rect rect);
    static void AddQuad(ostrac::List<UIVertex>& vbo, UIVertex v, Vector2 posMin, Vector2 posMax, Vector2 uvMin,
                        Vector2 uvMax);

    static void GenerateSimpleSprite(ostrac::List<UIVertex>& vbo, const ImageMeshInput& input, bool preserveAspect);
    // One simple quad for a sprite without borders; up to nine quads otherwise, column by column from the left.
    static void GenerateSlicedSprite(ostrac::List<UIVertex>& vbo, const ImageMeshInput& input);
    static void GenerateTiledSprite(ostrac::List<UIVertex>& vbo, const ImageMeshInput& input);
    // The filled part of the drawing rectangle: cut straight from an edge, or
    // radially about a corner, an edge's centre or the centre; at most four
    // quads, some of them triangles. An origin outside 0..3 set from code
    // wraps around instead of indexing outside the quad's corners.
    static void GenerateFilledSprite(ostrac::List<UIVertex>& vbo, const ImageMeshInput& input, bool preserveAspect,
                                     const FillSettings& fill);
    // Cuts both quads alike to the part on one side of a ray from the corner
    // at the fill's angle; false when nothing remains.
    static bool RadialCut(Vector2 (&xy)[4], Vector2 (&uv)[4], float fill, bool invert, int32_t corner);

    enum FillMethodValue : int32_t
    {
        kFillHorizontal = 0,
        kFillVertical = 1,
        kFillRadial90 = 2,
        kFillRadial180 = 3,
        kFillRadial360 = 4,
    };
    // Below this a fill or a cut draws nothing.
    static constexpr float kLeastFill = 0.001f;

private:
    static UIVertex Template(const ImageMeshInput& input);
    // Finite values can still overflow: a mesh with a position that is not finite is taken back whole.
    static void DropIfNotFinite(ostrac::List<UIVertex>& vbo, int32_t start);
    static void RadialCut(Vector2 (&p)[4], float cos, float sin, bool invert, int32_t corner);
};
}  // namespace MoxelEngine::UI
