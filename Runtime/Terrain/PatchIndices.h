// The index lists of a terrain patch's 17 × 17 vertex grid: one per edge
// stitch mask, where bit s set draws side s at full resolution and clear
// skips its odd vertices to meet a neighbour of half the resolution (side 0
// is the edge i = 0, side 1 i = 16, side 2 j = 16, side 3 j = 0; vertex
// (i, j) is number 17 i + j). The sixteen lists are built once per process
// and shared by every terrain and camera.
#pragma once

#include <cstdint>
#include <vector>

inline constexpr int kPatchVerticesPerSide = 17;
inline constexpr uint32_t kPatchStitchMasks = 16;
inline constexpr uint32_t kPatchFullResolutionMask = 15;

// The triangle list of the mask: the stitched sides' edge strips, the
// corners with a stitched side, then the interior; 512 − 8 × (stitched
// sides) triangles, all wound as (i, j), (i, j + 1), (i + 1, j + 1).
std::vector<uint32_t> BuildPatchIndices(uint32_t mask);

struct PatchIndices
{
    const uint16_t* indices = nullptr;
    uint32_t count = 0;
    // One strip to expand before upload; false for a list the stripifier
    // could not join into one strip, kept as the triangle list it was.
    bool isStrip = true;
};

// The cached list of the mask's low four bits, built on first request.
// Main thread; valid until shutdown.
PatchIndices GetPatchIndices(uint32_t mask);
