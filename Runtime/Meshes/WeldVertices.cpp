/*
 * Finds equal positions through a small hash table with chained buckets and compacts the array in
 * place. WeldVertices checks its input before it changes anything, then walks the positions once:
 * BucketOf picks a chain, Equal decides the match, and remap records where each old position went.
 * Indices are rewritten last, once remap is complete. Positions A, B, A give remap 0, 1, 0 and two
 * kept positions.
 */
#include "Runtime/Meshes/WeldVertices.h"

#include <cstring>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/Memory/MemoryAlignment.h"

namespace
{
uint32_t BitsOf(float value)
{
    // -0 and +0 compare equal, so they must share a bucket whatever the
    // hash's constants are.
    if (value == 0.0f)
        value = 0.0f;
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
}

uint32_t BucketOf(const Vector3f& position, uint32_t bucketMask)
{
    // Unsigned arithmetic, so an overflowing sum or a negative difference simply wraps.
    const uint32_t h = (BitsOf(position.x) + 11u * BitsOf(position.y) - 17u * BitsOf(position.z)) & 0x7FFFFFFFu;
    // Round floats have empty low bits, so the high ones are folded down before masking: (1, 0, 0)
    // hashes to 0x3F800000, folds to 0x3F83F8FE and lands in bucket 6 of 8 instead of 0.
    return (h ^ (h >> 12) ^ (h >> 22)) & bucketMask;
}

// NaN equals nothing, itself included, so a position holding one is never merged.
bool Equal(const Vector3f& a, const Vector3f& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

bool IndicesFit(const DynamicArray<uint16_t>& indices, size_t positionCount)
{
    for (size_t i = 0; i < indices.size(); ++i)
    {
        if (indices[i] >= positionCount)
        {
            LogError(FormatString("WeldVertices: index %u at %zu is past the %zu positions", indices[i], i,
                                  positionCount)
                         .c_str());
            return false;
        }
    }
    return true;
}
}  // namespace

bool WeldVertices(DynamicArray<Vector3f>& positions, DynamicArray<uint16_t>& indices, DynamicArray<uint16_t>& remap)
{
    const size_t n = positions.size();
    if (n > kMaxWeldPositions)
    {
        LogError(FormatString("WeldVertices: %zu positions are more than 16-bit indices address", n).c_str());
        return false;
    }
    // Must come before the merge: a larger index would later read past the end of remap.
    if (!IndicesFit(indices, n))
        return false;

    // A power of two, so that bucketCount - 1 works as a bit mask.
    const uint32_t bucketCount = static_cast<uint32_t>(NextPowerOfTwo(n));
    // Bucket heads first, then one chain link per kept position.
    DynamicArray<int32_t> table(kMemTempAllocId);
    table.resize_initialized(bucketCount + n, -1);
    int32_t* heads = table.begin();
    int32_t* next = heads + bucketCount;
    remap.resize_uninitialized(n);

    size_t kept = 0;
    for (size_t i = 0; i < n; ++i)
    {
        const Vector3f position = positions[i];
        const uint32_t bucket = BucketOf(position, bucketCount - 1);
        int32_t found = heads[bucket];
        while (found != -1 && !Equal(positions[static_cast<size_t>(found)], position))
            found = next[found];
        if (found != -1)
        {
            remap[i] = static_cast<uint16_t>(found);
            continue;
        }
        remap[i] = static_cast<uint16_t>(kept);
        // kept never exceeds i, so this write cannot overwrite a position still to be read.
        positions[kept] = position;
        next[kept] = heads[bucket];
        heads[bucket] = static_cast<int32_t>(kept);
        ++kept;
    }

    if (kept == n)
        return false;
    positions.resize_uninitialized(kept);
    for (uint16_t& index : indices)
        index = remap[index];
    return true;
}
