// The test frame: a scene with known pixels that exercises the draw path
// end to end on the current device. On a black background, in clip-space
// coordinates (identity matrices): a red triangle drawn with a GLSL program
// in the lower left, a green quad through immediate mode in the upper
// right, four blue squares drawn as one dynamic batch in the lower right, a
// panel below them (a yellow triangle sub-mesh and a cyan quad sub-mesh whose
// colours come from a second mesh), and a quad with a nearest-filtered white
// and magenta checkerboard texture in the upper left. The meshes are made
// through the mesh editing operations and uploaded as meshes upload. Once
// the error shader is loaded, a row of quads in the right half shows the
// loaded materials of the room shader (by name) through their own passes,
// then a material whose shader cannot run, which draws the error shader's
// magenta.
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
    // The panel: a triangle (right angle at its lower left) and a quad side
    // by side in a row centred at kPanelRow.
    static constexpr float kPanelRow = 0.08f;
    static constexpr float kPanelHalfHeight = 0.06f;
    static constexpr float kPanelTriangleLeft = 0.55f;
    static constexpr float kPanelTriangleRight = 0.73f;
    static constexpr float kPanelQuadLeft = 0.78f;
    static constexpr float kPanelQuadRight = 0.95f;
    // The textured quad's lower-left corner and side. Its texture has
    // kCheckerTexels x kCheckerTexels texels, the bottom row first: white
    // where column + row is even, magenta elsewhere.
    static constexpr float kTexturedQuadCorner[2] = {0.05f, 0.55f};
    static constexpr float kTexturedQuadSide = 0.4f;
    static constexpr int kCheckerTexels = 4;
    static constexpr bool IsWhiteTexel(int column, int row) { return (column + row) % 2 == 0; }
    // The material quads: quad i spans kMaterialQuadsLeft + i * kMaterialQuadStep
    // plus kMaterialQuadSide across, from kMaterialQuadsBottom up by the same side.
    static constexpr float kMaterialQuadsLeft = 0.55f;
    static constexpr float kMaterialQuadsBottom = 0.38f;
    static constexpr float kMaterialQuadSide = 0.04f;
    static constexpr float kMaterialQuadStep = 0.045f;
    static constexpr int kMaxRoomMaterialQuads = 8;
    static constexpr const char* kRoomShaderName = "Pellmora/Room";
    static constexpr float MaterialQuadCentre(int axis, int index)
    {
        return axis == 0 ? kMaterialQuadsLeft + kMaterialQuadStep * static_cast<float>(index) + kMaterialQuadSide / 2
                         : kMaterialQuadsBottom + kMaterialQuadSide / 2;
    }
    // Centre of the quad's texel (column, row).
    static constexpr float TexelCentre(int axis, int index)
    {
        return kTexturedQuadCorner[axis] + kTexturedQuadSide * (static_cast<float>(index) + 0.5f) / kCheckerTexels;
    }
};
