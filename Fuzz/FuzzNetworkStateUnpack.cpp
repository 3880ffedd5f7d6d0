// Fuzz target: a network view's state unpacked from arbitrary bytes, as a
// receiver reads a state update, against an arbitrary previous state. The
// selector picks plain or delta mode and how many of the bytes are the
// previous state; the rest is the bit stream. Whatever the bytes, the new
// state has the full record's width, a short stream only clears ok, and
// what was read comes back the same from the new state (delta) or through a
// second trip (plain).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "Fuzz/FuzzHarness.h"
#include "Platform/NetworkKit/BitStream.h"
#include "Runtime/Networking/NetworkStatePacker.h"
#include "Runtime/Networking/NetworkViewID.h"
#include "Runtime/Numerics/Quaternion.h"
#include "Runtime/Numerics/Vector3.h"

namespace
{
// A transform's and a rigid body's synchronised state, with a script's
// integer, byte and flag, in one serialization order.
struct ViewState
{
    NetworkViewID viewID;
    int32_t number = 0;
    unsigned char byte = 0;
    bool flag = false;
    Vector3f position{0.0f, 0.0f, 0.0f};
    Quaternionf rotation{0.0f, 0.0f, 0.0f, 1.0f};
    Vector3f scale{1.0f, 1.0f, 1.0f};
    Vector3f velocity{0.0f, 0.0f, 0.0f};

    void Serialize(NetworkStatePacker& packer)
    {
        packer.Serialize(viewID);
        packer.Serialize(number);
        packer.Serialize(byte);
        packer.Serialize(flag);
        packer.Serialize(position, 0.00001f);
        packer.Serialize(rotation, 0.0001f);
        packer.Serialize(scale, 0.00001f);
        packer.Serialize(velocity, 0.00001f);
    }
};

// 12 + 4 + 1 + 1 + 12 + 16 + 12 + 12.
constexpr size_t kStateBytes = 70;
// Change bits of the view ID, integer and byte; the floats after the flag.
constexpr int kBitsBeforeFlag = 3;
constexpr int kFloatCount = 13;

// Floats compared by their bits, so a NaN read equals itself.
bool SameBits(const ViewState& a, const ViewState& b)
{
    const float af[] = {a.position.x, a.position.y, a.position.z, a.rotation.x, a.rotation.y, a.rotation.z,
                        a.rotation.w, a.scale.x,    a.scale.y,    a.scale.z,    a.velocity.x, a.velocity.y,
                        a.velocity.z};
    const float bf[] = {b.position.x, b.position.y, b.position.z, b.rotation.x, b.rotation.y, b.rotation.z,
                        b.rotation.w, b.scale.x,    b.scale.y,    b.scale.z,    b.velocity.x, b.velocity.y,
                        b.velocity.z};
    return a.viewID == b.viewID && a.number == b.number && a.byte == b.byte && a.flag == b.flag &&
           std::memcmp(af, bf, sizeof af) == 0;
}

bool RepacksToTheSameValues(const ViewState& read)
{
    ViewState copy = read;
    RakNet::BitStream stream;
    NetworkStatePacker writer(&stream, false);
    copy.Serialize(writer);
    ViewState again;
    NetworkStatePacker reader(&stream, true);
    again.Serialize(reader);
    return reader.IsOk() && stream.GetNumberOfUnreadBits() == 0 && SameBits(read, again);
}
}  // namespace

void FuzzSetUp() {}

void FuzzOneInput(const FuzzInput& input)
{
    const bool delta = (input.selector & 1) != 0;
    size_t previousSize = static_cast<size_t>(input.selector >> 1);
    if (previousSize > input.size)
        previousSize = input.size;
    const std::vector<uint8_t> previous(input.bytes, input.bytes + previousSize);
    RakNet::BitStream stream(input.bytes + previousSize, static_cast<uint32_t>(input.size - previousSize));

    ViewState state;
    std::vector<uint8_t> next;
    NetworkStatePacker reader = delta ? NetworkStatePacker(&stream, previous.data(), previous.size(), &next, true)
                                      : NetworkStatePacker(&stream, true);
    state.Serialize(reader);
    FuzzCheck(!reader.HasChanged());
    FuzzCheck(stream.GetReadOffset() <= stream.GetNumberOfBitsUsed());
    if (delta)
    {
        FuzzCheck(next.size() == kStateBytes);
        // The state built holds the values read: a pass with every value
        // unchanged (the bool always sends itself) reads them back from it.
        RakNet::BitStream unchanged;
        for (int i = 0; i < kBitsBeforeFlag; ++i)
            unchanged.Write0();
        state.flag ? unchanged.Write1() : unchanged.Write0();
        for (int i = 0; i < kFloatCount; ++i)
            unchanged.Write0();
        ViewState fromState;
        NetworkStatePacker replay(&unchanged, next.data(), next.size(), nullptr, true);
        fromState.Serialize(replay);
        FuzzCheck(replay.IsOk() && SameBits(state, fromState));
    }
    else
    {
        // Plain values come only from the wire, and anything read has a packed form again.
        FuzzCheck(RepacksToTheSameValues(state));
    }
}
