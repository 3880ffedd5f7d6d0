// PackedBitVector: values quantised to a few bits each and packed into a
// little-endian bit stream (item k of bit size b at bits k*b to k*b+b-1,
// least significant bit first). Floats are stored as steps over
// [start, start + range]; integers as their low bits; unit quaternions as
// 32 bits each (the largest component dropped and rebuilt). Compressed
// meshes and compressed rotation curves keep their data in these.
//
// Stored data comes from files: every unpack first checks that the data
// holds the bits its counts claim and unpacks nothing (false) otherwise.
#pragma once

#include <cstdint>

#include "Runtime/Memory/DynamicArray.h"
#include "Runtime/Numerics/Quaternion.h"

struct PackedBitVector
{
    // The widest item.
    static constexpr int kMaxBitSize = 32;
    // Bits a quaternion takes: 3 flag bits, then 9 and two times 10.
    static constexpr int kQuaternionBytes = 4;

    uint32_t numItems = 0;
    float range = 0.0f;
    float start = 0.0f;
    uint8_t bitSize = 0;
    DynamicArray<uint8_t> data;

    // Chunk k of `itemsPerChunk` consecutive floats starts chunkStride * k
    // bytes after `source`. One range over all values; with adjustBitSize
    // the bit size grows by ceil(log2(range)) so that the step stays.
    void PackFloats(const float* source, int itemsPerChunk, int chunkStride, int chunkCount, int bits,
                    bool adjustBitSize);
    // Chunk count -1: every item from firstItem on. False (nothing written)
    // when the data or the counts cannot hold what is asked.
    bool UnpackFloats(float* destination, int itemsPerChunk, int chunkStride, int firstItem, int chunkCount) const;

    void PackInts(const uint32_t* values, int count);
    void PackInts16(const uint16_t* values, int count);
    bool UnpackInts(uint32_t* destination) const;
    bool UnpackInts16(uint16_t* destination) const;

    void PackQuaternions(const Quaternionf* values, int count);
    bool UnpackQuaternions(Quaternionf* destination) const;

    // The bit size is at most 32 and the data holds numItems items of it.
    bool HasValidData() const;
    bool HasValidQuaternionData() const;
    bool IsEmpty() const { return numItems == 0; }
    // Back to a new vector's state.
    void Clear();
};
