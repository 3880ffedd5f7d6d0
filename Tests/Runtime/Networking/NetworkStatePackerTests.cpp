// The network state packer: change bits and float deltas against the
// previous state, the state built alongside, plain mode, byte order, streams
// that end early, and whole states taken through a layout.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <vector>

#include "Platform/NetworkKit/BitStream.h"
#include "Runtime/Networking/NetworkStateLayout.h"
#include "Runtime/Networking/NetworkStatePacker.h"
#include "Runtime/Networking/NetworkViewID.h"
#include "Runtime/Numerics/Quaternion.h"
#include "Runtime/Numerics/Vector3.h"
#include "Tests/Platform/NetworkKit/ReferenceBits.h"

namespace
{
using State = std::vector<uint8_t>;

// The maximum deltas the network views use for positions and rotations.
constexpr float kPositionDelta = 0.00001f;
constexpr float kRotationDelta = 0.0001f;

// Every kind of value the packer carries, in one serialization order.
struct ViewState
{
    NetworkViewID viewID;
    int32_t number = 0;
    unsigned char byte = 0;
    bool flag = false;
    float speed = 0.0f;
    Vector3f position{0.0f, 0.0f, 0.0f};
    Quaternionf rotation{0.0f, 0.0f, 0.0f, 1.0f};

    // The same method sends and receives; the packer's direction decides whether a value is read
    // or overwritten. The order fixes both the stream and the state record, and
    // ReferencePacker::Pack, FromState and ViewStateLayout repeat it, so a value added or moved
    // here has to be added or moved in all of them.
    void Serialize(NetworkStatePacker& packer)
    {
        packer.Serialize(viewID);
        packer.Serialize(number);
        packer.Serialize(byte);
        packer.Serialize(flag);
        packer.Serialize(speed, kPositionDelta);
        packer.Serialize(position, kPositionDelta);
        packer.Serialize(rotation, kRotationDelta);
    }
};

// Its width in a state record: 12 + 4 + 1 + 1 + 4 + 12 + 16.
constexpr size_t kViewStateBytes = 50;

// Compares floats with ==, so a NaN would never match and the two zeros would; passes that hold
// such values use ExpectSameBits instead.
void ExpectSame(const ViewState& expected, const ViewState& actual)
{
    EXPECT_EQ(expected.viewID, actual.viewID);
    EXPECT_EQ(expected.number, actual.number);
    EXPECT_EQ(expected.byte, actual.byte);
    EXPECT_EQ(expected.flag, actual.flag);
    EXPECT_EQ(expected.speed, actual.speed);
    EXPECT_EQ(expected.position, actual.position);
    EXPECT_EQ(expected.rotation.x, actual.rotation.x);
    EXPECT_EQ(expected.rotation.y, actual.rotation.y);
    EXPECT_EQ(expected.rotation.z, actual.rotation.z);
    EXPECT_EQ(expected.rotation.w, actual.rotation.w);
}

// Every value here differs from zero by more than its delta, so a pass against an empty previous
// state sends each of them whole. The extremes, such as the smallest integer and a byte of all
// ones, would show a lost sign or a cut width.
ViewState MovedState()
{
    ViewState state;
    state.viewID = NetworkViewID(3, 700, NetworkViewID::kSceneViewID);
    state.number = std::numeric_limits<int32_t>::min();
    state.byte = 0xFF;
    state.flag = true;
    state.speed = -2.5f;
    state.position = Vector3f(1.0f, -2.0f, 1e20f);
    state.rotation = Quaternionf{0.5f, -0.5f, 0.5f, 0.5f};
    return state;
}

// One pass of a sender and a receiver over one stream; the states they built.
struct DeltaPass
{
    State sent;
    State received;
    bool changed;
    bool ok;
    uint32_t bits;
};

// Each side has its own previous state, as two machines would, and the states must agree for the
// deltas to decode. The writer runs to its end first; the reader then takes the same stream from
// its start, because reading and writing keep separate positions.
DeltaPass SendAndReceive(ViewState& sender, const State& senderPrevious, ViewState& receiver,
                         const State& receiverPrevious)
{
    DeltaPass pass;
    RakNet::BitStream stream;
    NetworkStatePacker writer(&stream, senderPrevious.data(), senderPrevious.size(), &pass.sent, false);
    sender.Serialize(writer);
    pass.changed = writer.HasChanged();
    pass.bits = stream.GetNumberOfBitsUsed();

    NetworkStatePacker reader(&stream, receiverPrevious.data(), receiverPrevious.size(), &pass.received, true);
    receiver.Serialize(reader);
    pass.ok = reader.IsOk();
    return pass;
}
}  // namespace

