// The kit's package reader, linker and render engine through the operations
// the engine calls.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

#include "Platform/ProceduralKit/ProceduralKit.h"
#include "Platform/ProceduralKit/ProceduralPackage.h"
#include "Platform/ProceduralKit/ProceduralPvrtcEncoder.h"
#include "Runtime/Images/PVRTCDecompression.h"

using namespace ProceduralKit;

namespace
{
// Inputs are numbered from 10 and outputs from 100, so a UID seen in a result shows which kind it
// came from. The collision test relies on this: the graph has three of both kinds, so the count
// alone would not tell them apart.
constexpr uint32_t kSizeUID = 10;
constexpr uint32_t kTimeUID = 11;
constexpr uint32_t kImageUID = 12;
constexpr uint32_t kColorOutputUID = 100;
constexpr uint32_t kGradientOutputUID = 101;
constexpr uint32_t kImageOutputUID = 102;

// One graph: a constant colour, a gradient scrolled by "$time", and an
// image input shown as is; 4 x 4 pixels.
Package MakePackage()
{
    // Entries are tied together by position: a node names an input by its index in graph.inputs,
    // and an output names its node by its index in graph.nodes. Reordering or inserting entries
    // shifts these references, and also those in the tests that append nodes to this graph.
    Graph graph;
    graph.name = "Rug";
    // Sizes are powers of two: a default of 2 gives 1 << 2 = 4 pixels a side.
    graph.inputs.push_back({kSizeUID, kInputInteger2, "$outputsize", {2, 2, 0, 0}});
    graph.inputs.push_back({kTimeUID, kInputFloat, "$time", {0, 0, 0, 0}});
    graph.inputs.push_back({kImageUID, kInputImage, "pattern", {0, 0, 0, 0}});
    GraphNode constant;
    constant.kind = kNodeConstant;
    const float color[4] = {1.0f, 0.25f, 0.0f, 1.0f};
    std::memcpy(constant.params, color, sizeof(color));
    GraphNode gradient;
    gradient.kind = kNodeGradient;
    gradient.args[0] = 0;
    // Input 1 is "$time". This argument is the phase input, and -1 in its place gives a gradient
    // without one.
    gradient.args[1] = 1;
    gradient.args[2] = 1;
    gradient.params[7] = 1.0f;
    gradient.params[4] = 1.0f;
    gradient.params[8] = 0.25f;
    GraphNode image;
    image.kind = kNodeImageChannel;
    // Input 2 is "pattern". Channel 4, set next, passes the image through whole; the reader
    // refuses 5.
    image.args[0] = 2;
    image.args[1] = 4;
    graph.nodes = {constant, gradient, image};
    graph.outputs = {{kColorOutputUID, 0, "color"}, {kGradientOutputUID, 1, "gradient"}, {kImageOutputUID, 2, "image"}};
    Package package;
    package.graphs.push_back(graph);
    return package;
}

// Describes a shuffled output in bytes: four 16-byte records, one for a destination channel, then
// a flag. A record holds the source UID, the source channel and two float levels. Channel c reads
// channel c of the source, so the order stays as it was.
std::vector<uint8_t> ChannelDescriptor(uint32_t uid, bool invertGreen)
{
    std::vector<uint8_t> bytes(kChannelDescriptorBytes, 0);
    for (int c = 0; c < 4; ++c)
    {
        const int32_t source[2] = {static_cast<int32_t>(uid), c};
        // The levels are what 0 and 1 map to. From 0 to 1 leaves a value unchanged; from 1 to 0
        // flips it, so a green of 0.25 becomes 1 + 0.25 * (0 - 1) = 0.75.
        const float levels[2] = {invertGreen && c == 1 ? 1.0f : 0.0f, invertGreen && c == 1 ? 0.0f : 1.0f};
        std::memcpy(&bytes[c * 16], source, 8);
        std::memcpy(&bytes[c * 16 + 8], levels, 8);
    }
    // The flag sits behind the four records, at 4 * 16 = 64, and is set when the green levels are
    // flipped.
    const int32_t levelsFlag = invertGreen ? 1 : 0;
    std::memcpy(&bytes[64], &levelsFlag, 4);
    return bytes;
}

// The callbacks are plain functions without access to the fixture, so what they see goes into
// globals. SetUp empties these four before a test, or it would count the results of the one
// before.
std::vector<std::pair<uint32_t, uint32_t>> g_Collisions;
std::vector<SubstanceOutputData> g_Outputs;
int g_BudgetReports = 0;
int g_ImageRequests = 0;

// Kind 0 is the one that reports output UIDs. Other kinds are dropped, since the second push
// repeats the input UIDs too and those must not add to the count of three.
void OnCollision(SubstanceLinkerHandle*, int kind, uint32_t oldUID, uint32_t newUID)
{
    if (kind == 0)
        g_Collisions.emplace_back(oldUID, newUID);
}

// Runs during the computation and takes the finished output at once. An ASSERT failing here leaves
// just this callback, so the tests check the size of g_Outputs before they index it.
void OnOutput(SubstanceHandle* handle, uint32_t index, size_t)
{
    SubstanceOutputDesc description;
    ASSERT_EQ(SubstanceGetOutputDescription(handle, index, &description), 0);
    SubstanceOutputData result;
    ASSERT_EQ(SubstanceRetrieveOutput(handle, 2, description.uid, 1, &result), 0);
    // The second call gets the same result variable, so the entry stored below is right only if a
    // refused retrieval leaves it untouched.
    EXPECT_NE(SubstanceRetrieveOutput(handle, 2, description.uid, 1, &result), 0) << "taken once";
    // The pixels belong to the test from here on. They stay readable through the test body and are
    // freed in TearDown.
    g_Outputs.push_back(result);
}

// Counts without raising the budget, which is the case the budget test needs: a report that
// changes nothing is not repeated.
void OnBudget(SubstanceHandle*, size_t) { ++g_BudgetReports; }

// Global because the answer carries a bare pointer into this vector, which has to outlive the
// callback.
std::vector<uint8_t> g_ImagePixels;
uint8_t g_ImageAnswer[kSubstanceImageDescriptorBytes];

// Supplies the image at the moment the engine asks for it. The answer buffer was already handed
// over as the input's value, so filling it here is enough and nothing is returned.
void OnImage(SubstanceHandle*, size_t, uint32_t, void*, const uint8_t* request)
{
    ++g_ImageRequests;
    int32_t width = 0;
    std::memcpy(&width, request + kSubstanceRequestWidthOffset, 4);
    // The request asks for the graph's output size, 1 << 2 = 4.
    EXPECT_EQ(width, 4);
    g_ImagePixels.assign(4 * 4 * 4, 0);
    // Sets blue and alpha and leaves red and green at 0, which gives opaque blue. The PVRTC test
    // looks for this colour.
    for (size_t i = 0; i < g_ImagePixels.size(); i += 4)
        g_ImagePixels[i + 2] = g_ImagePixels[i + 3] = 255;
    const uint8_t* pixels = g_ImagePixels.data();
    // The answer starts with the pixel pointer itself, 8 bytes on a 64-bit target, so the two
    // 16-bit sides follow at 8 and 10.
    std::memcpy(g_ImageAnswer, &pixels, sizeof(pixels));
    const uint16_t side = 4;
    std::memcpy(g_ImageAnswer + 8, &side, 2);
    std::memcpy(g_ImageAnswer + 10, &side, 2);
    g_ImageAnswer[12] = 0;
}

// Holds one linker and one render context for a test. The usual course is to push m_PackageData,
// call Define for the wanted outputs, then LinkAndInit, then Compute, after which the results are
// in g_Outputs.
class ProceduralKitTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_Collisions.clear();
        g_Outputs.clear();
        g_BudgetReports = 0;
        g_ImageRequests = 0;
        ASSERT_EQ(SubstanceCreateLinkerContext(&m_LinkerContext, kSubstanceLinkerVersion, kSubstanceLinkerTarget), 0);
        ASSERT_EQ(SubstanceSetLinkerCallback(m_LinkerContext, 4, &OnCollision), 0);
        ASSERT_EQ(SubstanceCreateLinkerHandle(&m_Linker, m_LinkerContext), 0);
        ASSERT_EQ(SubstanceCreateRenderContext(&m_Context, nullptr, kSubstanceContextVersion, 0), 0);
        // The callbacks have different signatures, so they are cast to one common function type.
        // The compiler can't check them, and the slot named beside each must match the function's
        // parameters.
        SubstanceSetContextCallback(m_Context, kSubstanceCallbackOutputReady, SubstanceCallback(&OnOutput));
        SubstanceSetContextCallback(m_Context, kSubstanceCallbackBudgetExceeded, SubstanceCallback(&OnBudget));
        SubstanceSetContextCallback(m_Context, kSubstanceCallbackTextureInputNeeded, SubstanceCallback(&OnImage));
        m_PackageData = WritePackage(MakePackage());
    }
    // Releases in the reverse order of dependence: the render handle before its context, the
    // linker handle before its context.
    void TearDown() override
    {
        for (SubstanceOutputData& output : g_Outputs)
            std::free(output.pixels);
        // Tests that stop at the linker don't call LinkAndInit and have no handle.
        if (m_Handle != nullptr)
            SubstanceReleaseHandle(m_Handle);
        SubstanceReleaseRenderContext(m_Context);
        SubstanceReleaseLinkerHandle(m_Linker);
        SubstanceReleaseLinkerContext(m_LinkerContext);
    }

    // Adds an output made from the given graph output, selects that source for linking and returns
    // the new UID, which is the one to pass to Compute. Call it before LinkAndInit. It uses EXPECT
    // because ASSERT can't be used in a function that returns a value.
    uint32_t Define(uint32_t source, uint32_t format, bool invertGreen = false)
    {
        uint32_t uid = 0;
        const std::vector<uint8_t> descriptor = ChannelDescriptor(source, invertGreen);
        EXPECT_EQ(SubstanceDefineShuffledOutput(m_Linker, &uid, format, 1, 2, descriptor.data()), 0);
        EXPECT_EQ(substanceLinkerHandleSelectOutputs(m_Linker, Substance_Linker_Select_Select, source), 0);
        return uid;
    }

    // Links what has been pushed and selected, and creates the render handle from the linked data.
    // Outputs and constant inputs have to be set on the linker before this.
    void LinkAndInit()
    {
        const void* data = nullptr;
        size_t size = 0;
        ASSERT_EQ(substanceLinkerHandleLink(m_Linker, &data, &size), 0);
        ASSERT_EQ(substanceHandleInit(&m_Handle, m_Context, data, size, nullptr), 0);
    }

    // Queues one output and renders it. Tests read g_Outputs straight afterwards, so they count on
    // OnOutput having run before the start call returns. Calls append in order: the first computed
    // output is g_Outputs[0].
    void Compute(uint32_t uid)
    {
        ASSERT_EQ(SubstanceQueueOutputs(m_Handle, kSubstanceQueueByUID, &uid, 1, 0), 0);
        ASSERT_EQ(SubstanceStartComputation(m_Handle, 0), 0);
    }

    SubstanceLinkerContext* m_LinkerContext = nullptr;
    SubstanceLinkerHandle* m_Linker = nullptr;
    SubstanceContext* m_Context = nullptr;
    SubstanceHandle* m_Handle = nullptr;
    std::vector<uint8_t> m_PackageData;
};
}  // namespace

