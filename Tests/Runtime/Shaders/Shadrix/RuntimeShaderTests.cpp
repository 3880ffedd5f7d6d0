// The subshader choice per rendering path, queue tags and texts, fallback
// and dependency links and the passes shared with fallback copies.
#include <gtest/gtest.h>

#include <memory>

#include "Runtime/GfxDevice/ShaderProperties/PropertySheet.h"
#include "Runtime/Shaders/Shadrix/RuntimeShader.h"
#include "Runtime/Shaders/Shadrix/ShaderTagRegistry.h"
#include "Runtime/Support/FastPropertyName.h"
#include "Tests/Runtime/Shaders/Shadrix/ShaderModelTestSupport.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// Bit n of a path mask stands for rendering path n, the same index that pathSubShader uses.
constexpr uint32_t kVertexLit = 1u << 0;
constexpr uint32_t kForward = 1u << 2;
constexpr uint32_t kDeferredLighting = 1u << 3;

// Names and values both go through the tag registry, so a tag map holds pairs of ids and no text.
void SetTag(Shadrix::TagMap& tags, const char* name, const char* value)
{
    tags[ShaderTagRegistry::GetID(name)] = ShaderTagRegistry::GetID(value);
}
}  // namespace

TEST(RuntimeShaderChoice, APathServedLaterThanAnEarlierPathIsNotOffered)
{
    TestBuildServices services;
    Shadrix::RuntimeShader shader;
    shader.subShaders.push_back(NewSubShader(1, kForward));
    shader.subShaders.push_back(NewSubShader(1, kVertexLit | kDeferredLighting));
    shader.PostLoad();
    // Paths 0 and 3 are both served by subshader 1, but only path 0 gets it. By the time path 3 is
    // considered, path 2 has already been matched to the earlier subshader 0, so path 3 stays at
    // -1.
    EXPECT_EQ(1, shader.pathSubShader[0]);
    EXPECT_EQ(-1, shader.pathSubShader[1]);
    EXPECT_EQ(0, shader.pathSubShader[2]);
    EXPECT_EQ(-1, shader.pathSubShader[3]);
    EXPECT_EQ(-1, shader.pathSubShader[4]);
    EXPECT_EQ(0, shader.activeSubShader);
    // One info update per subshader.
    EXPECT_EQ(2, services.infoUpdates);
}

TEST(RuntimeShaderChoice, SubShadersAboveTheLODLimitAreSkipped)
{
    TestBuildServices services;
    Shadrix::RuntimeShader shader;
    // The limit of 200 shuts out the two subshaders at 300. The third, at 100, passes the limit
    // but has no passes, so no path finds a subshader.
    shader.maximumLOD = 200;
    shader.subShaders.push_back(NewSubShader(1, kForward, 300));
    shader.subShaders.push_back(NewSubShader(1, kVertexLit, 300));
    // A subshader without passes is never chosen.
    shader.subShaders.push_back(NewSubShader(0, kForward, 100));
    shader.PostLoad();
    for (int path = 0; path < Shadrix::kRenderPathCount; ++path)
        EXPECT_EQ(-1, shader.pathSubShader[path]) << path;
    // The active index still falls back to 0 when no path is served, so it can't be used to tell
    // whether a subshader was found.
    EXPECT_EQ(0, shader.activeSubShader);
    // A negative limit on the shader leaves the decision to the global one. A subshader whose LOD
    // equals the limit is allowed: 300 against 300.
    shader.maximumLOD = -1;
    Shadrix::SetGlobalMaximumLOD(300);
    shader.PostLoad();
    EXPECT_EQ(0, shader.pathSubShader[2]);
    // The limit is global state, so it is raised to the largest int, which shuts out no LOD in
    // later tests.
    Shadrix::SetGlobalMaximumLOD(2147483647);
}

