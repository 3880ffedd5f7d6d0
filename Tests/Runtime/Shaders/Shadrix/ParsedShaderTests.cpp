// The parsed form's records: attribute flags, the error list's order and
// duplicate rule, channel bindings, parameter placement around constant
// buffers and the independence of pushed scopes.
#include <gtest/gtest.h>

#include "Runtime/Core/StringFormat.h"
#include "Runtime/Shaders/Shadrix/ParsedShader.h"
#include "Runtime/Shaders/Shadrix/ShaderErrors.h"
#include "Runtime/Shaders/Shadrix/ShaderTagRegistry.h"
#include "Runtime/Support/FastPropertyName.h"

using namespace Shadrix;

// Four of the five attributes are known and yield three flags, because "SRGB" and "Gamma" share
// one. The unknown "Header(Foo)" stays in the attribute list with its text as written.
TEST(ParserProperty, KnownAttributesBecomeFlagsWhateverTheCase)
{
    ParserPropertyList list;
    AddFloatProperty(list, "_A", "A", {"hdr", "SRGB", "Header(Foo)", "noscaleoffset", "Gamma"}, 0.5f);
    ASSERT_EQ(1u, list.size());
    EXPECT_EQ(kPropertyHDR | kPropertyGamma | kPropertyNoScaleOffset, list[0].flags);
    EXPECT_EQ(AttributeList{"Header(Foo)"}, list[0].attributes);
    EXPECT_EQ(kParserPropertyFloat, list[0].type);
    EXPECT_EQ(0.5f, list[0].defaultValue[0]);
    EXPECT_EQ(5, list[0].textureDimension);

    // A repeated name is neither merged nor rejected: the second "_A" is appended at index 1. A
    // range stores its default, minimum and maximum in defaultValue[0] to [2], here 0.25, -1 and
    // 2.
    AddRangeProperty(list, "_A", "again", {}, 0.25f, -1.0f, 2.0f);
    AddTextureProperty(list, "_Tex", "T", {"PerRendererData"}, "white", 4);
    ASSERT_EQ(3u, list.size());
    EXPECT_EQ(kParserPropertyRange, list[1].type);
    EXPECT_EQ(-1.0f, list[1].defaultValue[1]);
    EXPECT_EQ(2.0f, list[1].defaultValue[2]);
    EXPECT_EQ("white", list[2].defaultTextureName);
    EXPECT_EQ(4, list[2].textureDimension);
    EXPECT_EQ(kPropertyPerRendererData, list[2].flags);
}

// Two entries are duplicates when message, line and severity all match. The third call repeats the
// second and is dropped, while the warning with the same text and line stays, so five calls leave
// four entries.
TEST(ShaderErrors, ErrorsComeFirstThenLinesAndDuplicatesCollapse)
{
    ShaderErrors errors;
    errors.AddError("same", 3, true);
    errors.AddError("same", 3, false);
    errors.AddError("same", 3, false);
    errors.AddError("later", 9, false);
    // The fourth argument marks a program error, the kind that survives ClearNonProgramErrors
    // below.
    errors.AddError("earlier", 1, false, true);
    ASSERT_EQ(4u, errors.GetCount());
    std::vector<std::pair<std::string, bool>> order;
    for (const ShaderError& error : errors.GetErrors())
        order.emplace_back(error.message, error.warning);
    // Errors sort by line (1, 3, 9). The warning comes last although its line, 3, is before 9.
    const std::vector<std::pair<std::string, bool>> expected = {
        {"earlier", false}, {"same", false}, {"later", false}, {"same", true}};
    EXPECT_EQ(expected, order);
    EXPECT_TRUE(errors.HasErrors());

    errors.ClearNonProgramErrors();
    ASSERT_EQ(1u, errors.GetCount());
    EXPECT_EQ("earlier", errors.GetErrors().begin()->message);

    ShaderErrors warningsOnly;
    warningsOnly.AddError("careful", 2, true);
    // A list that holds just warnings does not count as having errors.
    EXPECT_FALSE(warningsOnly.HasErrors());
}