TEST(ProceduralPackage, WrittenPackageReadsBackWithEveryField)
{
    const std::vector<uint8_t> bytes = WritePackage(MakePackage());
    Package read;
    ASSERT_TRUE(ReadPackage(bytes.data(), bytes.size(), read));
    ASSERT_EQ(read.graphs.size(), 1u);
    EXPECT_EQ(read.graphs[0].name, "Rug");
    ASSERT_EQ(read.graphs[0].inputs.size(), 3u);
    EXPECT_EQ(read.graphs[0].inputs[0].name, "$outputsize");
    EXPECT_EQ(read.graphs[0].inputs[0].defaults[1], 2.0f);
    EXPECT_EQ(read.graphs[0].nodes[1].params[8], 0.25f);
    EXPECT_EQ(read.graphs[0].outputs[2].uid, kImageOutputUID);
}

TEST(ProceduralPackage, ReaderRefusesDataItCannotTake)
{
    const std::vector<uint8_t> good = WritePackage(MakePackage());
    struct Case
    {
        const char* what;
        size_t offset;
        uint32_t value;
    };
    // Offsets into the block: header, graph name, first input's uid.
    const Case cases[] = {
        {"another magic", 0, 0x12345678u},
        {"another version", 4, 2u},
        {"too many graphs", 8, kMaxGraphs + 1},
        {"a name past the end", 12, 0x00FFFFFFu},
    };
    // The four words at 0, 4, 8 and 12 are the magic, the version, the graph count and the length
    // of the first name. One is overwritten at a time in a fresh copy, so a refusal has a single
    // cause.
    for (const Case& c : cases)
    {
        std::vector<uint8_t> bytes = good;
        std::memcpy(&bytes[c.offset], &c.value, 4);
        Package read;
        EXPECT_FALSE(ReadPackage(bytes.data(), bytes.size(), read)) << c.what;
    }
    // Steps of 7 reach every alignment within a 4-byte word (0, 7, 14 and 21 leave 0, 3, 2 and 1),
    // so cuts fall inside fields as well as between them. The first cut is empty data.
    for (size_t cut = 0; cut < good.size(); cut += 7)
    {
        Package read;
        EXPECT_FALSE(ReadPackage(good.data(), cut, read)) << "truncated at " << cut;
    }
    Package trailing;
    std::vector<uint8_t> longer = good;
    // One spare byte is refused too: the contents must use up the size exactly.
    longer.push_back(0);
    EXPECT_FALSE(ReadPackage(longer.data(), longer.size(), trailing));
}

