// Gradients: defaults, fixed-point evaluation of colour and alpha keys, the
// key-count repair after reads, the stored form in both byte orders and the
// type tree.
#include "Runtime/Numerics/Gradient.h"

#include <vector>

#include "Runtime/Serialize/CurveTransfers.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"
#include "Tests/Runtime/Numerics/TypeTreeLines.h"
#include "Tests/Runtime/Serialize/SerializeTestSupport.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// Lists of colour and alpha keys are packed into the fixed arrays of a Gradient, which the tests
// then evaluate, store or list as a type tree. The storage tests share one path: WriteToBytes,
// optionally GradientInOtherByteOrder, then ReadFromBytes, with ExpectSameGradient comparing the
// result slot by slot. Colour and alpha keys have their own times and counts but share the slots
// of m_Keys, so one kind has to be set without disturbing the other.
struct ColorKey
{
    uint16_t time;
    uint8_t r, g, b;
};

struct AlphaKey
{
    uint16_t time;
    uint8_t a;
};

// Colour i and alpha i land in the same m_Keys slot although they have separate times. The lists
// index the arrays directly, so neither may hold more than Gradient::kMaxKeys entries. Slots past
// the end of a list keep the values of a default gradient.
Gradient MakeGradient(const std::vector<ColorKey>& colors, const std::vector<AlphaKey>& alphas)
{
    Gradient gradient;
    for (size_t i = 0; i < colors.size(); ++i)
    {
        ColorRGBA32& key = gradient.m_Keys[i];
        // Passing key.a back in keeps the slot's default alpha: 255 in the first two slots and 0
        // in the rest.
        key = ColorRGBA32(colors[i].r, colors[i].g, colors[i].b, key.a);
        gradient.m_ColorTimes[i] = colors[i].time;
    }
    for (size_t i = 0; i < alphas.size(); ++i)
    {
        gradient.m_Keys[i].a = alphas[i].a;
        gradient.m_AlphaTimes[i] = alphas[i].time;
    }
    gradient.m_NumColorKeys = static_cast<uint8_t>(colors.size());
    gradient.m_NumAlphaKeys = static_cast<uint8_t>(alphas.size());
    return gradient;
}

const std::vector<ColorKey> kBlackToWhite = {{0, 0, 0, 0}, {65535, 255, 255, 255}};
const std::vector<AlphaKey> kOpaque = {{0, 255}, {65535, 255}};
const std::vector<AlphaKey> kClearToOpaque = {{0, 0}, {65535, 255}};

void ExpectSameGradient(const Gradient& expected, const Gradient& actual)
{
    // Every slot is compared, not only those within the counts, so a transfer that loses an unused
    // key or time is noticed.
    for (int i = 0; i < Gradient::kMaxKeys; ++i)
    {
        EXPECT_EQ(expected.m_Keys[i], actual.m_Keys[i]) << "key " << i;
        EXPECT_EQ(expected.m_ColorTimes[i], actual.m_ColorTimes[i]) << "colour time " << i;
        EXPECT_EQ(expected.m_AlphaTimes[i], actual.m_AlphaTimes[i]) << "alpha time " << i;
    }
    EXPECT_EQ(expected.m_NumColorKeys, actual.m_NumColorKeys);
    EXPECT_EQ(expected.m_NumAlphaKeys, actual.m_NumAlphaKeys);
}

// A gradient whose two keys differ in every byte and whose times are not the defaults.
Gradient MakeDistinctGradient()
{
    Gradient gradient = MakeGradient({{100, 10, 20, 30}, {200, 50, 60, 70}}, {{300, 40}, {400, 80}});
    // Slot 7 lies outside both counts of two, so filling it shows whether unused slots are stored
    // too. 0x1234 and 0xABCD each have two different bytes, so a time left unswapped reads back
    // wrong, as 0x3412 or 0xCDAB.
    gradient.m_Keys[7] = ColorRGBA32(1, 2, 3, 4);
    gradient.m_ColorTimes[7] = 0x1234;
    gradient.m_AlphaTimes[7] = 0xABCD;
    return gradient;
}

