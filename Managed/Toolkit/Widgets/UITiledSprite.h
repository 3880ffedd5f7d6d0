// UITiledSprite: a sprite's inner rectangle repeated across the widget at
// its pixel size, the last row and column cut to fit. A tile smaller than a
// hundredth of the widget (or of no finite size) is drawn at a hundredth,
// with a warning, which bounds the quads to about 100 by 100.
#pragma once

#include "Managed/Toolkit/Widgets/UISlicedSprite.h"

namespace toolkit
{
class UITiledSprite : public UISlicedSprite
{
public:
    // Position and scale rounded.
    void MakePixelPerfect() override;
    Vector4 border() override { return Vector4(0.0f, 0.0f, 0.0f, 0.0f); }

    // The smallest tile, as a fraction of the widget.
    static constexpr float kMinTile = 0.01f;

protected:
    void OnFill(BetterList<Vector3>& verts, BetterList<Vector2>& uvs, BetterList<Color32>& cols) override;

private:
    OSTRAC_REGISTRATION_ACCESS;
};
}  // namespace toolkit