TEST(NetworkStatePacker, RoundTripsEveryValueKindInDeltaMode)
{
    ViewState sender = MovedState();
    ViewState receiver;
    // Two empty states stand for a first contact: both sides compare with zeros, and both end with
    // a full record.
    const DeltaPass first = SendAndReceive(sender, State(), receiver, State());
    EXPECT_TRUE(first.changed);
    EXPECT_TRUE(first.ok);
    ExpectSame(sender, receiver);
    EXPECT_EQ(kViewStateBytes, first.sent.size());
    EXPECT_EQ(first.sent, first.received);

    // Nothing moved: one bit per value, nothing changed, the same state kept.
    ViewState again;
    const DeltaPass second = SendAndReceive(sender, first.sent, again, first.received);
    EXPECT_FALSE(second.changed);
    EXPECT_TRUE(second.ok);
    EXPECT_EQ(12u, second.bits);  // view ID, integer, byte, bool, speed, 3 + 4 floats
    ExpectSame(sender, again);
    EXPECT_EQ(first.sent, second.sent);
    EXPECT_EQ(first.received, second.received);

    // Only the integer changes: its 32 bits follow its change bit.
    sender.number = 42;
    ViewState third;
    const DeltaPass changed = SendAndReceive(sender, second.sent, third, second.received);
    EXPECT_TRUE(changed.changed);
    // All twelve single bits are still there, eleven of them saying unchanged or holding the bool,
    // and the integer adds its 32, which makes 44.
    EXPECT_EQ(12u + 32u, changed.bits);
    ExpectSame(sender, third);
}

TEST(NetworkStatePacker, RoundTripsEveryValueKindInPlainMode)
{
    ViewState sender = MovedState();
    RakNet::BitStream stream;
    NetworkStatePacker writer(&stream, false);
    EXPECT_TRUE(writer.IsWriting());
    sender.Serialize(writer);
    // Plain mode has no previous state to compare with, so a write counts as a change whatever the
    // values are; the reader below reports none.
    EXPECT_TRUE(writer.HasChanged());
    // Packed view ID 16 (scene ID 700, prefix 3), integer 32, byte 8, bool 1, eight floats of 32.
    EXPECT_EQ(16u + 32u + 8u + 1u + 8u * 32u, stream.GetNumberOfBitsUsed());

    ViewState receiver;
    NetworkStatePacker reader(&stream, true);
    EXPECT_TRUE(reader.IsReading());
    receiver.Serialize(reader);
    EXPECT_TRUE(reader.IsOk());
    EXPECT_FALSE(reader.HasChanged());
    ExpectSame(sender, receiver);
    EXPECT_EQ(0u, stream.GetNumberOfUnreadBits());
}

TEST(NetworkStatePacker, LetsSmallFloatDriftsAddUpUntilTheyExceedTheDelta)
{
    // Less than half of kPositionDelta: after one step the drift is about 0.000004, after two
    // 0.000008, and after three 0.000012, which is past 0.00001. It works because an unsent value
    // leaves the old one in the state; if the state took the new value each time, every pass would
    // see one small step and the drift would never be sent.
    const float step = 0.000004f;
    float position = 1.0f;
    State sent;
    State received;
    {
        RakNet::BitStream stream;
        NetworkStatePacker writer(&stream, nullptr, 0, &sent, false);
        writer.Serialize(position, kPositionDelta);
        float value = 0.0f;
        NetworkStatePacker reader(&stream, nullptr, 0, &received, true);
        reader.Serialize(value, kPositionDelta);
        // The first pass compares 1.0 with zero, far beyond the delta, so both sides start from
        // the same exact value.
        ASSERT_EQ(position, value);
    }

    // An unchanged float costs its change bit alone; the third pass adds the 32 bits of the value.
    const uint32_t expectedBits[] = {1, 1, 33};
    const bool expectedChanged[] = {false, false, true};
    for (int pass = 0; pass < 3; ++pass)
    {
        SCOPED_TRACE(pass);
        position += step;
        RakNet::BitStream stream;
        State nextSent;
        NetworkStatePacker writer(&stream, sent.data(), sent.size(), &nextSent, false);
        writer.Serialize(position, kPositionDelta);
        EXPECT_EQ(expectedBits[pass], stream.GetNumberOfBitsUsed());
        EXPECT_EQ(expectedChanged[pass], writer.HasChanged());

        float value = -1.0f;
        State nextReceived;
        NetworkStatePacker reader(&stream, received.data(), received.size(), &nextReceived, true);
        reader.Serialize(value, kPositionDelta);
        // The first two passes must overwrite the -1 with 1.0 from the previous state, not leave
        // it or give the sender's drifted value.
        EXPECT_EQ(expectedChanged[pass] ? position : 1.0f, value);
        // The sender has to store what the receiver now holds rather than its own position, or
        // later deltas would be measured from different values.
        EXPECT_EQ(nextSent, nextReceived);
        sent = nextSent;
        received = nextReceived;
    }
}

TEST(NetworkStatePacker, ANaNDifferenceCountsAsChanged)
{
    float value = std::numeric_limits<float>::quiet_NaN();
    State previous(4, 0);
    State next;
    RakNet::BitStream stream;
    NetworkStatePacker writer(&stream, previous.data(), previous.size(), &next, false);
    // The difference from zero is NaN, and each ordered comparison with NaN is false. A test for a
    // difference greater than the delta would call this unchanged; the test has to be that the
    // difference is not within the delta.
    writer.Serialize(value, 1.0f);
    EXPECT_TRUE(writer.HasChanged());
    EXPECT_EQ(33u, stream.GetNumberOfBitsUsed());
}