TEST(RuntimeShaderQueue, QueueTextsNameAQueuePlusAnOffset)
{
    struct Case
    {
        const char* text;
        bool parsed;
        int queue;
    };
    // Names match whatever their case and the number after them is added to the queue's base:
    // Background is 1000, so "Background-1" gives 999. Text after the number is ignored, as in
    // "Geometry+1x", and a space may stand before it. A letter directly after the name makes the
    // whole text fail.
    const Case cases[] = {{"Overlay", true, 4000},
                          {"overlay+10", true, 4010},
                          {"Background-1", true, 999},
                          {"Geometry+1", true, 2001},
                          {"Transparent-100", true, 2900},
                          {"Geometry+1x", true, 2001},
                          {"AlphaTest", true, 2450},
                          {"Geometry 5", true, 2005},
                          {"Geometryx", false, 0},
                          {"Foo", false, 0},
                          {"", false, 0}};
    for (const Case& c : cases)
    {
        int queue = 0;
        EXPECT_EQ(c.parsed, Shadrix::ParseRenderQueue(c.text, queue)) << c.text;
        // The output is compared only on success; what a failed parse leaves in it is not part of
        // the rule tested.
        if (c.parsed)
        {
            EXPECT_EQ(c.queue, queue) << c.text;
        }
    }
}

TEST(RuntimeShaderQueue, TheActiveSubShadersTagsSetQueueProjectorAndBatching)
{
    TestBuildServices services;
    Shadrix::RuntimeShader shader;
    shader.subShaders.push_back(NewSubShader(1, kForward));
    Shadrix::TagMap& tags = shader.subShaders[0]->tags;
    SetTag(tags, "Queue", "overlay+10");
    SetTag(tags, "IgnoreProjector", "True");
    SetTag(tags, "DisableBatching", "LodFading");
    shader.PostLoad();
    EXPECT_EQ(4010, shader.renderQueue);
    EXPECT_TRUE(shader.ignoreProjector);
    // DisableBatching is a number, not a flag: LodFading maps to 2.
    EXPECT_EQ(2, shader.disableBatching);
    EXPECT_EQ(4010, shader.GetRenderQueue(0));
    // A queue stored on the subshader takes precedence over the shader's own 4010.
    shader.subShaders[0]->renderQueue = 3000;
    EXPECT_EQ(3000, shader.GetRenderQueue(0));

    SetTag(tags, "Queue", "Foo");
    // Capture begins after the first PostLoad, so the count covers only the load with the unknown
    // queue.
    LogCapture log;
    shader.PostLoad();
    EXPECT_EQ(1u, log.Count("Undefined Queue: 'Foo'"));
    // An unknown name falls back to 2000, the Geometry queue, while the tag itself keeps the text
    // as written.
    EXPECT_EQ(2000, shader.renderQueue);
    EXPECT_EQ(ShaderTagRegistry::GetID("Foo"), shader.GetTag(ShaderTagRegistry::kQueue, true));
    // A tag that isn't set reads as -1.
    EXPECT_EQ(-1, shader.GetTag(ShaderTagRegistry::kShadowSupport, false));
}

TEST(RuntimeShaderLinks, MissingFallbacksAndDependenciesAreReportedOnTheConsole)
{
    TestBuildServices services;
    Shadrix::RuntimeShader withoutRuntime;
    // A name that is in the table with a null shader is a different failure from a name that isn't
    // there, and each has its own message.
    services.shaders["Empty"] = nullptr;
    struct Case
    {
        const char* fallback;
        const char* message;
    };
    const Case cases[] = {{"Missing", "Shader 'Mine': fallback shader 'Missing' not found\n"},
                          {"Empty", "Shader 'Mine': failed to set fallback shader 'Empty'\n"}};
    for (const Case& c : cases)
    {
        Shadrix::RuntimeShader shader;
        shader.name = "Mine";
        shader.fallbackName = c.fallback;
        std::vector<std::string> dependencies;
        LogCapture log;
        shader.LinkFallback(dependencies, false);
        EXPECT_EQ(c.message, log.Text());
        // A failed link leaves the subshader list as it was, here empty.
        EXPECT_TRUE(shader.subShaders.empty());
    }
    Shadrix::RuntimeShader shader;
    shader.name = "Mine";
    // The first text is the role the dependency plays and the second the shader to look up; the
    // message quotes both.
    shader.dependencies.push_back({"BillboardShader", "Hidden/Nowhere"});
    std::vector<std::string> dependencies;
    LogCapture log;
    shader.LinkDependencies(dependencies, false);
    EXPECT_EQ("Shader 'Mine': dependency 'BillboardShader' shader 'Hidden/Nowhere' not found\n", log.Text());
}

