/*
 * Packs floats, integers and quaternions into a bit stream and restores them. Each pack method
 * works out its item width, sizes and zeroes the data, then appends items through a BitWriter; the
 * matching unpack method checks the data size and reads the same widths in the same order through
 * a BitReader. The stream holds no tags or separators, so both sides must agree on every width.
 * Integers and floats share the bitSize field, while quaternions use fixed widths and have their
 * own size check.
 */
#include "Runtime/Meshes/PackedBitVector.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <cmath>
#include <limits>

#include "Runtime/Core/Assert.h"

namespace
{
constexpr int kQuaternionFlagBits = 3;
constexpr int kQuaternionShortBits = 9;
constexpr int kQuaternionLongBits = 10;
constexpr uint32_t kQuaternionLargestMask = 3;
constexpr uint32_t kQuaternionNegativeFlag = 4;

// 2^bits - 1 for every width up to 32 without overflowing.
uint64_t MaxQuantised(int bits) { return (uint64_t{1} << bits) - 1; }

// Rounds up to whole bytes: 3 items of 5 bits are 15 bits and take 2 bytes.
uint64_t DataBytesFor(uint64_t items, int bits) { return (items * static_cast<uint64_t>(bits) + 7) / 8; }

// Packing ORs bits into the bytes.
void ZeroData(DynamicArray<uint8_t>& data, size_t bytes)
{
    // Without the clear, a resize would zero only the added bytes and bits of the earlier contents
    // would mix into the new ones.
    data.clear();
    data.resize_initialized(bytes, 0);
}

// Needs zeroed data large enough for everything appended; it does no bounds check.
class BitWriter
{
public:
    explicit BitWriter(uint8_t* data) : m_Data(data) {}
    void Append(uint64_t value, int bits)
    {
        // Splits the value at byte borders, low bits first. Ten bits appended at position 3 put
        // their low 5 bits into the top of byte 0 and the other 5 into the bottom of byte 1.
        for (int written = 0; written < bits;)
        {
            const int bitInByte = static_cast<int>(m_Position & 7);
            const int take = std::min(8 - bitInByte, bits - written);
            const uint32_t part = static_cast<uint32_t>((value >> written) & ((1u << take) - 1));
            m_Data[m_Position >> 3] |= static_cast<uint8_t>(part << bitInByte);
            written += take;
            m_Position += static_cast<uint64_t>(take);
        }
    }

private:
    uint8_t* m_Data;
    uint64_t m_Position = 0;
};

// Callers check that the data holds every bit they read. An item is taken
// from the eight bytes around it in one load: the stream's byte order is
// the machine's.
static_assert(std::endian::native == std::endian::little, "the bit stream is read as little-endian words");
class BitReader
{
public:
    BitReader(const uint8_t* data, size_t size, uint64_t firstBit) : m_Data(data), m_Size(size), m_Position(firstBit) {}
    uint32_t Read(int bits)
    {
        // A zero-width item takes no data, and the stream may be empty then, so nothing is loaded.
        if (bits == 0)
            return 0;
        const size_t byte = static_cast<size_t>(m_Position >> 3);
        const int shift = static_cast<int>(m_Position & 7);
        // An item of 32 bits starting at bit 7 of a byte spans 39 bits, so one 64-bit word covers
        // any item. Near the end only the bytes left are copied, and the rest of the word stays
        // zero.
        uint64_t word = 0;
        if (byte + sizeof(word) <= m_Size)
            std::memcpy(&word, m_Data + byte, sizeof(word));
        else
            std::memcpy(&word, m_Data + byte, m_Size - byte);
        m_Position += static_cast<uint64_t>(bits);
        return static_cast<uint32_t>((word >> shift) & MaxQuantised(bits));
    }

private:
    const uint8_t* m_Data;
    size_t m_Size;
    uint64_t m_Position;
};

// The bits needed to hold the value: 5 gives 3, and 0 gives 0.
int BitLength(uint32_t value)
{
    int bits = 0;
    while (value != 0)
    {
        ++bits;
        value >>= 1;
    }
    return bits;
}

// The largest value sets the width for all. Values 1, 5 and 2 take 3 bits each, 9 bits in 2 bytes;
// when all are zero the width is 0 and only the count is kept.
template <class T> void PackIntegers(PackedBitVector& vector, const T* values, int count)
{
    MOXEL_ASSERT(count >= 0);
    uint32_t largest = 0;
    for (int i = 0; i < count; ++i)
        largest = std::max<uint32_t>(largest, values[i]);
    vector.numItems = static_cast<uint32_t>(count);
    vector.bitSize = static_cast<uint8_t>(BitLength(largest));
    ZeroData(vector.data, static_cast<size_t>(DataBytesFor(vector.numItems, vector.bitSize)));
    BitWriter writer(vector.data.data());
    for (int i = 0; i < count; ++i)
        writer.Append(values[i], vector.bitSize);
}

// The destination must have room for numItems values. A width of 0 writes that many zeros.
template <class T> bool UnpackIntegers(const PackedBitVector& vector, T* destination)
{
    if (!vector.HasValidData())
        return false;
    BitReader reader(vector.data.data(), vector.data.size(), 0);
    for (uint32_t i = 0; i < vector.numItems; ++i)
        destination[i] = static_cast<T>(reader.Read(vector.bitSize));
    return true;
}
}  // namespace