TEST(ProceduralPackage, ReaderRefusesNodesThatReferToLaterNodesOrWrongInputs)
{
    struct Case
    {
        const char* what;
        uint32_t kind;
        int32_t args[3];
    };
    // The appended node gets index 3, after the three of MakePackage. So the blend's argument 3 is
    // the node itself, input 1 is the float "$time" where an image is needed, and input 9 lies
    // past the three inputs.
    const Case cases[] = {
        {"blend of itself", kNodeBlend, {0, 3, -1}},
        {"image channel of a value input", kNodeImageChannel, {1, 0, -1}},
        {"image channel 5", kNodeImageChannel, {2, 5, -1}},
        {"gradient phase past the inputs", kNodeGradient, {0, 9, 1}},
        {"noise without cells", kNodeNoise, {0, -1, -1}},
        {"unknown kind", 9, {0, 0, 0}},
    };
    for (const Case& c : cases)
    {
        Package package = MakePackage();
        GraphNode node;
        node.kind = c.kind;
        std::copy(c.args, c.args + 3, node.args);
        package.graphs[0].nodes.push_back(node);
        // The writer stores the bad node without complaint; checking is the reader's part. No
        // output uses this node, and the package is refused all the same.
        const std::vector<uint8_t> bytes = WritePackage(package);
        Package read;
        EXPECT_FALSE(ReadPackage(bytes.data(), bytes.size(), read)) << c.what;
    }
}

