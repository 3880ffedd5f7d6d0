// Shader variant collections: the stored form (keywords as sorted text, a
// repeated shader keeping its first list) and the warm-up, which draws each
// listed variant's pass once with a degenerate triangle.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GraphicsSettings/GraphicsSettings.h"
#include "Runtime/Shaders/ShaderVariantCollection.h"
#include "Runtime/Shaders/Shadrix/Pass.h"
#include "Runtime/Shaders/Shadrix/RuntimeShader.h"
#include "Tests/Runtime/Objects/ObjectTransferRunner.h"
#include "Tests/Runtime/Shaders/MaterialTestSupport.h"

namespace
{
// Records what the warm-up asks of the dynamic buffer: the acquired chunk as text, the committed
// counts, and the keywords in force at each draw. It draws nothing, and `refuse` makes it turn
// down each chunk.
class CountingVBO : public DynamicVBO
{
public:
    bool AcquireChunk(uint32_t stride, uint32_t maxVertices, uint32_t maxIndices, GfxPrimitiveType topology,
                      void** outVertices, void** outIndices) override
    {
        // Counted before the refusal, so a refused attempt shows up as 1 and one never made as 0.
        ++acquires;
        if (refuse)
            return false;
        // One string holds all four arguments, so a single comparison checks the whole request.
        acquired = std::string("stride ") + std::to_string(stride) + " vertices " + std::to_string(maxVertices) +
                   " indices " + std::to_string(maxIndices) + " topology " + std::to_string(topology);
        // Filled with a non-zero byte, so zeros found later must have been written by the warm-up.
        memory.assign(stride * maxVertices, 0xCD);
        *outVertices = memory.data();
        *outIndices = nullptr;
        return true;
    }
    void CommitChunk(uint32_t vertexCount, uint32_t indexCount) override
    {
        committedVertices = vertexCount;
        committedIndices = indexCount;
    }
    void DrawCommittedChunk(const VertexChannelMap&, VertexDeclaration*) override;

    bool refuse = false;
    int acquires = 0;
    std::string acquired;
    std::vector<uint8_t> memory;
    uint32_t committedVertices = 0;
    uint32_t committedIndices = 0;
    // The keywords of the pass context at each draw.
    std::vector<ShaderKeywordSet> drawnKeywords;
};

void CountingVBO::DrawCommittedChunk(const VertexChannelMap&, VertexDeclaration*)
{
    // The keywords are copied at draw time, because the warm-up puts the context's former keywords
    // back before it returns.
    drawnKeywords.push_back(GetDefaultPassContext().keywords);
}

// Notes the start and end of each frame in the call list, lets a test declare the device state
// invalid, and keeps hold of the buffer it creates.
class WarmUpDevice : public ShaderTestDevice
{
public:
    DynamicVBO* CreateDynamicVBO() override
    {
        vbo = new CountingVBO;
        return vbo;
    }
    bool IsValidState() override { return valid; }
    void BeginFrame() override
    {
        calls.push_back("begin frame");
        ShaderTestDevice::BeginFrame();
    }
    void EndFrame() override
    {
        calls.push_back("end frame");
        ShaderTestDevice::EndFrame();
    }

    // Null until CreateDynamicVBO() has run, which the fixture brings about in SetUp.
    CountingVBO* vbo = nullptr;
    bool valid = true;
};

class ShaderVariantCollectionTest : public MaterialTest
{
protected:
    void SetUp() override
    {
        MaterialTest::SetUp();
        m_Device = new WarmUpDevice;
        SetGfxDevice(m_Device);
        // Makes the device create its buffer now, so tests can use Warm().vbo, for instance to set
        // `refuse`, before any warm-up has run.
        m_Device->GetDynamicVBO();
    }

    WarmUpDevice& Warm() { return *m_Device; }