TEST(NetworkStatePacker, AShortPreviousStateReadsAsZeros)
{
    int32_t kept = 7;
    // Holds the first integer and nothing after it, so the other three values lie past its end.
    State previous(sizeof kept);
    std::memcpy(previous.data(), &kept, sizeof kept);

    int32_t first = 7;
    int32_t second = 5;
    float third = 0.0f;
    int32_t fourth = 0;
    State next;
    RakNet::BitStream stream;
    NetworkStatePacker writer(&stream, previous.data(), previous.size(), &next, false);
    writer.Serialize(first);
    writer.Serialize(second);
    writer.Serialize(third, kPositionDelta);
    writer.Serialize(fourth);
    EXPECT_TRUE(writer.HasChanged());
    // Only the second differs from its (missing, so zero) previous value.
    EXPECT_EQ(1u + 33u + 1u + 1u, stream.GetNumberOfBitsUsed());
    // The new record has all four values of 4 bytes although the previous one had 4 bytes in
    // total, so the next pass can compare in full.
    ASSERT_EQ(16u, next.size());
    int32_t values[2];
    std::memcpy(values, next.data(), sizeof values);
    EXPECT_EQ(7, values[0]);
    EXPECT_EQ(5, values[1]);

    // A receiver with no previous state at all takes zeros for unchanged values.
    int32_t a = -1;
    int32_t b = -1;
    float c = -1.0f;
    int32_t d = -1;
    // The outputs start at -1, so a value the reader failed to set would show. No new state is
    // asked for, and the null must be accepted when reading.
    NetworkStatePacker reader(&stream, nullptr, 0, nullptr, true);
    reader.Serialize(a);
    reader.Serialize(b);
    reader.Serialize(c, kPositionDelta);
    reader.Serialize(d);
    EXPECT_TRUE(reader.IsOk());
    EXPECT_EQ(0, a);
    EXPECT_EQ(5, b);
    EXPECT_EQ(0.0f, c);
    EXPECT_EQ(0, d);
}

TEST(NetworkStatePacker, AStreamEndingEarlyClearsOkAndKeepsTheRestAtThePreviousState)
{
    ViewState previousValues = MovedState();
    State previous;
    {
        // This block packs the values against nothing just to obtain their state record; its
        // stream is thrown away.
        RakNet::BitStream stream;
        NetworkStatePacker writer(&stream, nullptr, 0, &previous, false);
        previousValues.Serialize(writer);
    }

    ViewState sender = previousValues;
    // The integer and the position change, so their values follow their change bits while the
    // others cost one bit each.
    sender.number = 99;
    sender.position = Vector3f(5.0f, 6.0f, 7.0f);
    RakNet::BitStream full;
    State sent;
    NetworkStatePacker writer(&full, previous.data(), previous.size(), &sent, false);
    sender.Serialize(writer);

    // Cut within the position's x: view ID bit, integer 33 bits, byte, bool, speed, then x's change bit.
    for (const uint32_t keptBits : {0u, 1u, 20u, 40u})
    {
        SCOPED_TRACE(keptBits);
        RakNet::BitStream cut;
        // The false takes the bits from the high end of each byte, the order in which the stream
        // holds them; right-aligned copying would shift those of a partial last byte.
        cut.WriteBits(full.GetData(), keptBits, false);
        ViewState receiver = ViewState();
        State received;
        NetworkStatePacker reader(&cut, previous.data(), previous.size(), &received, true);
        receiver.Serialize(reader);
        // Zero bits end before the view ID, 1 after it and 20 inside the integer. At 40, the first
        // 38 bits reach through x's change bit and 2 bits of x itself remain.
        EXPECT_FALSE(reader.IsOk());
        // Even where x's change bit arrived and said changed, its value is incomplete, so x falls
        // back to the previous state along with all that follows.
        EXPECT_EQ(previousValues.position, receiver.position);
        EXPECT_EQ(previousValues.rotation.w, receiver.rotation.w);
        EXPECT_EQ(previousValues.flag, receiver.flag);
        // The integer ends at bit 34: one bit for the view ID, then a change bit and 32 bits of
        // value. Of the four cuts, 40 alone delivers the new 99.
        EXPECT_EQ(keptBits >= 34u ? 99 : previousValues.number, receiver.number);
        // A record is completed from previous values when the stream runs out, so its width
        // doesn't depend on where the cut fell.
        EXPECT_EQ(kViewStateBytes, received.size());
    }

    // Plain mode: the values after the cut keep what they held.
    RakNet::BitStream plain;
    NetworkStatePacker plainWriter(&plain, false);
    sender.Serialize(plainWriter);
    RakNet::BitStream plainCut;
    plainCut.WriteBits(plain.GetData(), 16 + 32 + 8, false);  // up to the bool
    ViewState plainReceiver = previousValues;
    // The sender's flag is true, so a reader that made up a set bit past the end would be caught.
    plainReceiver.flag = false;
    NetworkStatePacker plainReader(&plainCut, true);
    plainReceiver.Serialize(plainReader);
    EXPECT_FALSE(plainReader.IsOk());
    EXPECT_EQ(99, plainReceiver.number);
    EXPECT_FALSE(plainReceiver.flag);
    EXPECT_EQ(previousValues.position, plainReceiver.position);
}