// Pushing one package twice makes all three output UIDs collide. The later ones get new numbers,
// and the callback is how a caller learns which UID to ask for.
TEST_F(ProceduralKitTest, SecondPushRenumbersEveryCollidingUIDThroughTheCallback)
{
    ASSERT_EQ(substanceLinkerHandlePushAssemblyMemory(m_Linker, m_PackageData.data(), m_PackageData.size()), 0);
    EXPECT_TRUE(g_Collisions.empty());
    ASSERT_EQ(substanceLinkerHandlePushAssemblyMemory(m_Linker, m_PackageData.data(), m_PackageData.size()), 0);
    ASSERT_EQ(g_Collisions.size(), 3u);
    EXPECT_EQ(g_Collisions[0].first, kColorOutputUID);
    EXPECT_NE(g_Collisions[0].second, kColorOutputUID);
    EXPECT_EQ(substanceLinkerHandlePushAssemblyMemory(m_Linker, m_PackageData.data(), 5), kSubstanceInvalidData);
}

TEST_F(ProceduralKitTest, CompressedFormatsOtherThanPvrtcAndUnknownSourcesAreRefused)
{
    ASSERT_EQ(substanceLinkerHandlePushAssemblyMemory(m_Linker, m_PackageData.data(), m_PackageData.size()), 0);
    const std::vector<uint8_t> descriptor = ChannelDescriptor(kColorOutputUID, false);
    uint32_t uid = 0;
    // The source UID is valid here, so the refusal can come from the format alone.
    for (uint32_t format : {kSubstanceFormatDXT1, kSubstanceFormatDXT5, kSubstanceFormatETC1})
        EXPECT_EQ(SubstanceDefineShuffledOutput(m_Linker, &uid, format, 0, 2, descriptor.data()),
                  kSubstanceUnsupportedFormat);
    const std::vector<uint8_t> unknown = ChannelDescriptor(999, false);
    EXPECT_EQ(SubstanceDefineShuffledOutput(m_Linker, &uid, 0, 0, 2, unknown.data()), kSubstanceUnknownUID);
    EXPECT_EQ(substanceLinkerHandleSelectOutputs(m_Linker, Substance_Linker_Select_Select, 999), kSubstanceUnknownUID);
}

