// Orientation codes and the arithmetic the views, the splash screen and the
// screen manager share: each orientation's rotation, the rotation between two
// orientations, and where a rotation takes an orientation.
#pragma once

enum InterfaceOrientation
{
    kOrientationUnknown = 0,
    kOrientationPortrait = 1,
    kOrientationPortraitUpsideDown = 2,
    // The numbers hold; the names of 3 and 4 are labels only.
    kOrientationLandscapeRight = 3,
    kOrientationLandscapeLeft = 4,
    // Requests only: follow the device.
    kOrientationAutoRotation = 5,
};

// All four interface orientations as a mask (1 << code each).
constexpr int kAllInterfaceOrientationsMask = 30;

constexpr int InterfaceOrientationMask(int orientation) { return 1 << orientation; }
constexpr bool IsInterfaceOrientation(int orientation)
{
    return orientation >= kOrientationPortrait && orientation <= kOrientationLandscapeLeft;
}
constexpr bool IsPortraitOrientation(int orientation)
{
    return orientation == kOrientationPortrait || orientation == kOrientationPortraitUpsideDown;
}
constexpr bool IsLandscapeOrientation(int orientation)
{
    return orientation == kOrientationLandscapeRight || orientation == kOrientationLandscapeLeft;
}

// Engine and system codes are the same numbers: 0..4 unchanged, anything above 4 is 1.
int ConvertToSystemOrientation(int engineOrientation);
int ConvertToEngineOrientation(int systemOrientation);

// A 2D affine transform as the system keeps it: x' = a x + c y + tx, y' = b x + d y + ty.
struct AffineTransform
{
    double a = 1.0;
    double b = 0.0;
    double c = 0.0;
    double d = 1.0;
    double tx = 0.0;
    double ty = 0.0;
};

constexpr AffineTransform kIdentityTransform{};
// What a missing transition coordinator reports.
constexpr AffineTransform kZeroTransform{0.0, 0.0, 0.0, 0.0, 0.0, 0.0};

AffineTransform RotationTransform(double radians);
AffineTransform InvertTransform(const AffineTransform& transform);
// `first` applied, then `second`.
AffineTransform ConcatTransforms(const AffineTransform& first, const AffineTransform& second);
// Identity for 1, a half turn for 2, a quarter turn for 3, minus a quarter
// turn for 4; identity for anything else.
AffineTransform OrientationTransform(int orientation);
// The inverse of `from`'s transform followed by `to`'s.
AffineTransform RotationBetweenOrientations(int from, int to);
// The transform's rotation in whole degrees (atan2(b, a), rounded).
int TransformRotationDegrees(const AffineTransform& transform);

// Where the rotation takes the orientation: 0 keeps it, 90 maps 1,2,3,4 to
// 3,4,2,1, -90 to 4,3,1,2, a half turn to 2,1,4,3. An orientation outside
// 1..4 prints "rotation unhandled: %d\n" with the angle and stays; any other
// angle fails an assertion and keeps the orientation.
int OrientationAfterTransform(int orientation, const AffineTransform& transform);
