// Heightmap: the square grid of 16-bit height samples of a terrain data
// asset, the size of one grid step, and the per-patch error and height-range
// tables of its quad tree of 17 × 17-sample patches. It answers height and
// normal queries, addresses and bounds patches, and owns the physics height
// field that every terrain collider built on it shares.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Memory/DynamicArray.h"
#include "Runtime/Numerics/Vector3.h"
#include "Runtime/Objects/AABB.h"
#include "Runtime/Serialize/Transfer.h"

class Heightmap;
class TerrainData;
namespace physx
{
class PxHeightField;
}  // namespace physx

// A terrain collider's place in the list of its heightmap's colliders. The
// heightmap calls the hooks; it never owns the collider.
class HeightmapColliderLink
{
public:
    // The height field is about to go: release every shape built on it.
    virtual void HeightFieldReleasing() = 0;
    // The height field was rebuilt: build the shapes again on the new one.
    virtual void HeightFieldRebuilt() = 0;

    bool IsLinked() const { return m_Heightmap != nullptr; }

protected:
    ~HeightmapColliderLink() = default;

private:
    friend class Heightmap;
    HeightmapColliderLink* m_PreviousCollider = nullptr;
    HeightmapColliderLink* m_NextCollider = nullptr;
    Heightmap* m_Heightmap = nullptr;
};

// The links to the four terrains that share this one's borders, filled by the
// terrain renderer; a null entry is no neighbour.
struct HeightmapNeighbors
{
    const Heightmap* left = nullptr;
    const HeightmapNeighbors* leftLinks = nullptr;
    const Heightmap* right = nullptr;
    const HeightmapNeighbors* rightLinks = nullptr;
    const Heightmap* bottom = nullptr;
    const HeightmapNeighbors* bottomLinks = nullptr;
    const Heightmap* top = nullptr;
    const HeightmapNeighbors* topLinks = nullptr;
};

// One output stream of FillPatchVertices: where the first element goes and
// the bytes between elements.
struct PatchVertexStream
{
    void* data = nullptr;
    size_t stride = 0;
};

class Heightmap
{
public:
    // The sample standing for the full height m_Scale.y.
    static constexpr float kMaxSample = 32766.0f;
    static constexpr int kPatchQuads = 16;
    static constexpr int kPatchSamples = kPatchQuads + 1;
    static constexpr int kPatchVertices = kPatchSamples * kPatchSamples;
    static constexpr int kMaxLevels = 8;
    // The least half height of a patch's box, so that a flat patch still has volume.
    static constexpr float kLeastPatchExtent = 0.0001f;

    explicit Heightmap(TerrainData* owner) : m_Owner(owner) {}
    virtual ~Heightmap();

    Heightmap(const Heightmap&) = delete;
    Heightmap& operator=(const Heightmap&) = delete;

    DECLARE_SERIALIZE(Heightmap)

    // Checks the stored sizes and tables; a heightmap that breaks one rule is
    // emptied with an error naming the rule and the terrain data. Then
    // rebuilds the height field and the colliders of the list.
    void AwakeFromLoad();
    // True when the stored data obeys every size rule; else why not in reason.
    bool CheckStoredData(const char*& reason) const;
    void Clear();

    float GetHeight(int x, int y) const;
    float GetInterpolatedHeight(float u, float v) const;
    Vector3f GetInterpolatedNormal(float u, float v) const;
    Vector3f CalculateNormalSobel(int x, int y) const;
    Vector3f CalculateNormalSobel(int x, int y, const HeightmapNeighbors* neighbors) const;
    float GetHeightRespectingNeighbors(int x, int y, const HeightmapNeighbors* neighbors) const;
    Vector3f GetSize() const;

    int GetPatchIndex(int x, int y, int level) const { return PatchIndexForLevels(x, y, level, m_Levels); }
    // Patches of level 0 first, row by row; the root last.
    static int PatchIndexForLevels(int x, int y, int level, int levels);
    float GetPatchError(int x, int y, int level) const;
    AABB GetPatchBounds(int x, int y, int level) const;
    // Writes kPatchVertices positions, normals and UVs (a stream with null
    // data is skipped).
    void FillPatchVertices(int x, int y, int level, PatchVertexStream positions, PatchVertexStream normals,
                           PatchVertexStream uvs, const HeightmapNeighbors* neighbors) const;
    // The height at (tx, ty) of a cell with corner heights h00 at (x, y), h10
    // at (x + 1, y), h01 at (x, y + 1), h11 at (x + 1, y + 1), on the
    // triangle that holds the point: the cell is split from (x, y) to
    // (x + 1, y + 1), and a point on the split takes the h01 triangle.
    static float InterpolateCell(float h00, float h10, float h01, float h11, float tx, float ty)
    {
        if (tx > ty)
            return h00 + tx * (h10 - h00) + ty * (h11 - h10);
        return h00 + tx * (h11 - h01) + ty * (h01 - h00);
    }
    // The patches of all levels: (4^(levels + 1) - 1) / 3.
    static int64_t PatchCountForLevels(int levels);

    // The physics side. Created through the physics module on first use;
    // null without one, for an empty heightmap, or when the kit refuses.
    physx::PxHeightField* GetPhysicsHeightField();
    // Builds the height field again, then every collider of the list.
    void RecreatePhysics();
    // Takes every collider off the list (releasing its shapes), then the
    // field. Main thread: the asset's clean-up runs it before destruction.
    void ReleasePhysics();
    void LinkCollider(HeightmapColliderLink& link);
    static void UnlinkCollider(HeightmapColliderLink& link);

    TerrainData* GetOwner() const { return m_Owner; }
    const DynamicArray<int16_t>& GetHeights() const { return m_Heights; }
    int GetWidth() const { return m_Width; }
    int GetHeightSamples() const { return m_Height; }
    int GetLevels() const { return m_Levels; }
    float GetThickness() const { return m_Thickness; }
    const Vector3f& GetScale() const { return m_Scale; }

    // Stored members, filled by reads, by the data builder and by tests.
    DynamicArray<int16_t> m_Heights;
    DynamicArray<float> m_PrecomputedError;
    DynamicArray<float> m_MinMaxPatchHeights;
    int32_t m_Width = 0;
    int32_t m_Height = 0;
    int32_t m_Levels = 0;
    float m_Thickness = 1.0f;
    Vector3f m_Scale = Vector3f(1.0f, 1.0f, 1.0f);

private:
    float SampleHeight(int x, int y) const;
    void RecreatePhysicsField();

    TerrainData* m_Owner;
    HeightmapColliderLink* m_FirstCollider = nullptr;
    physx::PxHeightField* m_HeightField = nullptr;
};

template <class TransferFunction>
void Heightmap::Transfer(TransferFunction& transfer)
{
    TRANSFER(m_Heights);
    transfer.Align();
    TRANSFER(m_PrecomputedError);
    TRANSFER(m_MinMaxPatchHeights);
    TRANSFER(m_Width);
    TRANSFER(m_Height);
    TRANSFER(m_Thickness);
    TRANSFER(m_Levels);
    TRANSFER(m_Scale);
}