TEST(NetworkStatePacker, ABoolCostsOneBitInBothModes)
{
    for (const bool delta : {false, true})
    {
        for (const bool value : {false, true})
        {
            SCOPED_TRACE(testing::Message() << "delta " << delta << " value " << value);
            const State previous(1, value ? 1 : 0);  // unchanged against the previous state
            State next;
            RakNet::BitStream stream;
            NetworkStatePacker writer = delta ? NetworkStatePacker(&stream, previous.data(), previous.size(), &next, false)
                                              : NetworkStatePacker(&stream, false);
            bool written = value;
            writer.Serialize(written);
            EXPECT_EQ(1u, stream.GetNumberOfBitsUsed());
            // In delta mode the value equals its previous one, so nothing changed; in plain mode
            // the write itself counts.
            EXPECT_EQ(!delta, writer.HasChanged());

            bool read = !value;
            State received;
            // The reader gets no previous state although the writer had one. A true value still
            // arrives, because a bool's bit is the value itself and not a change bit.
            NetworkStatePacker reader = delta ? NetworkStatePacker(&stream, nullptr, 0, &received, true)
                                              : NetworkStatePacker(&stream, true);
            reader.Serialize(read);
            EXPECT_TRUE(reader.IsOk());
            EXPECT_EQ(value, read);
            EXPECT_EQ(0u, stream.GetNumberOfUnreadBits());
            if (delta)
            {
                EXPECT_EQ(previous, received);
            }
        }
    }

    // A bool that differs from the previous state still costs one bit, and counts as a change.
    const State previous(1, 0);
    State next;
    RakNet::BitStream stream;
    NetworkStatePacker writer(&stream, previous.data(), previous.size(), &next, false);
    bool flag = true;
    writer.Serialize(flag);
    EXPECT_EQ(1u, stream.GetNumberOfBitsUsed());
    EXPECT_TRUE(writer.HasChanged());
    EXPECT_EQ(State(1, 1), next);
}

TEST(NetworkStatePacker, SendsIntegersAndFloatsMostSignificantByteFirst)
{
    RakNet::BitStream stream;
    // Plain mode puts no change bits between the values, so these 32 + 32 + 8 bits fall on byte
    // boundaries and can be compared as nine whole bytes.
    NetworkStatePacker writer(&stream, false);
    int32_t number = 0x01020304;
    float one = 1.0f;  // 0x3F800000
    unsigned char byte = 0xAB;
    writer.Serialize(number);
    writer.Serialize(one, 0.0f);
    writer.Serialize(byte);
    const std::vector<uint8_t> bytes(stream.GetData(), stream.GetData() + stream.GetNumberOfBytesUsed());
    EXPECT_EQ((std::vector<uint8_t>{0x01, 0x02, 0x03, 0x04, 0x3F, 0x80, 0x00, 0x00, 0xAB}), bytes);
}

TEST(NetworkStatePacker, StartsTheNewStateAfresh)
{
    // Old content of the caller's buffer must be discarded when the packer starts. Appending to it
    // would give 104 bytes here instead of 4.
    State next(100, 0xEE);
    RakNet::BitStream stream;
    NetworkStatePacker writer(&stream, nullptr, 0, &next, false);
    int32_t number = 1;
    writer.Serialize(number);
    EXPECT_EQ(4u, next.size());
}

TEST(NetworkStatePacker, ReadsNothingMoreOnceAReadFoundTooFewBits)
{
    // An integer cut short with enough bits behind it for a byte: the byte
    // must not be read out of the integer's remains.
    for (const bool delta : {false, true})
    {
        SCOPED_TRACE(delta);
        RakNet::BitStream full;
        {
            State sent;
            NetworkStatePacker writer = delta ? NetworkStatePacker(&full, nullptr, 0, &sent, false)
                                              : NetworkStatePacker(&full, false);
            int32_t number = -1;
            unsigned char byte = 0x5A;
            writer.Serialize(number);
            writer.Serialize(byte);
        }
        RakNet::BitStream cut;
        // Keeps 21 bits of the integer in plain mode, or its change bit and 20 bits in delta mode.
        // Either remainder would be enough for the byte, which needs 8 or 9 bits, so a reader that
        // went on after the failure would return part of the integer as the byte.
        cut.WriteBits(full.GetData(), 21, false);

        // The integer 9 as it lies in memory with the low byte first, then the byte. State records
        // hold values in the machine's own order, unlike the stream.
        const State previous = {9, 0, 0, 0, 0x11};
        State received;
        NetworkStatePacker reader = delta ? NetworkStatePacker(&cut, previous.data(), previous.size(), &received, true)
                                          : NetworkStatePacker(&cut, true);
        int32_t number = 3;
        unsigned char byte = 0x22;
        reader.Serialize(number);
        reader.Serialize(byte);
        EXPECT_FALSE(reader.IsOk());
        // A failed read gives the previous value in delta mode and leaves the variable alone in
        // plain mode.
        EXPECT_EQ(delta ? 9 : 3, number);
        EXPECT_EQ(delta ? 0x11 : 0x22, byte);
        if (delta)
        {
            EXPECT_EQ(previous, received);
        }
    }
}