// The stored bytes as a machine of the other byte order writes them: only
// the 16-bit times (bytes 32 to 63) change.
DynamicArray<uint8_t> GradientInOtherByteOrder(DynamicArray<uint8_t> bytes)
{
    // Eight four-byte keys fill bytes 0 to 31 and stay as they are, since each channel is a single
    // byte. The last colour time starts at 32 + 7 * 2 = 46, so bytes 46 and 47 trade places.
    for (size_t at = 32; at < 64; at += 2)
        std::swap(bytes[at], bytes[at + 1]);
    return bytes;
}

TEST(Gradient, DefaultIsTwoWhiteOpaqueKeysOfEachKind)
{
    const Gradient gradient;
    EXPECT_EQ(2, gradient.m_NumColorKeys);
    EXPECT_EQ(2, gradient.m_NumAlphaKeys);
    for (int i = 0; i < Gradient::kMaxKeys; ++i)
    {
        const bool used = i < 2;
        EXPECT_EQ(used ? 0xFFFFFFFFu : 0u, gradient.m_Keys[i].GetPacked()) << i;
        EXPECT_EQ(i == 1 ? 65535 : 0, gradient.m_ColorTimes[i]) << i;
        EXPECT_EQ(i == 1 ? 65535 : 0, gradient.m_AlphaTimes[i]) << i;
    }
}

