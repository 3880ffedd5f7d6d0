// UISlicedSprite: a sprite drawn as nine cells, whose four borders (outer
// minus inner rectangle) keep their pixel size while the middle stretches,
// so one small image draws frames and buttons of any size. A widget
// narrower than its two borders keeps them whole and overhangs on the side
// away from its pivot; a scale of 0 on an axis draws that axis with zero size.
#pragma once

#include "Managed/Toolkit/Widgets/UISprite.h"

namespace toolkit
{
class UISlicedSprite : public UISprite
{
public:
    Rect innerUV();
    bool fillCenter() const { return mFillCenter; }
    void set_fillCenter(bool value);

    // Position rounded, scale x and y to even pixels.
    void MakePixelPerfect() override;
    // By the pivot's column and row: paddings do not count.
    Vector2 pivotOffset() override { return PlainPivotOffset(); }
    Vector4 border() override;
    // Also notices a scale change, which the borders depend on.
    void UpdateUVs(bool force) override;

protected:
    void OnFill(BetterList<Vector3>& verts, BetterList<Vector2>& uvs, BetterList<Color32>& cols) override;

    bool mFillCenter = true;
    Rect mInner{0.0f, 0.0f, 0.0f, 0.0f};
    Rect mInnerUV{0.0f, 0.0f, 0.0f, 0.0f};
    Vector3 mScale{1.0f, 1.0f, 1.0f};

private:
    OSTRAC_REGISTRATION_ACCESS;
};
}  // namespace toolkit