TEST_F(ProceduralKitTest, RawOutputCarriesTheGraphColourWithLevelsApplied)
{
    ASSERT_EQ(substanceLinkerHandlePushAssemblyMemory(m_Linker, m_PackageData.data(), m_PackageData.size()), 0);
    const uint32_t plain = Define(kColorOutputUID, kSubstanceFormatRaw);
    const uint32_t inverted = Define(kColorOutputUID, kSubstanceFormatRaw, true);
    LinkAndInit();
    Compute(plain);
    Compute(inverted);
    ASSERT_EQ(g_Outputs.size(), 2u);
    EXPECT_EQ(g_Outputs[0].width, 4);
    EXPECT_EQ(g_Outputs[0].mipCount, 1);
    const uint8_t* first = static_cast<const uint8_t*>(g_Outputs[0].pixels);
    // The constant (1, 0.25, 0, 1) in bytes: 0.25 * 255 = 63.75 rounds to 64. With green flipped,
    // 0.75 * 255 = 191.25 gives 191.
    EXPECT_EQ(first[0], 255);
    EXPECT_EQ(first[1], 64);
    EXPECT_EQ(first[2], 0);
    EXPECT_EQ(first[3], 255);
    EXPECT_EQ(static_cast<const uint8_t*>(g_Outputs[1].pixels)[1], 191) << "green inverted";
}

