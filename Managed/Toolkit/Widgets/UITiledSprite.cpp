/*
 * Fills the widget with copies of the sprite's inner rectangle. OnFill works in fractions of the
 * widget, from 0 to 1 on both axes: it derives the tile's size from the sprite's pixels and the
 * object's scale, then walks rows from the top and columns from the left, adding a quad for each
 * tile. Without a live material and texture it adds nothing.
 */
#include "Managed/Toolkit/Widgets/UITiledSprite.h"

#include <cmath>
#include <string>

#include "Managed/Toolkit/Tools/WispMath.h"
#include "Managed/Toolkit/Tools/WispTools.h"

namespace toolkit
{
namespace
{
// Infinity and NaN come from a scale of 0; a plain less-than would let both through.
bool TooSmall(float tile) { return !std::isfinite(tile) || tile < UITiledSprite::kMinTile; }
}  // namespace

void UITiledSprite::MakePixelPerfect() { RoundPlacement(Mathf::Round); }

void UITiledSprite::OnFill(BetterList<Vector3>& verts, BetterList<Vector2>& uvs, BetterList<Color32>& cols)
{
    const Ref<Material> mat = material();
    if (!Alive(mat))
        return;
    const Ref<Texture> tex = mat->mainTexture();
    if (!Alive(tex))
        return;
    const Rect r = InPixels(mInner, tex);
    const Vector3 scale = cachedTransform()->localScale();
    const float s = AtlasPixelSize();
    // The share of the widget one tile covers: 32 pixels at a pixel size of 1 and a scale of 128
    // give 0.25, so four columns.
    float tileWidth = s * Mathf::Abs(r.width() / scale.x);
    float tileHeight = TooSmall(tileWidth) ? tileWidth : s * Mathf::Abs(r.height() / scale.y);
    if (TooSmall(tileWidth) || TooSmall(tileHeight))
    {
        Debug::LogWarning(String::Create(("The tiled sprite (" + Utf8(WispTools::GetHierarchy(gameObject().Get())) +
                                          ") is too small.\nConsider using a bigger one.")
                                             .c_str())
                              .Get(),
                          this);
        // Both sides take the minimum, even if just one was too small.
        tileWidth = kMinTile;
        tileHeight = kMinTile;
    }
    const float width = static_cast<float>(tex->width());
    const float height = static_cast<float>(tex->height());
    const Vector2 min(r.xMin() / width, r.yMin() / height);
    const Vector2 max(r.xMax() / width, r.yMax() / height);
    Vector2 cut = max;
    for (float y = 0.0f; y < 1.0f; y += tileHeight)
    {
        // The last column of the row before may have cut this, so it starts whole again. The
        // vertical cut needs no reset, as it happens in the last row.
        cut.x = max.x;
        float y2 = y + tileHeight;
        if (y2 > 1.0f)
        {
            cut.y = min.y + (max.y - min.y) * (1.0f - y) / (y2 - y);
            y2 = 1.0f;
        }
        for (float x = 0.0f; x < 1.0f; x += tileWidth)
        {
            float x2 = x + tileWidth;
            if (x2 > 1.0f)
            {
                // Keeps the part of the tile's texture that still fits, and must come before x2 is
                // clamped because it divides by the full tile. With tiles 0.4 wide the third spans
                // 0.8 to 1.2, so half of it is kept.
                cut.x = min.x + (max.x - min.x) * (1.0f - x) / (x2 - x);
                x2 = 1.0f;
            }
            // The pixel rectangle counts y from the top and texture coordinates from the bottom,
            // hence the 1 - y.
            AddQuad(verts, uvs, cols, {{x2, -y}, {x2, -y2}, {x, -y2}, {x, -y}},
                    {{cut.x, 1.0f - min.y}, {cut.x, 1.0f - cut.y}, {min.x, 1.0f - cut.y}, {min.x, 1.0f - min.y}});
        }
    }
}
}  // namespace toolkit

OSTRAC_GAME_CLASS(toolkit::UITiledSprite, toolkit::UISlicedSprite) {}
