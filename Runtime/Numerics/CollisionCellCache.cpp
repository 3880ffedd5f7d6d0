// Cell and face keys of the collision cache, and its two operations.
#include "Runtime/Numerics/CollisionCellCache.h"

#include <cmath>
#include <cstdint>

#include "Runtime/Support/MurmurHash.h"

namespace
{
// Stores collision results in a hash map under a 64-bit key made from a particle's cell and the
// main axis of its direction. Insert and Find both build the key through GetKey, so they meet only
// when given the same cell size. A later insert for the same key replaces the earlier result.
constexpr uint64_t kCellKeySeed = 0xdeadbeef186726feull;
constexpr float kCellHeightFactor = 4.0f;

// floor() into int32 without the undefined conversion of values outside it.
int32_t FloorToCell(float value)
{
    // Rounding down keeps the cells on both sides of zero apart: −0.5 goes to cell −1, where a
    // plain cast would give 0.
    const float floored = std::floor(value);
    // Written as a negated test so that NaN enters here too; it fails the inner comparison and
    // becomes cell 0.
    if (!(floored >= -2147483648.0f))
        return floored < 0.0f ? INT32_MIN : 0;
    if (floored >= 2147483648.0f)
        return INT32_MAX;
    return static_cast<int32_t>(floored);
}
}  // namespace

CollisionCellCoordinates CollisionCellCache::GetCell(const Vector3f& position, float cellSize)
{
    // With cellSize 2, the position (3, 9, −1) divides to (1.5, 1.125, −0.5) and lands in cell (1,
    // 1, −1).
    return {FloorToCell(position.x / cellSize), FloorToCell(position.y / (kCellHeightFactor * cellSize)),
            FloorToCell(position.z / cellSize)};
}

int CollisionCellCache::GetFace(const Vector3f& direction)
{
    const float ax = std::fabs(direction.x), ay = std::fabs(direction.y), az = std::fabs(direction.z);
    // A zero direction ties on all axes and takes face 1, since its x is not above 0.
    if (ax >= ay && ax >= az)
        return direction.x > 0.0f ? 0 : 1;
    if (ay >= az)
        return direction.y > 0.0f ? 2 : 3;
    return direction.z > 0.0f ? 4 : 5;
}

uint64_t CollisionCellCache::GetKey(const Vector3f& position, const Vector3f& direction, float cellSize)
{
    const CollisionCellCoordinates cell = GetCell(position, cellSize);
    const int32_t words[3] = {cell.x, cell.y, cell.z};
    static_assert(sizeof(words) == 12, "the key hashes 12 bytes");
    // Faces 0 to 5 change only the low three bits, so the six faces of one cell get six different
    // keys.
    return MurmurHash64A(words, sizeof(words), kCellKeySeed) ^ static_cast<uint64_t>(GetFace(direction));
}

bool CollisionCellCache::Insert(const Vector3f& position, const Vector3f& direction, const CollisionCellPlane& plane,
                                int32_t firstIdentifier, int32_t secondIdentifier, float cellSize)
{
    m_Entries[GetKey(position, direction, cellSize)] = Entry{plane, firstIdentifier, secondIdentifier};
    return true;
}

bool CollisionCellCache::Find(const Vector3f& position, const Vector3f& direction, CollisionCellPlane& plane,
                              int32_t& firstIdentifier, int32_t& secondIdentifier, float cellSize) const
{
    const auto found = m_Entries.find(GetKey(position, direction, cellSize));
    if (found == m_Entries.end())
        return false;
    plane = found->second.plane;
    firstIdentifier = found->second.firstIdentifier;
    secondIdentifier = found->second.secondIdentifier;
    return true;
}