// Makes two passes: the first finds the lowest and highest value, the second stores each value as
// the nearest of 2^bits - 1 steps between them. With 8 bits over -1 to 1, the value 0 becomes 128
// and unpacks as about 0.004, within half a step.
void PackedBitVector::PackFloats(const float* source, int itemsPerChunk, int chunkStride, int chunkCount, int bits,
                                 bool adjustBitSize)
{
    MOXEL_ASSERT(itemsPerChunk >= 0 && chunkCount >= 0);
    const auto valueAt = [&](int chunk, int item) {
        return reinterpret_cast<const float*>(reinterpret_cast<const uint8_t*>(source) +
                                              static_cast<ptrdiff_t>(chunkStride) * chunk)[item];
    };
    float low = std::numeric_limits<float>::infinity();
    float high = -std::numeric_limits<float>::infinity();
    for (int chunk = 0; chunk < chunkCount; ++chunk)
    {
        for (int item = 0; item < itemsPerChunk; ++item)
        {
            low = std::min(low, valueAt(chunk, item));
            high = std::max(high, valueAt(chunk, item));
        }
    }
    numItems = static_cast<uint32_t>(itemsPerChunk) * static_cast<uint32_t>(chunkCount);
    range = high - low;
    start = low;
    // A range of 6 adds 3 bits. For a range of one half or less the logarithm is negative and bits
    // are taken away, which is why the clamp below also has a lower end.
    if (adjustBitSize && range > 0.0f)
        bits += static_cast<int>(std::ceil(std::log2(range)));
    bits = std::clamp(bits, 0, kMaxBitSize);
    // Equal values need no data, since start alone restores them.
    if (numItems == 0 || high == low)
        bits = 0;
    // With no items, low and high are still the infinities they began with, and these must not be
    // stored.
    if (numItems == 0)
        range = start = 0.0f;
    bitSize = static_cast<uint8_t>(bits);
    ZeroData(data, static_cast<size_t>(DataBytesFor(numItems, bits)));
    if (bits == 0)
        return;
    const float scale = range > 0.0f ? 1.0f / range : 0.0f;
    // (2^32 - 1) * x does not fit a float's integers: 64-bit and double
    // carry the same rounding as the narrower widths.
    const double steps = static_cast<double>(MaxQuantised(bits));
    BitWriter writer(data.data());
    for (int chunk = 0; chunk < chunkCount; ++chunk)
    {
        for (int item = 0; item < itemsPerChunk; ++item)
        {
            const float x = std::clamp((valueAt(chunk, item) - start) * scale, 0.0f, 1.0f);
            // A float holds integers exactly up to 24 bits, hence the limit. Adding 0.5 rounds to
            // the nearest step. At 24 bits and x = 1 the sum 16777215.5 rounds to 16777216 in
            // float, one past the largest step, so the minimum below keeps it from losing its top
            // bit.
            const uint64_t quantised = bits <= 24 ? static_cast<uint64_t>(static_cast<float>(steps) * x + 0.5f)
                                                  : static_cast<uint64_t>(steps * static_cast<double>(x) + 0.5);
            writer.Append(std::min<uint64_t>(quantised, MaxQuantised(bits)), bits);
        }
    }
}

bool PackedBitVector::UnpackFloats(float* destination, int itemsPerChunk, int chunkStride, int firstItem,
                                   int chunkCount) const
{
    if (!HasValidData() || itemsPerChunk <= 0 || firstItem < 0)
        return false;
    // Taking the smaller of the two counts keeps the unsigned subtraction from wrapping when
    // firstItem lies past the end. Only whole chunks count: 11 items from item 4 on, 3 to a chunk,
    // give 2 chunks and leave one item out.
    if (chunkCount == -1)
        chunkCount = static_cast<int>((numItems - std::min<uint64_t>(numItems, firstItem)) /
                                      static_cast<uint64_t>(itemsPerChunk));
    if (chunkCount < 0 ||
        static_cast<uint64_t>(firstItem) + static_cast<uint64_t>(chunkCount) * static_cast<uint64_t>(itemsPerChunk) >
            numItems)
        return false;
    // The largest step at width 0 is 0, so dividing by it is avoided; every item then reads as 0
    // and comes out as start.
    const double step = bitSize != 0 ? static_cast<double>(range) / static_cast<double>(MaxQuantised(bitSize))
                                     : static_cast<double>(range);
    // Items have equal widths, so reading can begin anywhere: item 10 of 5 bits starts at bit 50.
    BitReader reader(data.data(), data.size(), static_cast<uint64_t>(firstItem) * bitSize);
    for (int chunk = 0; chunk < chunkCount; ++chunk)
    {
        float* out = reinterpret_cast<float*>(reinterpret_cast<uint8_t*>(destination) +
                                              static_cast<ptrdiff_t>(chunkStride) * chunk);
        for (int item = 0; item < itemsPerChunk; ++item)
        {
            const uint32_t quantised = reader.Read(bitSize);
            out[item] = static_cast<float>(step * quantised + static_cast<double>(start));
        }
    }
    return true;
}