TEST(RuntimeShaderLinks, AFallbackCopyKeepsItsPassesAlive)
{
    TestBuildServices services;
    auto fallback = std::make_unique<Shadrix::RuntimeShader>();
    Shadrix::SubShader* shared = NewSubShader(2, kForward, 150);
    // The count is set lower than the two passes held, to show that the copy counts the passes
    // themselves: it ends up with 2.
    shared->passCount = 1;
    SetTag(shared->tags, "RenderType", "Opaque");
    fallback->subShaders.push_back(shared);
    // The table only borrows the pointer; the unique_ptr owns the shader until it is reset below.
    services.shaders["Fallback"] = fallback.get();
    Shadrix::Pass* pass = shared->passes[0];

    Shadrix::RuntimeShader shader;
    shader.subShaders.push_back(NewSubShader(1, kVertexLit));
    shader.fallbackName = "Fallback";
    std::vector<std::string> dependencies;
    shader.LinkFallback(dependencies, false);
    // Fallback subshaders are appended after the shader's own, so the copy sits at index 1.
    ASSERT_EQ(2u, shader.subShaders.size());
    const Shadrix::SubShader& copy = *shader.subShaders[1];
    EXPECT_EQ(pass, copy.passes[0]);
    EXPECT_EQ(2, copy.passCount);
    EXPECT_EQ(150, copy.lod);
    // The path mask is not carried over, unlike the LOD and the tags.
    EXPECT_EQ(0u, copy.pathMask);
    EXPECT_EQ(shared->tags, copy.tags);
    // Passes are shared, not cloned: one reference belongs to the fallback and one to the copy.
    EXPECT_EQ(2, pass->refCount);
    EXPECT_EQ(std::vector<std::string>{"Fallback"}, dependencies);

    // Deleting the fallback gives up its reference only. The pass lives on through the copy, so
    // reading its kind afterwards is valid.
    fallback.reset();
    EXPECT_EQ(1, pass->refCount);
    EXPECT_EQ(Shadrix::kPassNormal, copy.passes[0]->kind);
}

TEST(RuntimeShaderLinks, UnsupportedSubShadersGoAndStatePropertiesAreCollected)
{
    TestBuildServices services;
    Shadrix::RuntimeShader shader;
    shader.defaults = LabelNewObject<Shadrix::PropertySheet>(kMemShaderId);
    const int zTest = GetPropertyNameIndex("_ZTestMode");
    const int cull = GetPropertyNameIndex("_CullMode");
    for (int i = 0; i < 3; ++i)
        shader.subShaders.push_back(NewSubShader(1));
    // The depth-test property is used by the first and third subshaders but must be collected
    // once. The list keeps the order of first use, so it comes before the cull property.
    shader.subShaders[0]->passes[0]->state.depth[Shadrix::kDepthTest].nameID = zTest;
    shader.subShaders[2]->passes[0]->state.raster[Shadrix::kRasterCull].nameID = cull;
    shader.subShaders[2]->passes[0]->state.depth[Shadrix::kDepthTest].nameID = zTest;
    // Kept for its address alone: linking removes this subshader, so the pointer may only be
    // compared afterwards.
    Shadrix::SubShader* refused = shader.subShaders[1];
    services.unsupported.push_back(refused);
    std::vector<std::string> dependencies;
    shader.LinkDependencies(dependencies, false);
    ASSERT_EQ(2u, shader.subShaders.size());
    // The former third subshader has moved up into the refused one's place.
    EXPECT_NE(refused, shader.subShaders[1]);
    ASSERT_EQ(2u, shader.stateProperties.size());
    EXPECT_EQ(zTest, shader.stateProperties[0]);
    EXPECT_EQ(cull, shader.stateProperties[1]);
    // Fixed-function passes bind the vertex position.
    EXPECT_EQ(static_cast<uint8_t>(kShaderChannelVertex), shader.subShaders[0]->passes[0]->channels.slots[0]);
}