TEST_F(ProceduralKitTest, ConstantInputLeavesTheDescriptionsAndTimeChangesTheGradient)
{
    ASSERT_EQ(substanceLinkerHandlePushAssemblyMemory(m_Linker, m_PackageData.data(), m_PackageData.size()), 0);
    // 3 stands for 1 << 3, so the gradient comes out 8 pixels wide instead of 4.
    const int32_t size[4] = {3, 3, 0, 0};
    ASSERT_EQ(SubstanceSetConstantInput(m_Linker, kSizeUID, size), 0);
    const uint32_t uid = Define(kGradientOutputUID, kSubstanceFormatRaw);
    LinkAndInit();
    SubstanceInputDesc description;
    ASSERT_EQ(SubstanceGetInputDescription(m_Handle, 0, &description), 0);
    EXPECT_EQ(description.uid, kTimeUID) << "the constant is no input";
    // With the size made constant, two inputs remain: "$time" at index 0 and the image at 1. Index
    // 2 is therefore past the end.
    EXPECT_NE(SubstanceGetInputDescription(m_Handle, 2, &description), 0);
    Compute(uid);
    const float moved[4] = {1.0f, 0, 0, 0};
    ASSERT_EQ(SubstanceSetInputValue(m_Handle, 0, 0, kInputFloat, moved, nullptr), 0);
    EXPECT_NE(SubstanceSetInputValue(m_Handle, 0, 0, kInputInteger, moved, nullptr), 0) << "type must match";
    Compute(uid);
    ASSERT_EQ(g_Outputs.size(), 2u);
    EXPECT_EQ(g_Outputs[0].width, 8);
    EXPECT_NE(std::memcmp(g_Outputs[0].pixels, g_Outputs[1].pixels, 8 * 8 * 4), 0);
}

TEST_F(ProceduralKitTest, ImageInputIsAskedForAndPvrtcOutputDecodesToIt)
{
    ASSERT_EQ(substanceLinkerHandlePushAssemblyMemory(m_Linker, m_PackageData.data(), m_PackageData.size()), 0);
    const uint32_t uid = Define(kImageOutputUID, kSubstanceFormatPVRTC4);
    LinkAndInit();
    // No input was made constant, so the image keeps index 2. g_ImageAnswer is not filled yet;
    // OnImage does that during Compute.
    ASSERT_EQ(SubstanceSetInputValue(m_Handle, 0, 2, kInputImage, g_ImageAnswer, nullptr), 0);
    Compute(uid);
    EXPECT_EQ(g_ImageRequests, 1);
    ASSERT_EQ(g_Outputs.size(), 1u);
    EXPECT_EQ(g_Outputs[0].format[0], kSubstanceFormatPVRTC4);
    // PVRTC at 4 bits stores at least 2 x 2 blocks of 4 x 4 pixels, so the buffer has room for 8 x
    // 8 although the image is 4 x 4.
    std::vector<uint8_t> decoded(8 * 8 * 4);
    DecompressPVRTC(static_cast<const uint8_t*>(g_Outputs[0].pixels), 4, 4, false, 4, decoded.data());
    // The format is lossy, so blue may be off by 8 levels either way. Alpha has to be exact.
    EXPECT_LE(decoded[0], 8);
    EXPECT_GE(decoded[2], 247);
    EXPECT_EQ(decoded[3], 255);
}

TEST_F(ProceduralKitTest, ScratchPastTheBudgetIsReportedWhileTheBudgetChanges)
{
    ASSERT_EQ(substanceLinkerHandlePushAssemblyMemory(m_Linker, m_PackageData.data(), m_PackageData.size()), 0);
    const uint32_t uid = Define(kColorOutputUID, kSubstanceFormatRaw);
    LinkAndInit();
    uint8_t settings[kSubstanceSettingsBytes] = {};
    // One byte is less than any rendering needs, so the report is certain to come.
    const uint64_t budget = 1;
    std::memcpy(settings + kSubstanceSettingsBudgetOffset, &budget, 8);
    ASSERT_EQ(SubstanceSetMemoryBudget(m_Handle, 0, settings, nullptr, 0), 0);
    Compute(uid);
    EXPECT_EQ(g_BudgetReports, 1) << "an unchanged budget ends the reports";
    EXPECT_EQ(g_Outputs.size(), 1u) << "computed all the same";
}

