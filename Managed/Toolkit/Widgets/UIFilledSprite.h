// UIFilledSprite: a simple sprite that shows only a fraction of itself, cut
// straight across or swept like a pie about a corner (90 degrees), the
// middle of the left edge (180) or the centre (360): progress bars, timers
// and cool-downs. Only the geometry differs from the simple sprite.
#pragma once

#include "Managed/Toolkit/Widgets/UISprite.h"

namespace toolkit
{
class UIFilledSprite : public UISprite
{
public:
    enum class FillDirection : int32_t
    {
        Horizontal = 0,
        Vertical = 1,
        Radial90 = 2,
        Radial180 = 3,
        Radial360 = 4,
    };

    FillDirection fillDirection() const { return mFillDirection; }
    void set_fillDirection(FillDirection value);
    // Within 0 .. 1 whatever was stored; not a number reads as 0.
    float fillAmount() const { return ClampFill(mFillAmount); }
    // Clamped to 0 .. 1.
    void set_fillAmount(float value);
    bool invert() const { return mInvert; }
    void set_invert(bool value);

    // Below it a radial fill shows nothing; above it an uninverted one shows all.
    static constexpr float kRadialEmpty = 0.001f;
    static constexpr float kRadialFull = 0.999f;

protected:
    void OnFill(BetterList<Vector3>& verts, BetterList<Vector2>& uvs, BetterList<Color32>& cols) override;

private:
    OSTRAC_REGISTRATION_ACCESS;

    using Corners = Vector2[4];
    static float ClampFill(float value) { return value == value ? Mathf::Clamp01(value) : 0.0f; }
    // Cuts the quad in place about its corner 2; false when nothing is left.
    static bool AdjustRadial(Corners& xy, Corners& uv, float fill, bool invert);
    // Turns the corner list a quarter, offset times.
    static void Rotate(Corners& v, int32_t offset);
    // Writes a part of the 180 and 360 fills, given in the unit frame of
    // corners p0 (0, 0) to p2 (1, 1), in the simple quad's winding.
    void AddPart(BetterList<Vector3>& verts, BetterList<Vector2>& uvs, BetterList<Color32>& cols, const Corners& xy,
                 const Corners& uv, const Corners& qp, const Corners& qt, bool odd);

    // The halves (parts 2) or quadrants (4) of the radial fills: each starts
    // as the unit square turned to its place, which shape then fits.
    template <class Shape>
    void AddRadialParts(BetterList<Vector3>& verts, BetterList<Vector2>& uvs, BetterList<Color32>& cols,
                        const Corners& xy, const Corners& uv, int32_t parts, Shape shape);

    FillDirection mFillDirection = FillDirection::Radial360;
    float mFillAmount = 1.0f;
    bool mInvert = false;
};
}  // namespace toolkit
