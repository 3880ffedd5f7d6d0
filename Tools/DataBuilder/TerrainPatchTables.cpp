/*
 * Computes, for each patch of each level, how far the level's coarser surface strays from the full
 * samples, and the patch's lowest and highest sample. Both tables are cleared and rebuilt from the
 * samples, so the heightmap's size, levels, scale and heights must be set beforehand. The work
 * visits the full-resolution samples again at each level, not just that level's grid points.
 */
#include "Tools/DataBuilder/TerrainPatchTables.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Core/Assert.h"
#include "Runtime/Terrain/Heightmap.h"

namespace
{
// The surface of the grid of every step-th sample at sample (sx, sy), in
// sample units: the coarse cell's triangle split from (x, y) to (x + 1, y + 1).
float CoarseSurface(const Heightmap& heightmap, int step, int sx, int sy)
{
    // Whole division finds the coarse cell and the remainder the place in it: with step 4, sample
    // 6 lies in cell 1 at 0.5.
    const int x = sx / step;
    const int y = sy / step;
    const float tx = static_cast<float>(sx - x * step) / static_cast<float>(step);
    const float ty = static_cast<float>(sy - y * step) / static_cast<float>(step);
    const int last = heightmap.m_Width - 1;
    const auto at = [&](int cx, int cy) {
        // A sample on the far edge has no grid point after it; the clamp keeps that index inside
        // the heights.
        const int i = std::min(cx * step, last);
        const int j = std::min(cy * step, last);
        return static_cast<float>(heightmap.m_Heights[static_cast<size_t>(i) * heightmap.m_Height + j]);
    };
    return Heightmap::InterpolateCell(at(x, y), at(x + 1, y), at(x, y + 1), at(x + 1, y + 1), tx, ty);
}
}  // namespace

void ComputePatchTables(Heightmap& heightmap)
{
    const char* reason = nullptr;
    heightmap.m_PrecomputedError.clear();
    heightmap.m_MinMaxPatchHeights.clear();
    // The levels are clamped because they are used here before the check below has seen them.
    heightmap.m_PrecomputedError.resize_initialized(
        static_cast<size_t>(Heightmap::PatchCountForLevels(std::clamp(heightmap.m_Levels, 0, Heightmap::kMaxLevels))),
        0.0f);
    heightmap.m_MinMaxPatchHeights.resize_initialized(2 * heightmap.m_PrecomputedError.size(), 0.0f);
    MOXEL_ASSERT_MSG(heightmap.CheckStoredData(reason), "the heightmap's tables are made for a heightmap of the rules");
    const float toWorld = heightmap.m_Scale.y / Heightmap::kMaxSample;
    for (int level = 0; level <= heightmap.m_Levels; ++level)
    {
        const int step = 1 << level;
        // With two levels, level 0 has 4 × 4 patches and level 2 a single one; the span doubles
        // per level, so each level covers the whole terrain.
        const int patches = 1 << (heightmap.m_Levels - level);
        const int span = Heightmap::kPatchQuads * step;
        for (int py = 0; py < patches; ++py)
            for (int px = 0; px < patches; ++px)
            {
                float error = 0.0f;
                // The bounds start the wrong way round so that the samples pull them into place.
                float low = Heightmap::kMaxSample;
                float high = -Heightmap::kMaxSample;
                // The end is included, so neighbouring patches share their edge samples.
                for (int sx = px * span; sx <= (px + 1) * span; ++sx)
                    for (int sy = py * span; sy <= (py + 1) * span; ++sy)
                    {
                        const float sample =
                            static_cast<float>(heightmap.m_Heights[static_cast<size_t>(sx) * heightmap.m_Height + sy]);
                        low = std::min(low, sample);
                        high = std::max(high, sample);
                        // At level 0 the grid holds every sample, so the error stays 0.
                        if (level > 0)
                            error = std::max(error, std::fabs(sample - CoarseSurface(heightmap, step, sx, sy)));
                    }
                const auto index = static_cast<size_t>(heightmap.GetPatchIndex(px, py, level));
                // The error is stored as a world height, made positive whatever the scale's sign,
                // while the bounds below are stored as fractions of kMaxSample without the scale.
                heightmap.m_PrecomputedError[index] = error * std::fabs(toWorld);
                heightmap.m_MinMaxPatchHeights[2 * index] = low / Heightmap::kMaxSample;
                heightmap.m_MinMaxPatchHeights[2 * index + 1] = high / Heightmap::kMaxSample;
            }
    }
}