void PackedBitVector::PackInts(const uint32_t* values, int count) { PackIntegers(*this, values, count); }
void PackedBitVector::PackInts16(const uint16_t* values, int count) { PackIntegers(*this, values, count); }
bool PackedBitVector::UnpackInts(uint32_t* destination) const { return UnpackIntegers(*this, destination); }
bool PackedBitVector::UnpackInts16(uint16_t* destination) const { return UnpackIntegers(*this, destination); }

// Expects unit quaternions, since the dropped component is rebuilt from the length of 1. Dropping
// the largest keeps that rebuilding precise.
void PackedBitVector::PackQuaternions(const Quaternionf* values, int count)
{
    MOXEL_ASSERT(count >= 0);
    numItems = static_cast<uint32_t>(count);
    // The widths are fixed, so the size check for quaternions does not use this field.
    bitSize = 0;
    ZeroData(data, static_cast<size_t>(count) * kQuaternionBytes);
    BitWriter writer(data.data());
    for (int i = 0; i < count; ++i)
    {
        const float components[4] = {values[i].x, values[i].y, values[i].z, values[i].w};
        uint32_t largest = 0;
        float best = std::fabs(components[0]);
        for (uint32_t k = 1; k < 4; ++k)
        {
            // On a tie the earlier component is kept as the largest.
            if (std::fabs(components[k]) > best)
            {
                best = std::fabs(components[k]);
                largest = k;
            }
        }
        // The root taken when unpacking is never negative, so the sign is stored here. For (0, 0,
        // 0, 1) the flags are 3; for w = -1 they are 7.
        writer.Append(largest + (components[largest] < 0.0f ? kQuaternionNegativeFlag : 0), kQuaternionFlagBits);
        for (uint32_t k = 0; k < 4; ++k)
        {
            if (k == largest)
                continue;
            // The component after the largest, wrapping from w to x, gets 9 bits and the other two
            // 10, which with the flags fills 32. UnpackQuaternions must use the same rule.
            const int bits = k == (largest + 1) % 4 ? kQuaternionShortBits : kQuaternionLongBits;
            const float t = std::clamp((components[k] + 1.0f) / 2.0f, 0.0f, 1.0f);
            // Maps -1 to 1 onto the steps and cuts off the fraction: 0.5 in 10 bits is 767.25,
            // stored as 767 and read back as about 0.4995.
            writer.Append(static_cast<uint32_t>(static_cast<float>(MaxQuantised(bits)) * t), bits);
        }
    }
}

bool PackedBitVector::UnpackQuaternions(Quaternionf* destination) const
{
    if (!HasValidQuaternionData())
        return false;
    BitReader reader(data.data(), data.size(), 0);
    for (uint32_t i = 0; i < numItems; ++i)
    {
        const uint32_t flags = reader.Read(kQuaternionFlagBits);
        const uint32_t largest = flags & kQuaternionLargestMask;
        float components[4] = {};
        float sumOfSquares = 0.0f;
        for (uint32_t k = 0; k < 4; ++k)
        {
            if (k == largest)
                continue;
            const int bits = k == (largest + 1) % 4 ? kQuaternionShortBits : kQuaternionLongBits;
            const uint32_t quantised = reader.Read(bits);
            components[k] = static_cast<float>(quantised / (static_cast<double>(MaxQuantised(bits)) * 0.5) - 1.0);
            sumOfSquares += components[k] * components[k];
        }
        // Damaged data may leave more than 1 for the others; clamped, the
        // rotation stays a number.
        components[largest] = std::sqrt(std::max(0.0f, 1.0f - sumOfSquares));
        if ((flags & kQuaternionNegativeFlag) != 0)
            components[largest] = -components[largest];
        destination[i] = Quaternionf(components[0], components[1], components[2], components[3]);
    }
    return true;
}

bool PackedBitVector::HasValidData() const
{
    // The width is checked first, as BitReader handles at most 32 bits.
    return bitSize <= kMaxBitSize && data.size() >= DataBytesFor(numItems, bitSize);
}

bool PackedBitVector::HasValidQuaternionData() const
{
    return data.size() >= static_cast<uint64_t>(numItems) * kQuaternionBytes;
}

void PackedBitVector::Clear()
{
    numItems = 0;
    range = start = 0.0f;
    bitSize = 0;
    data.clear();
}