namespace
{
// The expected stream and new state of a delta or plain pass over ViewStates,
// value by value from the wire format: a change bit before every value but a
// bool in delta mode, 32-bit values most significant byte first, view IDs in
// their short scene form (two zero bits, the prefix's 4 bits, the ID's 10
// bits as its low byte and then its next 2 bits).
class ReferencePacker
{
public:
    // previous is null in plain mode.
    ReferencePacker(ReferenceBits& bits, const ViewState* previous, State* newState)
        : m_Bits(bits), m_Previous(previous), m_NewState(newState)
    {}

    // A null m_Previous selects plain mode throughout, which is why each access to it is guarded.
    void Pack(const ViewState& view)
    {
        Value(view.viewID, m_Previous ? &m_Previous->viewID : nullptr);
        Value(view.number, m_Previous ? &m_Previous->number : nullptr);
        Value(view.byte, m_Previous ? &m_Previous->byte : nullptr);
        // Written without comparing: the bit is the value in both modes. The record takes a whole
        // byte of 0 or 1 for it.
        m_Bits.Bit(view.flag);
        Store(static_cast<uint8_t>(view.flag ? 1 : 0));
        // The floats in serialization order, so that the first four, speed and position, take the
        // position's delta and the last four the rotation's.
        const float current[8] = {view.speed,      view.position.x, view.position.y, view.position.z,
                                  view.rotation.x, view.rotation.y, view.rotation.z, view.rotation.w};
        for (int i = 0; i < 8; ++i)
        {
            const float delta = i < 4 ? kPositionDelta : kRotationDelta;
            if (m_Previous == nullptr)
            {
                Whole(current[i]);
                continue;
            }
            const float before[8] = {m_Previous->speed,      m_Previous->position.x, m_Previous->position.y,
                                     m_Previous->position.z, m_Previous->rotation.x, m_Previous->rotation.y,
                                     m_Previous->rotation.z, m_Previous->rotation.w};
            // A NaN on either side makes this false, so the value is sent; the two zeros count as
            // the same. When same holds, the earlier value is stored, which lets small drifts add
            // up.
            const bool same = std::fabs(current[i] - before[i]) <= delta;
            m_Bits.Bit(!same);
            if (!same)
                Whole(current[i]);
            else
                Store(before[i]);
        }
    }

private:
    // For values compared exactly: one change bit, then the value if it differs. Without a
    // previous value it is written whole and no change bit precedes it.
    template <class T> void Value(const T& value, const T* previous)
    {
        if (previous == nullptr)
        {
            Whole(value);
            return;
        }
        const bool same = value == *previous;
        m_Bits.Bit(!same);
        if (!same)
            Whole(value);
        else
            Store(*previous);
    }

    // Scene ID 700 is 0x2BC, so its low byte 0xBC goes first and then the 2; with the type and
    // prefix fields that makes 16 bits. The form holds prefixes up to 15 and IDs up to 1023, and
    // the views used here stay within that.
    void Whole(const NetworkViewID& value)
    {
        m_Bits.Field(0, 2);
        m_Bits.Field(value.GetLevelPrefix(), 4);
        m_Bits.Field(value.GetIDNumber() & 0xFF, 8);
        m_Bits.Field(value.GetIDNumber() >> 8, 2);
        Store(value);
    }
    void Whole(int32_t value)
    {
        m_Bits.Field(static_cast<uint32_t>(value), 32);
        Store(value);
    }
    void Whole(unsigned char value)
    {
        m_Bits.Field(value, 8);
        Store(value);
    }
    void Whole(float value)
    {
        m_Bits.Field(std::bit_cast<uint32_t>(value), 32);
        Store(value);
    }

    // Appends the value's bytes as they lie in memory, with no swapping. The bool is handed over
    // as a uint8_t so that its width is one byte by definition.
    template <class T> void Store(const T& value)
    {
        if (m_NewState == nullptr)
            return;
        const auto* bytes = reinterpret_cast<const uint8_t*>(&value);
        m_NewState->insert(m_NewState->end(), bytes, bytes + sizeof(T));
    }