TEST(ChannelAssigns, ValidPairsBindAndInvalidOnesReport)
{
    struct Case
    {
        int source;
        int target;
        bool valid;
    };
    // Source, target and whether the checked bind accepts the pair. Target -1 is valid and binds
    // no target.
    const Case cases[] = {{3, 11, true}, {0, 2, false}, {0, 0, true},  {1, 2, true},  {2, 1, true},
                          {1, 1, false}, {7, 3, true},  {2, 3, false}, {5, 20, true}, {4, -1, true}};
    for (const Case& c : cases)
    {
        // Fresh objects for each case, so a mask can be compared with a single bit.
        ShaderErrors errors;
        ChannelAssigns assigns;
        assigns.Bind(c.source, c.target, true, errors);
        EXPECT_EQ(c.valid, !errors.HasErrors()) << c.source << " to " << c.target;
        if (c.valid)
        {
            // The source bit is set even for target -1; the target mask and slot are checked for
            // real targets.
            EXPECT_EQ(1u << c.source, assigns.sourceMask);
            if (c.target != -1)
            {
                EXPECT_EQ(c.source, assigns.targets[c.target]);
                EXPECT_EQ(1u << c.target, assigns.targetMask);
            }
        }
        else
        {
            EXPECT_EQ(0u, assigns.targetMask | assigns.sourceMask);
            EXPECT_EQ(FormatString("Invalid channel binding (%d to %d)", c.source, c.target),
                      errors.GetErrors().begin()->message);
            EXPECT_EQ(0, errors.GetErrors().begin()->line);
        }
    }

    ShaderErrors errors;
    ChannelAssigns unchecked;
    // With the check off, the pair (0, 2) that was refused above is bound and nothing is reported.
    unchecked.Bind(0, 2, false, errors);
    EXPECT_EQ(0, unchecked.targets[2]);
    EXPECT_TRUE(errors.IsEmpty());

    ChannelAssigns merged;
    merged.Bind(1, 2, false, errors);
    ChannelAssigns block;
    block.Bind(3, 2, false, errors);
    block.Bind(0, 0, false, errors);
    // Where both bind a target, the merged-in block wins: target 2 moves from source 1 to 3. The
    // masks are united, so targets 0 and 2 give 0x5 and sources 0, 1 and 3 give 0xB; source 1
    // keeps its bit though no target uses it now.
    merged.MergeFrom(block);
    EXPECT_EQ(3, merged.targets[2]);
    EXPECT_EQ(0, merged.targets[0]);
    EXPECT_EQ(0x5u, merged.targetMask);
    EXPECT_EQ(0xBu, merged.sourceMask);
}

// The order of calls decides where a parameter goes. Before the first AddConstantBuffer it lands
// in the program's own lists, afterwards in the block just added.
TEST(ParserSubProgram, ParametersAfterAConstantBufferGoIntoIt)
{
    ParserSubProgram program;
    program.AddValueParam(kParserValueFloat, 0, 4, "_Before");
    program.AddConstantBuffer("Block", 32);
    program.AddValueParam(kParserValueHalf, 16, 1, "_After");
    program.AddMatrixParam(kParserValueFloat, 0, 4, "_M");
    ASSERT_EQ(1u, program.valueParams.size());
    EXPECT_EQ("_Before", program.valueParams[0].name);
    ASSERT_EQ(1u, program.constantBuffers.size());
    ASSERT_EQ(1u, program.constantBuffers[0].valueParams.size());
    EXPECT_EQ("_After", program.constantBuffers[0].valueParams[0].name);
    EXPECT_EQ(1u, program.constantBuffers[0].matrixParams.size());
    EXPECT_TRUE(program.matrixParams.empty());

    // One keyword is checked through a fixed constant and the other through the registry, which
    // hands out an index by name.
    program.SetKeywords({"SHADOWS_DEPTH", "MY_SHADER_KEYWORD"});
    EXPECT_TRUE(program.keywords.IsEnabled(kKeywordShadowsDepth));
    EXPECT_TRUE(program.keywords.IsEnabled(ShaderKeywordRegistry::GetOrCreate("MY_SHADER_KEYWORD")));
    // SetKeywords replaces the set and does not add to it, so an empty list clears both keywords.
    program.SetKeywords({});
    EXPECT_EQ(ShaderKeywordSet(), program.keywords);
}

TEST(ParserStateStack, InitialStateAndIndependentCopies)
{
    // The stack is static and outlives a test, so it is cleared before use and again at the end.
    ParserStateStack::Clear();
    ParserState initial;
    initial.values = MakeInitialStateValues();
    ParserStateStack::Push(initial);
    const ParserStateValues& values = ParserStateStack::Top().values;
    EXPECT_EQ(4.0f, values.depthTest.value);
    EXPECT_EQ(2.0f, values.cullMode.value);
    EXPECT_EQ(15.0f, values.colorMask.value);
    EXPECT_EQ(8.0f, values.stencilOps[kStencilFaceBack][kStencilFieldComp].value);
    EXPECT_EQ(255.0f, values.stencilWriteMask.value);
    // Fog colour and density come from named properties by default. The colour is bound as one
    // vector, so its components carry no names of their own (-1).
    EXPECT_EQ(GetPropertyNameIndex("moxel_FogDensity"), values.fogDensity.nameID);
    EXPECT_EQ(GetPropertyNameIndex("moxel_FogColor"), values.fogColor.vectorNameID);
    EXPECT_EQ(-1, values.fogColor.components[0].nameID);
    EXPECT_EQ(-1, values.fogMode);
    EXPECT_EQ(1.0f, values.materialDiffuse.components[3].value);

    const int key = ShaderTagRegistry::GetID("RenderType");
    ParserStateStack::Top().tags[key] = ShaderTagRegistry::GetID("Opaque");
    // The copy starts with the one tag of the scope below and gains a second tag and a level of
    // detail. After the pop the lower scope still has one tag and 0, so the tag map is copied, not
    // shared.
    ParserStateStack::PushCopy();
    ParserStateStack::Top().tags[ShaderTagRegistry::GetID("PassOnly")] = 1;
    ParserStateStack::Top().lod = 300;
    EXPECT_EQ(2u, ParserStateStack::Top().tags.size());
    ParserStateStack::Pop();
    EXPECT_EQ(1u, ParserStateStack::Top().tags.size());
    EXPECT_EQ(0, ParserStateStack::Top().lod);
    ParserStateStack::Clear();
    EXPECT_EQ(0u, ParserStateStack::GetDepth());
}