TEST(ProceduralPvrtcEncoder, DecodedPixelsStayCloseToTheImage)
{
    // Ramps up and back down, as PVRTC images wrap at their edges.
    const struct
    {
        const char* what;
        uint8_t a[4];
        uint8_t b[4];
        // 5-bit opaque colours; 4- and 3-bit translucent ones.
        int tolerance;
    } cases[] = {
        {"flat dark red", {115, 10, 15, 255}, {115, 10, 15, 255}, 8},
        {"navy to teal", {10, 15, 70, 255}, {25, 97, 107, 255}, 24},
        {"black to white", {0, 0, 0, 255}, {255, 255, 255, 255}, 40},
        {"translucent", {200, 40, 40, 128}, {40, 200, 40, 64}, 48},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        constexpr int kSide = 16;
        std::vector<uint8_t> image(kSide * kSide * 4);
        // The weight of b climbs from 0 at x = 0 to 8/8 at x = 8 and is back to 1/8 at x = 15,
        // next to x = 0 across the wrap. For black to white, x = 4 gives 255 * 4 / 8 = 127.
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x)
                for (int ch = 0; ch < 4; ++ch)
                    image[(y * kSide + x) * 4 + ch] = static_cast<uint8_t>(
                        c.a[ch] + (c.b[ch] - c.a[ch]) * (kSide / 2 - std::abs(x - kSide / 2)) / (kSide / 2));
        // 4 bits a pixel: 16 * 16 / 2 = 128 bytes.
        std::vector<uint8_t> words(kSide * kSide / 2);
        EncodePVRTC4(image.data(), kSide, kSide, words.data());
        std::vector<uint8_t> decoded(image.size());
        DecompressPVRTC(words.data(), kSide, kSide, false, kSide, decoded.data());
        // The largest error of a single byte counts, alpha included, so one bad pixel fails the
        // case.
        int worst = 0;
        for (size_t i = 0; i < image.size(); ++i)
            worst = std::max(worst, std::abs(static_cast<int>(decoded[i]) - static_cast<int>(image[i])));
        EXPECT_LE(worst, c.tolerance);
    }
}

TEST_F(ProceduralKitTest, ValuesOutsideEveryRangeComputeWithoutOverflow)
{
    Package package = MakePackage();
    Graph& graph = package.graphs[0];
    // Converting a float to an integer type that can't hold it is undefined in C++, so such values
    // must be limited before the conversion. The width exponent and the seed below both test this,
    // one from above and one from below.
    graph.inputs[0].defaults[0] = 4.87e22f;
    graph.inputs.push_back({13, kInputInteger, "$randomseed", {-3.0e30f, 0, 0, 0}});
    GraphNode noise;
    noise.kind = kNodeNoise;
    noise.args[0] = 2;
    // Input 3 is the "$randomseed" added above.
    noise.args[1] = 3;
    GraphNode gradient;
    gradient.kind = kNodeGradient;
    gradient.args[0] = 1;
    gradient.args[1] = -1;
    gradient.args[2] = 1;
    // Comparisons with NaN are false, so a plain min and max may let it through. It needs its own
    // handling to end up as 0.
    gradient.params[0] = std::numeric_limits<float>::quiet_NaN();
    gradient.params[1] = std::numeric_limits<float>::infinity();
    // These become nodes 3 and 4, the indices the two outputs below refer to.
    graph.nodes.push_back(noise);
    graph.nodes.push_back(gradient);
    graph.outputs.push_back({103, 3, "noise"});
    graph.outputs.push_back({104, 4, "gradient"});
    const std::vector<uint8_t> bytes = WritePackage(package);
    ASSERT_EQ(substanceLinkerHandlePushAssemblyMemory(m_Linker, bytes.data(), bytes.size()), 0);
    const uint32_t noiseUID = Define(103, kSubstanceFormatRaw);
    const uint32_t gradientUID = Define(104, kSubstanceFormatRaw);
    LinkAndInit();
    Compute(noiseUID);
    Compute(gradientUID);
    ASSERT_EQ(g_Outputs.size(), 2u);
    EXPECT_EQ(g_Outputs[0].width, 1u << 11) << "the size is held to the largest";
    EXPECT_EQ(static_cast<const uint8_t*>(g_Outputs[1].pixels)[0], 0) << "NaN reads as 0";
}