    ReferenceBits& m_Bits;
    const ViewState* m_Previous;
    State* m_NewState;
};

// The values a state record holds, in the serialization order.
ViewState FromState(const State& state)
{
    ViewState view;
    EXPECT_EQ(kViewStateBytes, state.size());
    // EXPECT_EQ doesn't leave the function, so this return is what keeps the copies below from
    // running past a short record.
    if (state.size() != kViewStateBytes)
        return view;
    const uint8_t* at = state.data();
    // Advances through the record by the width of each value, so the calls below must follow the
    // serialization order exactly.
    const auto take = [&at](auto& value) {
        std::memcpy(&value, at, sizeof value);
        at += sizeof value;
    };
    // The flag is taken as a byte and compared with zero, since copying a byte other than 0 or 1
    // into a bool would make it invalid.
    uint8_t flag = 0;
    take(view.viewID);
    take(view.number);
    take(view.byte);
    take(flag);
    view.flag = flag != 0;
    take(view.speed);
    take(view.position.x);
    take(view.position.y);
    take(view.position.z);
    take(view.rotation.x);
    take(view.rotation.y);
    take(view.rotation.z);
    take(view.rotation.w);
    return view;
}

// What a missing previous state reads as: every byte zero.
ViewState ZeroState()
{
    // A default ViewState won't serve as zeros, because its rotation has w = 1; the view ID is
    // therefore overwritten bytewise and the rotation replaced.
    ViewState zero;
    const uint8_t bytes[sizeof(NetworkViewID)] = {};
    std::memcpy(&zero.viewID, bytes, sizeof bytes);
    zero.rotation = Quaternionf{0.0f, 0.0f, 0.0f, 0.0f};
    return zero;
}

// Views that move in every way between two passes: values equal, within
// their delta, past it, NaN, signed zeros, and a view ID that changes.
std::vector<ViewState> FirstPassViews()
{
    std::vector<ViewState> views(5, MovedState());
    // The largest prefix and ID that the short form can hold, all ones in its 4 and 10 bits.
    views[1].viewID = NetworkViewID(15, 1023, NetworkViewID::kSceneViewID);
    views[2].position = Vector3f(0.0f, -0.0f, 3.0f);
    views[3].speed = std::numeric_limits<float>::quiet_NaN();
    views[4].rotation = Quaternionf{0.0f, 0.0f, 0.0f, 1.0f};
    views[4].flag = false;
    return views;
}

// Takes the views by value, so the first pass's list stays as it was for the comparison.
std::vector<ViewState> SecondPassViews(std::vector<ViewState> views)
{
    views[0].number += 1;
    // Half the delta, so x is not sent and the record keeps the old value.
    views[0].position.x += kPositionDelta * 0.5f;
    views[1].viewID = NetworkViewID(2, 5, NetworkViewID::kSceneViewID);
    views[1].byte = 0;
    // The zeros trade signs but compare equal, so x and y aren't sent and the record keeps their
    // old signs; z moves by four deltas and is sent.
    views[2].position = Vector3f(-0.0f, 0.0f, 3.0f + kPositionDelta * 4.0f);
    views[2].rotation.w += kRotationDelta * 0.5f;
    // Follows a NaN in the first pass, so the difference is NaN again and the value is sent
    // although the new one is ordinary.
    views[3].speed = 1.0f;
    views[3].flag = !views[3].flag;
    views[4].rotation.y = 0.5f;
    return views;
}
}  // namespace

TEST(NetworkStatePacker, PacksStreamsAndStatesAsAValueByValueReferenceDoes)
{
    const std::vector<ViewState> first = FirstPassViews();
    const std::vector<ViewState> second = SecondPassViews(first);
    // Lead bits put every view's values at every offset within a byte.
    for (uint32_t lead = 0; lead < 8; ++lead)
    {
        for (const bool delta : {false, true})
        {
            SCOPED_TRACE(testing::Message() << "lead " << lead << " delta " << delta);
            RakNet::BitStream stream;
            ReferenceBits expected;
            for (uint32_t i = 0; i < lead; ++i)
            {
                (i % 3 == 0) ? stream.Write1() : stream.Write0();
                expected.Bit(i % 3 == 0);
            }
            std::vector<State> firstStates(first.size());
            std::vector<State> secondStates(first.size());
            std::vector<ViewState> firstSent(first.size());
            // Both passes and all five views go into one stream, so a wrong bit count in one view
            // shifts everything after it.
            for (const std::vector<ViewState>* pass : {&first, &second})
            {
                for (size_t v = 0; v < first.size(); ++v)
                {
                    ViewState view = (*pass)[v];
                    const bool isSecond = pass == &second;
                    if (!delta)
                    {
                        NetworkStatePacker packer(&stream, false);
                        view.Serialize(packer);
                        ReferencePacker(expected, nullptr, nullptr).Pack(view);
                        continue;
                    }
                    const State* previous = isSecond ? &firstStates[v] : nullptr;
                    State* next = isSecond ? &secondStates[v] : &firstStates[v];
                    NetworkStatePacker packer(&stream, previous ? previous->data() : nullptr,
                                              previous ? previous->size() : 0, next, false);
                    view.Serialize(packer);

                    // The first pass compares against zeros; the second against what the first stored.
                    const ViewState zero = ZeroState();
                    // Built by the reference alone and compared with the packer's record, so an
                    // error in storing shows even where the stream is right.
                    State expectedState;
                    ReferencePacker(expected, isSecond ? &firstSent[v] : &zero, &expectedState).Pack(view);
                    // Keeps what the first record holds, not the view that was packed. View 2's y
                    // of -0.0 equals the zero it was compared with, so the record has +0.0, and
                    // the second pass must be compared with that.
                    if (!isSecond)
                        firstSent[v] = FromState(expectedState);
                    EXPECT_EQ(expectedState, *next) << "view " << v;
                }
            }
            // Checked first and fatally, because the bytes alone couldn't tell a missing clear bit
            // at the end from padding.
            ASSERT_EQ(expected.Count(), stream.GetNumberOfBitsUsed());
            const std::vector<unsigned char> bytes(stream.GetData(), stream.GetData() + stream.GetNumberOfBytesUsed());
            EXPECT_EQ(expected.Packed(), bytes);
        }
    }
}

