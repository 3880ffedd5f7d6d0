// The packed form of view IDs. A field of n bits goes out from the value's
// bytes, least significant byte first, the last partial byte right-aligned.
#include "Runtime/Networking/NetworkViewID.h"

#include "Platform/NetworkKit/BitStream.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"

namespace
{
// Bits of each field in the short (16-bit) and long (32-bit) forms.
constexpr uint32_t kShortSceneIDBits = 10;
constexpr uint32_t kShortPrefixBits = 4;
constexpr uint32_t kShortAllocatedIDBits = 14;
constexpr uint32_t kLongSceneIDBits = 14;
constexpr uint32_t kLongPrefixBits = 15;
constexpr uint32_t kLongAllocatedIDBits = 29;
constexpr uint32_t kShortFormBits = 16;
// What must remain after the form bits 1, 0 of the long form.
constexpr uint32_t kLongFormRestBits = 30;

constexpr bool Fits(uint32_t value, uint32_t bits) { return value < (1u << bits); }

// A 10-bit field holding 0x2A5 goes out as the whole byte 0xA5 and then the low two bits of 0x02.
// Bits above the field width are dropped without notice, so callers test the value with Fits
// first.
void WritePackedField(RakNet::BitStream& stream, uint32_t value, uint32_t bits)
{
    const unsigned char bytes[4] = {static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8),
                                    static_cast<unsigned char>(value >> 16), static_cast<unsigned char>(value >> 24)};
    stream.WriteBits(bytes, bits, true);
}

// The caller has checked that the bits are there.
uint32_t ReadPackedField(RakNet::BitStream& stream, uint32_t bits)
{
    // Zeroed because a short field fills only its first bytes: a 10-bit read touches two, and the
    // other two must add nothing to the value.
    unsigned char bytes[4] = {};
    stream.ReadBits(bytes, bits, true);
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

bool ReadPackedBit(RakNet::BitStream& stream)
{
    unsigned char bit = 0;
    stream.ReadBits(&bit, 1, true);
    return bit != 0;
}

// Tries the 16-bit forms before the 32-bit ones, so an ID takes the shortest form that holds it.
// The leading bits tell the reader which form follows: 0,0 short scene, 0,1 short allocated, 1,0,0
// long scene, 1,0,1 long allocated. An allocated ID goes out without its prefix.
bool WritePacked(RakNet::BitStream& stream, uint32_t prefix, uint32_t id, uint32_t type)
{
    const bool scene = type == NetworkViewID::kSceneViewID;
    // Number and prefix must both fit. Scene ID 1023 with prefix 15 still takes 16 bits, while ID
    // 1024 or prefix 16 moves the whole ID to the long form.
    if (scene && Fits(id, kShortSceneIDBits) && Fits(prefix, kShortPrefixBits))
    {
        stream.Write0();
        stream.Write0();
        WritePackedField(stream, prefix, kShortPrefixBits);
        WritePackedField(stream, id, kShortSceneIDBits);
        return true;
    }
    if (type == NetworkViewID::kAllocatedViewID && Fits(id, kShortAllocatedIDBits))
    {
        stream.Write0();
        stream.Write1();
        WritePackedField(stream, id, kShortAllocatedIDBits);
        return true;
    }
    if (scene && Fits(id, kLongSceneIDBits) && Fits(prefix, kLongPrefixBits))
    {
        stream.Write1();
        stream.Write0();
        stream.Write0();
        WritePackedField(stream, prefix, kLongPrefixBits);
        WritePackedField(stream, id, kLongSceneIDBits);
        return true;
    }
    if (type == NetworkViewID::kAllocatedViewID && Fits(id, kLongAllocatedIDBits))
    {
        stream.Write1();
        stream.Write0();
        stream.Write1();
        WritePackedField(stream, id, kLongAllocatedIDBits);
        return true;
    }
    // Nothing has been written at this point, so the caller can still put another ID in this place
    // in the stream.
    return false;
}
}  // namespace

bool NetworkViewID::Write(RakNet::BitStream& stream) const
{
    if (WritePacked(stream, m_LevelPrefix, m_ID, m_Type))
        return true;
    LogError("NetworkViewID: the ID has no packed form; the unassigned ID is sent in its place");
    // Number 0 of the allocated type fits the short form, so this call succeeds and its result
    // needs no check.
    WritePacked(stream, 0, 0, kAllocatedViewID);
    return false;
}

bool NetworkViewID::Read(RakNet::BitStream& stream)
{
    // The shortest form is 16 bits. This one test covers both form bits and every field of the
    // short form, so the short branch reads without further checks.
    if (stream.GetNumberOfUnreadBits() < kShortFormBits)
        return false;
    // The form bits are consumed before the length of the long form is known, so a later failure
    // has to rewind to here.
    const uint32_t start = stream.GetReadOffset();
    // Fields are gathered in a local and copied to this ID only after the whole form was read. Its
    // prefix starts at 0 and stays so for an allocated ID.
    NetworkViewID result;
    if (!ReadPackedBit(stream))
    {
        const bool allocated = ReadPackedBit(stream);
        result.m_Type = allocated ? kAllocatedViewID : kSceneViewID;
        if (!allocated)
            result.m_LevelPrefix = ReadPackedField(stream, kShortPrefixBits);
        result.m_ID = ReadPackedField(stream, allocated ? kShortAllocatedIDBits : kShortSceneIDBits);
    }
    else if (!ReadPackedBit(stream))
    {
        // Two of the 32 bits are already read. The other 30 are the type bit plus either 29 ID
        // bits or 15 prefix and 14 ID bits.
        if (stream.GetNumberOfUnreadBits() < kLongFormRestBits)
        {
            stream.SetReadOffset(start);
            return false;
        }
        const bool allocated = ReadPackedBit(stream);
        result.m_Type = allocated ? kAllocatedViewID : kSceneViewID;
        if (!allocated)
            result.m_LevelPrefix = ReadPackedField(stream, kLongPrefixBits);
        result.m_ID = ReadPackedField(stream, allocated ? kLongAllocatedIDBits : kLongSceneIDBits);
    }
    else
    {
        // First bits 1, 1 announce a 64-bit form that has no definition:
        // whatever follows cannot be read in step, so the read fails.
        stream.SetReadOffset(start);
        return false;
    }
    *this = result;
    return true;
}

std::string NetworkViewID::ToString() const
{
    if (IsSceneID())
        return FormatString("SceneID: %u Level Prefix: %u", m_ID, m_LevelPrefix);
    return FormatString("AllocatedID: %u", m_ID);
}
