/*
 * Works out where a rotation takes an orientation code. A transform, either built from two
 * orientations or handed over by the system, is reduced to a whole number of degrees, and that
 * angle selects a lookup table indexed by the current orientation. The functions keep no state,
 * and input they can't handle leaves the orientation as it was.
 */
#include "Classes/Shell/Views/OrientationMath.h"

#include <cmath>
#include <iterator>
#include <numbers>

#include "Classes/Shell/App/ShellProcess.h"
#include "Runtime/Core/ConsoleOutput.h"

namespace
{
constexpr int kQuarterTurnDegrees = 90;
constexpr int kHalfTurnDegrees = 180;

// Indexed by orientation 1..4 (entry 0 unused).
constexpr int kAfterQuarterTurn[] = {0, 3, 4, 2, 1};
// Undoes the quarter-turn table: that one takes 1 to 3, this one takes 3 back to 1. An edit to one
// table needs the matching edit in the other.
constexpr int kAfterMinusQuarterTurn[] = {0, 4, 3, 1, 2};
// Equals the quarter-turn table applied twice: 1 goes to 3, then to 2.
constexpr int kAfterHalfTurn[] = {0, 2, 1, 4, 3};
// The tables are indexed directly by codes up to 4, so each needs five entries.
static_assert(std::size(kAfterQuarterTurn) == kOrientationLandscapeLeft + 1 &&
              std::size(kAfterMinusQuarterTurn) == kOrientationLandscapeLeft + 1 &&
              std::size(kAfterHalfTurn) == kOrientationLandscapeLeft + 1);

const int* OrientationTableForAngle(int degrees)
{
    switch (degrees)
    {
        case kQuarterTurnDegrees: return kAfterQuarterTurn;
        case -kQuarterTurnDegrees: return kAfterMinusQuarterTurn;
        // atan2 can report a half turn with either sign, depending on tiny rounding errors in the
        // sine, so both lead to the same table.
        case kHalfTurnDegrees:
        case -kHalfTurnDegrees: return kAfterHalfTurn;
        default: return nullptr;
    }
}
}  // namespace

int ConvertToSystemOrientation(int engineOrientation)
{
    // The automatic-rotation code 5 thus becomes 1; values below 0 pass through unchanged.
    return engineOrientation > kOrientationLandscapeLeft ? kOrientationPortrait : engineOrientation;
}

int ConvertToEngineOrientation(int systemOrientation)
{
    return systemOrientation > kOrientationLandscapeLeft ? kOrientationPortrait : systemOrientation;
}

AffineTransform RotationTransform(double radians)
{
    const double cosine = std::cos(radians);
    const double sine = std::sin(radians);
    return AffineTransform{cosine, sine, -sine, cosine, 0.0, 0.0};
}

AffineTransform InvertTransform(const AffineTransform& t)
{
    const double determinant = t.a * t.d - t.b * t.c;
    // A transform that flattens the plane, such as the zero transform, has no inverse; it is
    // returned as it is instead of dividing by zero.
    if (determinant == 0.0)
        return t;
    const double a = t.d / determinant;
    const double b = -t.b / determinant;
    const double c = -t.c / determinant;
    const double d = t.a / determinant;
    // The translation is undone in the inverted axes: scale 2 with tx 10 inverts to scale 0.5 with
    // tx -5.
    return AffineTransform{a, b, c, d, -(a * t.tx + c * t.ty), -(b * t.tx + d * t.ty)};
}

AffineTransform ConcatTransforms(const AffineTransform& first, const AffineTransform& second)
{
    // Order matters: moving by 10 and then scaling by 2 gives tx 20, while scaling first and then
    // moving gives tx 10.
    return AffineTransform{first.a * second.a + first.b * second.c,
                           first.a * second.b + first.b * second.d,
                           first.c * second.a + first.d * second.c,
                           first.c * second.b + first.d * second.d,
                           first.tx * second.a + first.ty * second.c + second.tx,
                           first.tx * second.b + first.ty * second.d + second.ty};
}

AffineTransform OrientationTransform(int orientation)
{
    switch (orientation)
    {
        case kOrientationPortraitUpsideDown: return RotationTransform(std::numbers::pi);
        case kOrientationLandscapeRight: return RotationTransform(std::numbers::pi / 2.0);
        case kOrientationLandscapeLeft: return RotationTransform(-std::numbers::pi / 2.0);
        default: return kIdentityTransform;
    }
}

AffineTransform RotationBetweenOrientations(int from, int to)
{
    // From 4 to 3, for example, the inverse of -90 is +90, and another +90 makes a half turn.
    return ConcatTransforms(InvertTransform(OrientationTransform(from)), OrientationTransform(to));
}

int TransformRotationDegrees(const AffineTransform& transform)
{
    // Rounding absorbs floating-point error: 89.9999999 must become 90, as cutting it to 89 would
    // match no table. Scale does not affect the angle, and the result lies within -180 to 180.
    return static_cast<int>(std::lround(std::atan2(transform.b, transform.a) * 180.0 / std::numbers::pi));
}

int OrientationAfterTransform(int orientation, const AffineTransform& transform)
{
    const int degrees = TransformRotationDegrees(transform);
    // Returns before the orientation is checked, so an unknown orientation with no rotation passes
    // silently.
    if (degrees == 0)
        return orientation;
    const int* table = OrientationTableForAngle(degrees);
    if (table == nullptr)
    {
        ShellAssertionFailure("rotDeg == 0 || rotDeg == 90 || rotDeg == -90 || rotDeg == 180 || rotDeg == -180");
        return orientation;
    }
    // Guards the table access below; code 5 would read past the end. For a valid case, orientation
    // 2 turned by -90 gives 3.
    if (!IsInterfaceOrientation(orientation))
    {
        PrintConsole("rotation unhandled: %d\n", degrees);
        return orientation;
    }
    return table[orientation];
}