    ShaderVariantCollection* NewCollection()
    {
        ShaderVariantCollection* collection = ProduceObject<ShaderVariantCollection>();
        Keep(*collection);
        return collection;
    }
    // Adds a variant straight to the collection's map, keyed by the shader's instance ID. The
    // first call for a shader creates its entry and later calls append to it, so the variants stay
    // in the order listed.
    static void List(ShaderVariantCollection& collection, const Shader& shader, const char* keywords, int passType)
    {
        PPtr<Shader> reference;
        reference.SetInstanceID(shader.GetInstanceID());
        collection.m_Shaders[reference].variants.push_back(
            {ShaderKeywordSet::FromString(keywords), static_cast<int32_t>(passType)});
    }

private:
    WarmUpDevice* m_Device = nullptr;
};

// Pass 0 has no light mode tag and is the one found for kLightModeAlways. Pass 1 is found for
// kLightModeShadowCaster. Other light modes have no pass here.
constexpr char kTwoPassShader[] = "SubShader { Pass { } Pass { Tags { \"LightMode\" = \"ShadowCaster\" } } }";

TEST_F(ShaderVariantCollectionTest, WarmUpDrawsEachVariantOnceInsideItsOwnFrame)
{
    Shader* shader = NewNamedShader("Warm/TwoPass", kTwoPassShader);
    ShaderVariantCollection* collection = NewCollection();
    List(*collection, *shader, "FOG_EXP2", Shadrix::kLightModeAlways);
    List(*collection, *shader, "DIRECTIONAL", Shadrix::kLightModeShadowCaster);
    // Light modes without a pass here, and outside the known range.
    List(*collection, *shader, "", Shadrix::kLightModeForwardAdd);
    List(*collection, *shader, "", 12);
    List(*collection, *shader, "", -1);
    // A value that none of the listed variants uses, to show afterwards that the warm-up restores
    // the context's keywords.
    GetDefaultPassContext().keywords = ShaderKeywordSet::FromString("SPOT");

    collection->WarmUp();
    CountingVBO& vbo = *Warm().vbo;
    EXPECT_EQ("stride 60 vertices 3 indices 0 topology 1", vbo.acquired);
    EXPECT_EQ(3u, vbo.committedVertices);
    EXPECT_EQ(0u, vbo.committedIndices);
    // 3 vertices of 60 bytes make 180 bytes, all zero. The three corners coincide, so the triangle
    // covers no pixel.
    EXPECT_EQ(std::vector<uint8_t>(180, 0), vbo.memory);
    // Five variants are listed but only two have a pass. The other three are skipped without a
    // draw and without ending the warm-up.
    ASSERT_EQ(2u, vbo.drawnKeywords.size());
    EXPECT_EQ("FOG_EXP2", ShaderKeywordSet::ToString(vbo.drawnKeywords[0]));
    EXPECT_EQ("DIRECTIONAL", ShaderKeywordSet::ToString(vbo.drawnKeywords[1]));
    EXPECT_EQ("SPOT", ShaderKeywordSet::ToString(GetDefaultPassContext().keywords));
    // With the begin first and the end last, everything else the device recorded happened inside
    // the warm-up's own frame.
    EXPECT_EQ("begin frame", Warm().calls.front());
    EXPECT_EQ("end frame", Warm().calls.back());
    EXPECT_FALSE(Warm().IsInsideFrame());
    EXPECT_TRUE(collection->IsWarmedUp());

    // The collection is already warmed up, so a second call neither acquires a chunk nor draws.
    collection->WarmUp();
    EXPECT_EQ(2u, vbo.drawnKeywords.size());
    EXPECT_EQ(1, vbo.acquires);
    // The pass context is shared by all tests of the program, so the marker keyword is taken out
    // again.
    GetDefaultPassContext().keywords = ShaderKeywordSet();
}

TEST_F(ShaderVariantCollectionTest, InsideAFrameTheWarmUpLeavesTheFrameAlone)
{
    Shader* shader = NewNamedShader("Warm/Inside", kTwoPassShader);
    ShaderVariantCollection* collection = NewCollection();
    List(*collection, *shader, "", Shadrix::kLightModeAlways);
    Warm().BeginFrame();
    // Drops the entry of the test's own BeginFrame(), so a frame call found below can only come
    // from the warm-up.
    Warm().calls.clear();
    collection->WarmUp();
    EXPECT_EQ(1u, Warm().vbo->drawnKeywords.size());
    for (const std::string& call : Warm().calls)
        EXPECT_TRUE(call != "begin frame" && call != "end frame") << call;
    EXPECT_TRUE(Warm().IsInsideFrame());
    Warm().EndFrame();
}

TEST_F(ShaderVariantCollectionTest, AnInvalidDeviceOrARefusedChunkEndsTheWarmUpQuietly)
{
    Shader* shader = NewNamedShader("Warm/Refused", kTwoPassShader);
    // Each round has one cause of failure: first an invalid device with a willing buffer, then a
    // valid device whose buffer refuses.
    for (const bool invalid : {true, false})
    {
        SCOPED_TRACE(invalid ? "invalid device" : "refused chunk");
        Warm().valid = !invalid;
        Warm().vbo->refuse = !invalid;
        Warm().calls.clear();
        // A new collection for each round, since one that is warmed up already would do nothing.
        ShaderVariantCollection* collection = NewCollection();
        List(*collection, *shader, "", Shadrix::kLightModeAlways);
        collection->WarmUp();
        // A warm-up that drew nothing still counts as done, so it is not tried again.
        EXPECT_TRUE(collection->IsWarmedUp());
        EXPECT_TRUE(Warm().vbo->drawnKeywords.empty());
        // An invalid device ends the warm-up before a chunk is requested. With a valid device one
        // request is made and refused.
        EXPECT_EQ(invalid ? 0 : 1, Warm().vbo->acquires);
        // Exactly a begin and an end: the frame that was opened is closed on both failure paths.
        ASSERT_EQ(2u, Warm().calls.size());
        EXPECT_EQ("end frame", Warm().calls.back());
        EXPECT_FALSE(Warm().IsInsideFrame());
        // The buffer is shared by the rounds, so its count starts again from 0.
        Warm().vbo->acquires = 0;
    }
}

TEST_F(ShaderVariantCollectionTest, ThePassComesFromTheFirstSubShaderWithinTheLODLimit)
{
    // The shadow caster is pass 0, 1 and 0 of the three subshaders, and only the middle one has an
    // untagged pass, so the indices show which subshader was chosen.
    Shader* shader =
        NewNamedShader("Warm/LOD", "SubShader { LOD 400 Pass { Tags { \"LightMode\" = \"ShadowCaster\" } } }"
                                   " SubShader { LOD 200 Pass { } Pass { Tags { \"LightMode\" = \"ShadowCaster\" } } }"
                                   " SubShader { LOD 100 Pass { Tags { \"LightMode\" = \"ShadowCaster\" } } }");
    const Shadrix::RuntimeShader* runtime = shader->GetRuntimeShader();
    ASSERT_NE(nullptr, runtime);
    ASSERT_EQ(3u, runtime->subShaders.size());
    // At limit 300 the LOD 400 subshader is passed over and LOD 200 is taken, giving subshader 1,
    // pass 1 for the caster. At 150 only LOD 100 fits, and as it has no untagged pass,
    // kLightModeAlways is not found.
    const struct
    {
        int maximumLOD;
        int passType;
        bool found;
        int subShader;
        int pass;
    } cases[] = {
        {1000, Shadrix::kLightModeShadowCaster, true, 0, 0}, {300, Shadrix::kLightModeShadowCaster, true, 1, 1},
        {300, Shadrix::kLightModeAlways, true, 1, 0},        {150, Shadrix::kLightModeShadowCaster, true, 2, 0},
        {150, Shadrix::kLightModeAlways, false, 0, 0},       {1000, Shadrix::kLightModeMeta, false, 0, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "LOD " << c.maximumLOD << " pass type " << c.passType);
        int subShader = 0;
        int pass = 0;
        ASSERT_EQ(c.found,
                  ShaderVariantCollection::FindWarmUpPass(*runtime, c.passType, c.maximumLOD, subShader, pass));
        // The indices are compared only for a found pass. The zeros in the other rows are
        // placeholders.
        if (c.found)
        {
            EXPECT_EQ(c.subShader, subShader);
            EXPECT_EQ(c.pass, pass);
        }
    }
}

TEST_F(ShaderVariantCollectionTest, GraphicsSettingsWarmUpEachPreloadedCollection)
{
    Shader* shader = NewNamedShader("Warm/Preloaded", kTwoPassShader);
    ShaderVariantCollection* first = NewCollection();
    List(*first, *shader, "", Shadrix::kLightModeAlways);
    ShaderVariantCollection* second = NewCollection();
    List(*second, *shader, "", Shadrix::kLightModeShadowCaster);
    GraphicsSettings* settings = ProduceObject<GraphicsSettings>();
    Keep(*settings);
    // A reference to nothing is passed over.
    settings->m_PreloadedShaders.resize(3);
    // Entries 0 and 2 are filled and 1 stays empty between them, so a warm-up that stopped at the
    // empty one would leave the second collection cold.
    settings->m_PreloadedShaders[0].SetInstanceID(first->GetInstanceID());
    settings->m_PreloadedShaders[2].SetInstanceID(second->GetInstanceID());
    settings->WarmUpPreloadedShaders();
    EXPECT_TRUE(first->IsWarmedUp());
    EXPECT_TRUE(second->IsWarmedUp());
    EXPECT_EQ(2u, Warm().vbo->drawnKeywords.size());
}

// Appends the four bytes of the value in the machine's own byte order.
void AppendInt(std::vector<uint8_t>& bytes, int32_t value)
{
    const auto* raw = reinterpret_cast<const uint8_t*>(&value);
    bytes.insert(bytes.end(), raw, raw + 4);
}

// Writes the length, the characters, then zeros up to a multiple of 4. "Preloaded" takes 4 + 9 =
// 13 bytes and is padded to 16, while an empty text is just its length. The padding counts from
// the start of the buffer, so whatever precedes the text must be aligned already.
void AppendText(std::vector<uint8_t>& bytes, const std::string& text)
{
    AppendInt(bytes, static_cast<int32_t>(text.size()));
    bytes.insert(bytes.end(), text.begin(), text.end());
    while (bytes.size() % 4 != 0)
        bytes.push_back(0);
}

// A stored map entry: a reference of 12 bytes (a 4-byte zero and the 8-byte path ID), the number
// of variants, then keywords and pass type for each variant.
void AppendShader(std::vector<uint8_t>& bytes, int64_t pathID, const std::vector<std::pair<std::string, int>>& variants)
{
    AppendInt(bytes, 0);
    const auto* raw = reinterpret_cast<const uint8_t*>(&pathID);
    bytes.insert(bytes.end(), raw, raw + 8);
    AppendInt(bytes, static_cast<int32_t>(variants.size()));
    for (const auto& [keywords, passType] : variants)
    {
        AppendText(bytes, keywords);
        AppendInt(bytes, passType);
    }
}

TEST_F(ShaderVariantCollectionTest, StoredFormKeepsTheFirstListOfAShaderAndWritesKeywordsSorted)
{
    std::vector<uint8_t> stored;
    AppendText(stored, "Preloaded");
    // The stored count is 2, though both entries name the same shader, path ID 7. Reading them
    // gives a single map entry.
    AppendInt(stored, 2);
    AppendShader(stored, 7, {{"FOG_EXP2 DIRECTIONAL", Shadrix::kLightModeForwardBase}, {"", 8}});
    // Repeats the shader with a different list. The two variants found after reading are those of
    // the first list, so this one is dropped.
    AppendShader(stored, 7, {{"SPOT", 0}});

    ShaderVariantCollection* collection = NewCollection();
    const StoredReadResult result = ReadStored(*collection, stored);
    EXPECT_FALSE(result.corrupted);
    EXPECT_TRUE(result.atEnd);
    EXPECT_STREQ("Preloaded", collection->GetName());
    ASSERT_EQ(1u, collection->m_Shaders.size());
    const auto& variants = collection->m_Shaders.begin()->second.variants;
    ASSERT_EQ(2u, variants.size());
    EXPECT_EQ(Shadrix::kLightModeForwardBase, variants[0].passType);
    EXPECT_EQ(8, variants[1].passType);

    const std::vector<uint8_t> written = WriteStored(*collection);
    std::vector<uint8_t> expected;
    AppendText(expected, "Preloaded");
    AppendInt(expected, 1);
    // The keywords were read as "FOG_EXP2 DIRECTIONAL" and are written back in sorted order. The
    // variants themselves keep their order.
    AppendShader(expected, 7, {{"DIRECTIONAL FOG_EXP2", Shadrix::kLightModeForwardBase}, {"", 8}});
    // The reference's bytes (20 to 32) are whatever the writer makes of it.
    ASSERT_EQ(expected.size(), written.size());
    // The first 20 bytes are the padded name (16) and the map count (4). The 12 bytes of the
    // reference follow, and the comparison resumes at 32. The size check above keeps both ranges
    // within `written`.
    EXPECT_TRUE(std::equal(expected.begin(), expected.begin() + 20, written.begin()));
    EXPECT_TRUE(std::equal(expected.begin() + 32, expected.end(), written.begin() + 32));
}

TEST_F(ShaderVariantCollectionTest, StoredTypeTreeHoldsKeywordsAsText)
{
    ShaderVariantCollection* collection = NewCollection();
    const std::vector<std::string> tree = DescribeTypeTreeOf(*collection);
    // The lines are joined with line breaks, so each search below can match only within a single
    // line of the tree.
    const std::string joined = [&] {
        std::string all;
        for (const std::string& line : tree)
            all += line + "\n";
        return all;
    }();
    EXPECT_NE(std::string::npos, joined.find("m_Shaders map"));
    EXPECT_NE(std::string::npos, joined.find("first PPtr<Shader>"));
    EXPECT_NE(std::string::npos, joined.find("second ShaderInfo"));
    EXPECT_NE(std::string::npos, joined.find("variants set"));
    EXPECT_NE(std::string::npos, joined.find("data VariantInfo"));
    EXPECT_NE(std::string::npos, joined.find("keywords string"));
    EXPECT_NE(std::string::npos, joined.find("passType int"));
}
}  // namespace