namespace
{
// ViewState's values in its Serialize order, as a layout.
const NetworkStateLayout& ViewStateLayout()
{
    // Built at the first call and kept for the whole run, so the returned reference stays valid.
    static const NetworkStateLayout layout = NetworkStateLayout()
                                                 .AddViewID(offsetof(ViewState, viewID))
                                                 .AddInt32(offsetof(ViewState, number))
                                                 .AddByte(offsetof(ViewState, byte))
                                                 .AddBool(offsetof(ViewState, flag))
                                                 .AddFloat(offsetof(ViewState, speed), kPositionDelta)
                                                 .AddVector3(offsetof(ViewState, position), kPositionDelta)
                                                 .AddQuaternion(offsetof(ViewState, rotation), kRotationDelta);
    return layout;
}

// A value serialized one at a time before the view, so that the view's
// values start part-way into the previous state and the stream.
constexpr int32_t kLeadingNumber = 77;

// What one pass left behind: the stream's bits, the new state, the flags
// and the values as the packer left them.
struct LayoutPass
{
    std::vector<unsigned char> bytes;
    uint32_t bits = 0;
    State state;
    bool changed = false;
    bool ok = false;
    int32_t leading = 0;
    ViewState values;
};

struct LayoutCase
{
    // Names the case in the traces. The previous state and the new-state choice have no effect
    // when delta is false.
    const char* name;
    bool delta;
    // The previous state's bytes; absent when hasPrevious is false.
    bool hasPrevious;
    State previous;
    bool hasNewState;
    bool leadingValue;
};

// One writing or reading pass over view with the layout or value by value.
// Reading takes input from the start; writing starts after lead bits.
LayoutPass RunPass(const LayoutCase& pass, bool byLayout, bool reading, ViewState view,
                   const std::vector<unsigned char>& input, uint32_t inputBits, uint32_t lead)
{
    // The two ways share everything here except the branch on byLayout, so a difference between
    // their results comes from the layout.
    RakNet::BitStream stream;
    if (reading)
    {
        // inputBits counts the lead bits too; the loop below reads them off, so the packer starts
        // at the offset where the writer's did.
        stream.WriteBits(input.data(), inputBits, false);
        for (uint32_t i = 0; i < lead; ++i)
        {
            unsigned char bit = 0;
            stream.ReadBits(&bit, 1, true);
        }
    }
    else
    {
        for (uint32_t i = 0; i < lead; ++i)
            (i % 2 == 0) ? stream.Write1() : stream.Write0();
    }
    LayoutPass result;
    // Points into the result, which is declared before the packer and so outlives it; a null asks
    // the packer for no record.
    State* newState = pass.hasNewState ? &result.state : nullptr;
    NetworkStatePacker packer = pass.delta
                                    ? NetworkStatePacker(&stream, pass.hasPrevious ? pass.previous.data() : nullptr,
                                                         pass.previous.size(), newState, reading)
                                    : NetworkStatePacker(&stream, reading);
    // A reading pass starts from 0, so that a leading value that arrived can be told from one that
    // didn't.
    result.leading = reading ? 0 : kLeadingNumber;
    if (pass.leadingValue)
        packer.Serialize(result.leading);
    if (byLayout)
        packer.Serialize(ViewStateLayout(), view);
    else
        view.Serialize(packer);
    result.bytes.assign(stream.GetData(), stream.GetData() + stream.GetNumberOfBytesUsed());
    result.bits = stream.GetNumberOfBitsUsed();
    result.changed = packer.HasChanged();
    result.ok = packer.IsOk();
    result.values = view;
    return result;
}

// Floats by their bits, so that NaNs and signed zeros compare too.
void ExpectSameBits(const ViewState& expected, const ViewState& actual)
{
    EXPECT_EQ(expected.viewID, actual.viewID);
    EXPECT_EQ(expected.number, actual.number);
    EXPECT_EQ(expected.byte, actual.byte);
    EXPECT_EQ(expected.flag, actual.flag);
    const float expectedFloats[8] = {expected.speed,      expected.position.x, expected.position.y,
                                     expected.position.z, expected.rotation.x, expected.rotation.y,
                                     expected.rotation.z, expected.rotation.w};
    const float actualFloats[8] = {actual.speed,      actual.position.x, actual.position.y, actual.position.z,
                                   actual.rotation.x, actual.rotation.y, actual.rotation.z, actual.rotation.w};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(std::bit_cast<uint32_t>(expectedFloats[i]), std::bit_cast<uint32_t>(actualFloats[i]))
            << "float " << i;
}

void ExpectSamePass(const LayoutPass& expected, const LayoutPass& actual)
{
    EXPECT_EQ(expected.bits, actual.bits);
    EXPECT_EQ(expected.bytes, actual.bytes);
    EXPECT_EQ(expected.state, actual.state);
    EXPECT_EQ(expected.changed, actual.changed);
    EXPECT_EQ(expected.ok, actual.ok);
    EXPECT_EQ(expected.leading, actual.leading);
    ExpectSameBits(expected.values, actual.values);
}

// A delta state of view packed against nothing, optionally after the leading value.
State StateOf(const ViewState& view, bool leadingValue)
{
    RakNet::BitStream stream;
    State state;
    ViewState copy = view;
    NetworkStatePacker packer(&stream, nullptr, 0, &state, false);
    // One less than the number RunPass writes, so in delta mode the leading value counts as
    // changed and puts 33 bits before the view.
    int32_t leading = kLeadingNumber - 1;
    if (leadingValue)
        packer.Serialize(leading);
    copy.Serialize(packer);
    return state;
}

std::vector<LayoutCase> LayoutCases(const ViewState& previousView)
{
    const State full = StateOf(previousView, false);
    State shortState = full;
    // 47 of the 50 bytes remain. The rotation's w starts at byte 46, so the record ends inside a
    // value, with one of its four bytes present.
    shortState.resize(full.size() - 3);
    State longer = full;
    // Five bytes that no value of the layout covers.
    longer.insert(longer.end(), 5, 0xAB);
    return {
        {"plain", false, false, {}, false, false},
        {"plain after a value", false, false, {}, false, true},
        {"delta, no previous state", true, false, {}, true, false},
        {"delta, full previous state", true, true, full, true, false},
        {"delta, previous state after a value", true, true, StateOf(previousView, true), true, true},
        {"delta, previous state 3 bytes short", true, true, shortState, true, false},
        {"delta, previous state longer than the layout", true, true, longer, true, false},
        // Every byte 7: bools that were neither 0 nor 1, an ID of type 7.
        {"delta, foreign previous bytes", true, true, State(kViewStateBytes, 7), true, false},
        {"delta, no new state", true, true, full, false, false},
    };
}
}  // namespace

