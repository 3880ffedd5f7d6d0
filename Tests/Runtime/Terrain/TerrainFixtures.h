// Heightmaps of a given level count filled from a function of the sample,
// with tables of the right sizes (every patch spanning [low, high] of the
// height scale), and a terrain data asset the fixture produces and destroys.
#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Terrain/TerrainData.h"

using SampleFunction = std::function<int16_t(int x, int y)>;

inline void FillHeightmap(Heightmap& heightmap, int levels, const SampleFunction& sample,
                          const Vector3f& scale = Vector3f(1.0f, 1.0f, 1.0f), float low = 0.0f, float high = 1.0f)
{
    const int side = Heightmap::kPatchQuads * (1 << levels) + 1;
    heightmap.m_Width = heightmap.m_Height = side;
    heightmap.m_Levels = levels;
    heightmap.m_Scale = scale;
    heightmap.m_Heights.clear();
    for (int x = 0; x < side; ++x)
        for (int y = 0; y < side; ++y)
            heightmap.m_Heights.push_back(sample(x, y));
    const auto patches = static_cast<size_t>(Heightmap::PatchCountForLevels(levels));
    heightmap.m_PrecomputedError.clear();
    heightmap.m_PrecomputedError.resize_initialized(patches, 0.0f);
    heightmap.m_MinMaxPatchHeights.clear();
    for (size_t i = 0; i < patches; ++i)
    {
        heightmap.m_MinMaxPatchHeights.push_back(low);
        heightmap.m_MinMaxPatchHeights.push_back(high);
    }
}

inline int16_t FlatSample(int, int) { return 0; }

// A terrain data asset named "Hills", destroyed after the test.
class TerrainDataTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Data = ProduceObject<TerrainData>();
        m_Data->SetName("Hills");
    }
    void TearDown() override
    {
        if (m_Data != nullptr)
            DestroySingleObject(m_Data);
    }
    Heightmap& GetHeightmap() { return m_Data->GetHeightmap(); }

    TerrainData* m_Data = nullptr;
};
