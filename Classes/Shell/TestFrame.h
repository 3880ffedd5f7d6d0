// The test frame: a scene with known pixels that exercises the draw path
// end to end on the current device. On a black background, in clip-space
// coordinates (identity matrices): a red triangle drawn with a GLSL program
// in the lower left, a green quad through immediate mode in the upper
// right, and four blue squares drawn as one dynamic batch in the lower right.
#pragma once

// Clears the current render target and draws the frame into it. False,
// logged, when the device cannot draw it (no program support).
bool DrawTestFrame();

// Where the frame's parts are, in 0..1 of the target, for checks.
struct TestFrameLayout
{
    // Centres of what is drawn.
    static constexpr float kTriangleCentre[2] = {0.2f, 0.2f};
    static constexpr float kQuadCentre[2] = {0.75f, 0.75f};
    static constexpr int kBatchedSquares = 4;
    // Centre of square i: (kSquaresStart + i * kSquaresStep, kSquaresRow).
    static constexpr float kSquaresStart = 0.5625f;
    static constexpr float kSquaresStep = 0.125f;
    static constexpr float kSquaresRow = 0.25f;
};