TEST(Gradient, EvaluatesColourAndAlphaKeysInFixedPoint)
{
    struct Case
    {
        const char* name;
        Gradient gradient;
        uint32_t time;
        ColorRGBA32 expected;
    };
    // The counts are changed after the keys are in place, so Evaluate has to go by the counts and
    // not by the keys it finds. noAlphaKeys still has alphas 0 and 255 in its slots, to blend at
    // the colour times.
    Gradient noColorKeys = MakeGradient(kBlackToWhite, kClearToOpaque);
    noColorKeys.m_NumColorKeys = 1;
    Gradient noAlphaKeys = MakeGradient({{0, 0, 0, 0}, {65535, 0, 0, 0}}, kClearToOpaque);
    noAlphaKeys.m_NumAlphaKeys = 0;
    Gradient tooManyKeys = MakeGradient({{0, 0, 0, 0}, {1000, 1, 1, 1}, {2000, 2, 2, 2}, {3000, 3, 3, 3},
                                         {4000, 4, 4, 4}, {5000, 5, 5, 5}, {6000, 6, 6, 6}, {7000, 7, 7, 7}},
                                        kOpaque);
    tooManyKeys.m_NumColorKeys = 200;
    // Expected channels are cut down, not rounded. At time 32768 a channel going from 0 to 255, or
    // from 255 to 0, reaches 127.5 and gives 127. The time counts as exactly half there: 200
    // falling to 100 gives 150, though 32768 / 65535 would put it just below. At time 8192 the
    // colour is 255 / 8 = 31.875, so 31, while the alpha is half way to its key at 16384 and gives
    // 127.
    const Case cases[] = {
        {"default is white", Gradient(), 30000, ColorRGBA32(255, 255, 255, 255)},
        {"black to white halfway", MakeGradient(kBlackToWhite, kClearToOpaque), 32768, ColorRGBA32(127, 127, 127, 127)},
        {"falling channels round down", MakeGradient({{0, 255, 255, 255}, {65535, 0, 0, 0}}, {{0, 255}, {65535, 0}}),
         32768, ColorRGBA32(127, 127, 127, 127)},
        {"first key time", MakeGradient(kBlackToWhite, kClearToOpaque), 0, ColorRGBA32(0, 0, 0, 0)},
        {"last key time", MakeGradient(kBlackToWhite, kClearToOpaque), 65535, ColorRGBA32(255, 255, 255, 255)},
        {"before the first key", MakeGradient({{1000, 255, 0, 0}, {2000, 0, 0, 255}}, kOpaque), 0,
         ColorRGBA32(255, 0, 0, 255)},
        {"after the last key", MakeGradient({{1000, 255, 0, 0}, {2000, 0, 0, 255}}, kOpaque), 65535,
         ColorRGBA32(0, 0, 255, 255)},
        {"channels blend on their own", MakeGradient({{0, 10, 200, 0}, {65535, 20, 100, 255}}, kOpaque), 32768,
         ColorRGBA32(15, 150, 127, 255)},
        {"second of three segments",
         MakeGradient({{0, 0, 0, 0}, {10000, 100, 100, 100}, {20000, 200, 200, 200}}, kOpaque), 15000,
         ColorRGBA32(150, 150, 150, 255)},
        {"alpha keys at their own times", MakeGradient(kBlackToWhite, {{0, 0}, {16384, 255}}), 8192,
         ColorRGBA32(31, 31, 31, 127)},
        {"equal key times take the first key", MakeGradient({{30000, 255, 0, 0}, {30000, 0, 0, 255}}, kOpaque),
         40000, ColorRGBA32(255, 0, 0, 255)},
        {"times out of order stay inside the keys",
         MakeGradient({{40000, 10, 20, 30}, {50000, 40, 50, 60}, {10000, 70, 80, 90}}, kOpaque), 20000,
         ColorRGBA32(10, 20, 30, 255)},
        {"fewer than two colour keys leave white", noColorKeys, 32768, ColorRGBA32(255, 255, 255, 127)},
        {"fewer than two alpha keys take the colour keys' alpha", noAlphaKeys, 32768, ColorRGBA32(0, 0, 0, 127)},
        {"counts above eight use eight keys", tooManyKeys, 65535, ColorRGBA32(7, 7, 7, 255)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const ColorRGBA32 actual = c.gradient.Evaluate(c.time);
        EXPECT_EQ(c.expected.GetPacked(), actual.GetPacked());
    }
}

TEST(Gradient, StoredFormIsKeysTimesCountsAndPadding)
{
    Gradient gradient;
    const DynamicArray<uint8_t> bytes = WriteToBytes(gradient);
    std::vector<uint8_t> expected(68, 0);
    // Bytes 0 to 7 are the two white opaque keys; 34 and 50 start time 1 of each kind. As 65535
    // has two equal bytes, this expectation doesn't depend on the byte order.
    for (size_t at : {0, 1, 2, 3, 4, 5, 6, 7, 34, 35, 50, 51})
        expected[at] = 0xFF;
    expected[64] = expected[65] = 2;
    EXPECT_EQ(expected, std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

TEST(Gradient, RoundTripsInBothByteOrders)
{
    Gradient source = MakeDistinctGradient();
    const DynamicArray<uint8_t> bytes = WriteToBytes(source);

    Gradient plain, swapped;
    // A count of 68 shows that the read also steps over the padding after the two counts.
    EXPECT_EQ(68u, ReadFromBytes<BinaryReadTransfer>(plain, bytes).consumed);
    EXPECT_EQ(68u, ReadFromBytes<SwappedBinaryReadTransfer>(swapped, GradientInOtherByteOrder(bytes)).consumed);
    ExpectSameGradient(source, plain);
    ExpectSameGradient(source, swapped);
}

TEST(Gradient, ReadsRepairKeyCountsAndWritesStoreThemAsTheyAre)
{
    struct Case
    {
        uint8_t storedColors, storedAlphas;
        uint8_t colors, alphas;
        // One error is expected for each count above eight, so 9 and 255 give two; counts below
        // two are repaired without this message.
        size_t errors;
    } cases[] = {
        {2, 2, 2, 2, 0}, {1, 1, 2, 2, 0}, {0, 3, 2, 3, 0}, {5, 1, 5, 2, 0}, {9, 255, 8, 8, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << int(c.storedColors) << " colour and " << int(c.storedAlphas) << " alpha keys");
        Gradient source = MakeDistinctGradient();
        source.m_NumColorKeys = c.storedColors;
        source.m_NumAlphaKeys = c.storedAlphas;
        const DynamicArray<uint8_t> bytes = WriteToBytes(source);
        EXPECT_EQ(c.storedColors, bytes[64]);
        EXPECT_EQ(c.storedAlphas, bytes[65]);
        EXPECT_EQ(c.storedColors, source.m_NumColorKeys);

        // The repaired gradient: key 1 takes key 0's channels of each kind repaired, at times 0 and 65535.
        Gradient expected = MakeDistinctGradient();
        expected.m_NumColorKeys = c.colors;
        expected.m_NumAlphaKeys = c.alphas;
        if (c.storedColors < 2)
        {
            // This sets the whole slot and keeps key 1's own alpha of 80, so it has to come before
            // the alpha step below. With one key of each kind stored, slot 1 ends as 10, 20, 30,
            // 40.
            expected.m_Keys[1] = ColorRGBA32(10, 20, 30, 80);
            expected.m_ColorTimes[0] = 0;
            expected.m_ColorTimes[1] = 65535;
        }
        if (c.storedAlphas < 2)
        {
            expected.m_Keys[1].a = 40;
            expected.m_AlphaTimes[0] = 0;
            expected.m_AlphaTimes[1] = 65535;
        }

        for (bool swap : {false, true})
        {
            // A new capture for each pass keeps the errors of the first read out of the second
            // count.
            LogCapture log;
            Gradient read;
            if (swap)
                ReadFromBytes<SwappedBinaryReadTransfer>(read, GradientInOtherByteOrder(bytes));
            else
                ReadFromBytes<BinaryReadTransfer>(read, bytes);
            ExpectSameGradient(expected, read);
            EXPECT_EQ(c.errors, log.Count("keys; only the first 8 are used"));
        }
    }
}

TEST(Gradient, TruncatedStreamStillGivesAUsableGradient)
{
    Gradient defaults;
    DynamicArray<uint8_t> bytes = WriteToBytes(defaults);
    // Forty bytes hold all the keys and the first four colour times; the other times, the counts
    // and the padding are cut off.
    bytes.resize_uninitialized(40);
    LogCapture log;
    Gradient read;
    EXPECT_TRUE(ReadFromBytes<BinaryReadTransfer>(read, bytes).outOfBounds);
    EXPECT_GE(log.Count(kCorruptedMemoryStream), 1u);
    // The missing counts read as zero and are repaired to two keys of each kind.
    EXPECT_EQ(2, read.m_NumColorKeys);
    EXPECT_EQ(2, read.m_NumAlphaKeys);
    EXPECT_EQ(65535, read.m_ColorTimes[1]);
    EXPECT_EQ(65535, read.m_AlphaTimes[1]);
}

TEST(Gradient, TypeTreeListsKeysTimesAndCountsAsHiddenFields)
{
    Gradient gradient;
    TypeTree tree;
    GenerateTypeTree(gradient, tree, kNoTransferInstructionFlags);

    // The size 66 is 8 * 4 + 16 * 2 + 2, so the two padding bytes of the stored form aren't part
    // of it.
    std::vector<std::string> expected = {"0 GradientNEW Base 66 0x8000 v1"};
    for (int i = 0; i < 8; ++i)
    {
        expected.push_back(FormatString("1 ColorRGBA key%d 4 0x1 v2", i));
        expected.push_back("2 unsigned int rgba 4 0x1 v1");
    }
    for (const char* prefix : {"ctime", "atime"})
    {
        for (int i = 0; i < 8; ++i)
            expected.push_back(FormatString("1 UInt16 %s%d 2 0x1 v1", prefix, i));
    }
    expected.push_back("1 UInt8 m_NumColorKeys 1 0x1 v1");
    expected.push_back("1 UInt8 m_NumAlphaKeys 1 0x4001 v1");
    EXPECT_EQ(expected, TypeTreeLines(tree));
}
} // namespace