TEST(NetworkStateLayout, AddsUpTheWidthsOfItsValues)
{
    const NetworkStateLayout& layout = ViewStateLayout();
    EXPECT_EQ(kViewStateBytes, layout.GetStateSize());
    // Measured in the object, up to the end of its furthest value. It can exceed the record's 50
    // bytes: the first four values take 18, and an aligned float can't start there, while the
    // record has no gaps.
    EXPECT_EQ(offsetof(ViewState, rotation) + sizeof(Quaternionf), layout.GetObjectExtent());
    ASSERT_EQ(7u, layout.GetSteps().size());  // ID, integer, byte, bool, speed, position, rotation
    EXPECT_EQ(NetworkStateLayout::Kind::Bool, layout.GetSteps()[3].kind);
    // A vector or quaternion is one step with a count, not a step for each component, hence seven
    // steps for twelve values.
    const NetworkStateLayout::Step& rotation = layout.GetSteps()[6];
    EXPECT_EQ(NetworkStateLayout::Kind::Float, rotation.kind);
    EXPECT_EQ(4u, rotation.count);
    EXPECT_EQ(offsetof(ViewState, rotation), rotation.offset);
    EXPECT_EQ(kRotationDelta, rotation.maxDelta);
}

TEST(NetworkStatePacker, TakesALayoutAsItsValuesOneAtATime)
{
    const std::vector<ViewState> first = FirstPassViews();
    const std::vector<ViewState> second = SecondPassViews(first);
    for (size_t v = 0; v < first.size(); ++v)
    {
        for (const LayoutCase& pass : LayoutCases(first[v]))
        {
            // Lead bits put the values at every offset within a byte.
            for (uint32_t lead = 0; lead < 8; ++lead)
            {
                SCOPED_TRACE(testing::Message() << "view " << v << ", " << pass.name << ", lead " << lead);
                // The pass made value by value is the yardstick; the test before checks that way
                // of writing against the wire format.
                const LayoutPass written = RunPass(pass, false, false, second[v], {}, 0, lead);
                {
                    SCOPED_TRACE("writing");
                    ExpectSamePass(written, RunPass(pass, true, false, second[v], {}, 0, lead));
                }
                // Read back whole and cut short at every bit, into a view holding other values.
                for (uint32_t kept = lead; kept <= written.bits; ++kept)
                {
                    SCOPED_TRACE(testing::Message() << "reading " << kept << " of " << written.bits << " bits");
                    // Both readers start from the same view, so values that plain mode leaves
                    // untouched after a cut must match as well.
                    const LayoutPass expected = RunPass(pass, false, true, first[0], written.bytes, kept, lead);
                    ExpectSamePass(expected, RunPass(pass, true, true, first[0], written.bytes, kept, lead));
                    // Whole, it gives what the writer sent: its values in plain mode, its new state in delta mode.
                    if (kept == written.bits)
                    {
                        EXPECT_TRUE(expected.ok);
                        if (!pass.delta)
                        {
                            // Plain mode sends each float whole, so the result is bit for bit what
                            // was written, NaNs and zero signs included.
                            ExpectSameBits(second[v], expected.values);
                        }
                        else if (pass.hasNewState)
                        {
                            // In delta mode a value within its delta arrives as the previous one,
                            // so the reader can't be held to second[v]. The two records must agree
                            // instead; a case without a record is checked for ok alone.
                            EXPECT_EQ(written.state, expected.state);
                        }
                    }
                }
            }
        }
    }
}
