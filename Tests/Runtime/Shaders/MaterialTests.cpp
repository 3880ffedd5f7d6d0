// Materials: the live sheet built from the shader and the saved values, the
// colour-space conversion of marked values, the two hashes, the render
// queue, and passes made current with the material's keywords.
#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/ShaderProperties/PropertySheet.h"
#include "Runtime/GfxDevice/ShaderProperties/ShaderKeywords.h"
#include "Runtime/Shaders/Shadrix/RuntimeShader.h"
#include "Runtime/Textures/Texture.h"
#include "Tests/Runtime/Shaders/MaterialTestSupport.h"

namespace
{
// Follows a value through a material: setters write the saved maps, the live sheet or both,
// BuildProperties makes the sheet anew from the shader and the saved maps, and getters undo the
// colour-space conversion. The tests compare saved and live values side by side to show which
// store a call touched. Others watch when hashes turn dirty, and how SetPass brings them up to
// date and puts the pass context's keywords back. The two shader texts below declare no property
// in common, so switching between them shows what is kept.
constexpr float kConversionTolerance = 1e-5f;

// The properties differ on purpose. _Color is converted as a colour, _Glow because of its Gamma
// attribute, while _Offset is a plain vector and is not. _CullMode feeds the pass's Cull state and
// so matters to the hashes, which _Glow does not. The four parts of _Offset differ, so a mixed-up
// component shows.
constexpr char kTintedBody[] =
    "Properties { _Color (\"Tint\", Color) = (1, 1, 1, 1) [Gamma] _Glow (\"Glow\", Float) = 0.5"
    " _Cutoff (\"Cut\", Range(0, 1)) = 0.25 _MainTex (\"Base\", 2D) = \"white\" {}"
    " _CullMode (\"Cull\", Float) = 2 _Offset (\"Offset\", Vector) = (1, 2, 3, 4) }"
    " SubShader { Tags { \"Queue\" = \"Geometry+10\" } Pass { Cull [_CullMode] Color [_Color] } }";
constexpr char kPlainBody[] = "Properties { _Other (\"Other\", Float) = 7 } SubShader { Pass { } }";

TEST_F(MaterialTest, TheLiveSheetHoldsTheShadersPropertiesAndTheSavedValues)
{
    Shader* tinted = NewNamedShader("Test/Tinted", kTintedBody);
    Material* material = NewMaterial(tinted);
    ASSERT_NE(nullptr, material->GetLivePropertySheet());
    EXPECT_STREQ("Test/Tinted", material->GetName());

    // Every declared property has a saved entry, a texture's companion vectors none.
    const MoxelPropertySheet& saved = material->GetSavedProperties();
    EXPECT_EQ(1u, saved.m_TexEnvs.count(ID("_MainTex")));
    EXPECT_EQ(0.5f, saved.m_Floats.at(ID("_Glow")));
    // Vectors share the colour map: the fourth part of (1, 2, 3, 4) is found as alpha.
    EXPECT_EQ(4.0f, saved.m_Colors.at(ID("_Offset")).a);
    // The shader's own default, not that of the error shader the material started on.
    EXPECT_EQ(1.0f, saved.m_Colors.at(ID("_Color")).g);
    EXPECT_EQ(0u, saved.m_Colors.count(ID("_MainTex_ST")));
    EXPECT_EQ(0u, saved.m_Colors.count(ID("_MainTex_TexelSize")));

    // A declared float goes to both stores. The map is held by reference, so the next line sees
    // the change without fetching it again.
    material->SetFloat(ID("_Cutoff"), 0.75f);
    EXPECT_EQ(0.75f, saved.m_Floats.at(ID("_Cutoff")));
    EXPECT_EQ(0.75f, material->GetFloat(ID("_Cutoff")));
    EXPECT_TRUE(material->HasProperty(ID("_MainTex")));
    // Geometry is 2000, and the tag adds 10.
    EXPECT_EQ(2010, material->GetActualRenderQueue());
    EXPECT_EQ(1, material->GetPassCount());
}

TEST_F(MaterialTest, ASavedValueSurvivesASwitchToAnotherShaderAndBack)
{
    Shader* tinted = NewNamedShader("Test/Tinted", kTintedBody);
    Shader* plain = NewNamedShader("Test/Plain", kPlainBody);
    Material* material = NewMaterial(tinted);
    material->SetFloat(ID("_Glow"), 0.125f);

    material->SetShader(plain);
    // The switch rebuilds the sheet from the plain shader, so _Glow is gone from it and reads as
    // 0. Its 0.125 waits in the saved map and returns with the tinted shader below.
    EXPECT_FALSE(material->HasProperty(ID("_Glow")));
    EXPECT_EQ(0.0f, material->GetFloat(ID("_Glow")));
    EXPECT_EQ(7.0f, material->GetFloat(ID("_Other")));

    material->SetShader(tinted);
    EXPECT_EQ(0.125f, material->GetFloat(ID("_Glow")));
    // The plain shader's default entered the saved map during the visit and stays there, though
    // the tinted shader does not declare it.
    EXPECT_EQ(7.0f, material->GetSavedProperties().m_Floats.at(ID("_Other")));

    // A null shader clears the reference and keeps the live sheet.
    material->SetShader(nullptr);
    EXPECT_EQ(0, material->GetShaderInstanceID());
    EXPECT_EQ(0.125f, material->GetFloat(ID("_Glow")));
}

TEST_F(MaterialTest, MarkedValuesAreConvertedInALinearProjectOnly)
{
    Shader* tinted = NewNamedShader("Test/Tinted", kTintedBody);
    for (bool linear : {false, true})
    {
        SCOPED_TRACE(linear ? "linear" : "gamma");
        UseLinearColorSpace(linear);
        Material* material = NewMaterial(tinted);
        material->SetColor(ID("_Color"), ColorRGBAf{0.5f, 0.5f, 0.5f, 0.5f});
        const Vector4f live = *material->GetLivePropertySheet()->FindVector(ID("_Color"));
        // The sRGB curve takes 0.5 to ((0.5 + 0.055) / 1.055)^2.4, about 0.214. SetColor leaves
        // alpha as it is, hence the exact check on w.
        EXPECT_NEAR(linear ? 0.214f : 0.5f, live.x, 1e-3f);
        EXPECT_EQ(0.5f, live.w);
        // The saved map holds the value as it was set, in either colour space; only the sheet
        // holds the converted one.
        EXPECT_EQ(0.5f, material->GetSavedProperties().m_Colors.at(ID("_Color")).r);
        EXPECT_NEAR(0.5f, material->GetColor(ID("_Color")).r, kConversionTolerance);

        // The gamma attribute marks a float; values from 1 up take the 2.2 power.
        material->SetFloat(ID("_Glow"), 2.0f);
        // In a linear project 2 becomes about 4.59 in the sheet, and GetFloat turns it back into
        // 2.
        EXPECT_EQ(linear ? std::pow(2.0f, 2.2f) : 2.0f, *material->GetLivePropertySheet()->FindFloat(ID("_Glow")));
        EXPECT_NEAR(2.0f, material->GetFloat(ID("_Glow")), kConversionTolerance);

        // A vector is not marked.
        material->SetColor(ID("_Offset"), ColorRGBAf{0.5f, 0.5f, 0.5f, 0.5f});
        EXPECT_EQ(0.5f, material->GetLivePropertySheet()->FindVector(ID("_Offset"))->x);

        // A component converts whichever it is, alpha included.
        material->SetColorComponent(ID("_Color"), 3, 0.5f);
        EXPECT_NEAR(linear ? 0.214f : 0.5f, material->GetLivePropertySheet()->FindVector(ID("_Color"))->w, 1e-3f);
    }
}

TEST_F(MaterialTest, SavedValuesEnterANewSheetConvertedAndReadBackUnchanged)
{
    UseLinearColorSpace(true);
    Shader* tinted = NewNamedShader("Test/Tinted", kTintedBody);
    Material* material = NewMaterial(tinted);
    material->SetColor(ID("_Color"), ColorRGBAf{0.5f, 0.25f, 1.0f, 0.5f});
    // Takes the other way into the sheet: from the saved map instead of through the setter. It
    // relies on the map being unconverted; a stored 0.214 would be converted again, to about
    // 0.038.
    material->BuildProperties();
    const Vector4f live = *material->GetLivePropertySheet()->FindVector(ID("_Color"));
    EXPECT_NEAR(0.2140f, live.x, 1e-4f);
    EXPECT_NEAR(0.0508f, live.y, 1e-4f);
    EXPECT_EQ(1.0f, live.z);
    EXPECT_EQ(0.5f, live.w);
    const ColorRGBAf back = material->GetColor(ID("_Color"));
    EXPECT_NEAR(0.25f, back.g, kConversionTolerance);
    EXPECT_EQ(0.5f, back.a);
}

TEST_F(MaterialTest, UndeclaredNamesFollowTheShadersPropertyList)
{
    Shader* tinted = NewNamedShader("Test/Tinted", kTintedBody);
    Material* material = NewMaterial(tinted);

    // A float the shader does not declare lives in the live sheet until the next build.
    material->SetFloat(ID("_Undeclared"), 3.0f);
    EXPECT_EQ(3.0f, material->GetFloat(ID("_Undeclared")));
    // Without a declaration or a saved entry the value has no lasting home, so the build below
    // drops it and it reads as 0.
    EXPECT_EQ(0u, material->GetSavedProperties().m_Floats.count(ID("_Undeclared")));
    material->BuildProperties();
    EXPECT_EQ(0.0f, material->GetFloat(ID("_Undeclared")));
    EXPECT_FALSE(material->HasProperty(ID("_Undeclared")));

    // Absent colours read as zero, not as opaque black.
    const ColorRGBAf absent = material->GetColor(ID("_Undeclared"));
    EXPECT_EQ(0.0f, absent.a);

    // A texture on an undeclared name shows in the live sheet, but GetTexture reads the saved entry.
    Texture2D* texture = ProduceObject<Texture2D>();
    Keep(*texture);
    material->SetTexture(ID("_DetailTex"), texture);
    ASSERT_NE(nullptr, material->GetLivePropertySheet()->FindTexEnv(ID("_DetailTex")));
    EXPECT_EQ(&texture->GetTexEnvSource(), material->GetLivePropertySheet()->FindTexEnv(ID("_DetailTex"))->texture);
    // SetTexture updates a saved entry but does not make one for an undeclared name. _MainTex is
    // declared and so has an entry, which is why the same call works for it below.
    EXPECT_EQ(nullptr, material->GetTexture(ID("_DetailTex")));
    material->SetTexture(ID("_MainTex"), texture);
    EXPECT_EQ(texture, material->GetTexture(ID("_MainTex")));
}

TEST_F(MaterialTest, AMaterialWithoutItsOwnShaderDrawsTheErrorShaderAndKeepsTexturesSavedOnly)
{
    Material* material = NewMaterial(nullptr);
    ASSERT_NE(nullptr, material->GetShader());
    EXPECT_EQ(Shader::GetErrorShader(), material->GetShader());
    EXPECT_STREQ("", material->GetName());
    ASSERT_NE(nullptr, material->GetLivePropertySheet());
    EXPECT_TRUE(material->HasProperty(ID("_Color")));

    MoxelTexEnv saved;
    // The error shader does not declare _MainTex, so the entry is added by hand; SetTexture then
    // has something to update. Unlike with a shader of its own, the material's live sheet is left
    // without the texture.
    material->GetSavedProperties().m_TexEnvs[ID("_MainTex")] = saved;
    Texture2D* texture = ProduceObject<Texture2D>();
    Keep(*texture);
    material->SetTexture(ID("_MainTex"), texture);
    EXPECT_EQ(texture, material->GetTexture(ID("_MainTex")));
    EXPECT_EQ(nullptr, material->GetLivePropertySheet()->FindTexEnv(ID("_MainTex")));
}

TEST_F(MaterialTest, HashesFollowOnlyTheRenderStateAndTheShadowCaster)
{
    Shader* tinted = NewNamedShader("Test/Tinted", kTintedBody);
    Material* material = NewMaterial(tinted);
    const int32_t stateKey = material->GetStateKeyHash();
    EXPECT_FALSE(material->AreHashesDirty());

    // No render state reads _Glow, so the hashes stay clean. _CullMode goes from 2 to 0 below,
    // which changes the Cull state; SetPass then recomputes the hashes and the key differs.
    material->SetFloat(ID("_Glow"), 0.9f);
    EXPECT_FALSE(material->AreHashesDirty());
    material->SetFloat(ID("_CullMode"), 0.0f);
    EXPECT_TRUE(material->AreHashesDirty());

    material->SetPass(0, GetDefaultPassContext(), 0);
    EXPECT_FALSE(material->AreHashesDirty());
    EXPECT_NE(stateKey, material->GetStateKeyHash());

    // Keyword changes that change nothing leave the hashes clean.
    material->EnableKeyword("TEST_ON");
    EXPECT_TRUE(material->AreHashesDirty());
    // Cleans the hashes so that the next three calls start from a known state: enabling what is
    // on, setting the same text, and disabling what was never on.
    material->UpdateHashes();
    material->EnableKeyword("TEST_ON");
    material->SetKeywordsFromString("TEST_ON");
    EXPECT_FALSE(material->AreHashesDirty());
    material->DisableKeyword("TEST_OFF");
    EXPECT_FALSE(material->AreHashesDirty());
}

TEST_F(MaterialTest, KeywordsKeepTheirSortedText)
{
    Material* material = NewMaterial(NewNamedShader("Test/Plain", kPlainBody));
    material->SetKeywordsFromString("ZED_ON ALPHA_ON");
    EXPECT_STREQ("ALPHA_ON ZED_ON", material->GetKeywordsString());
    material->UpdateHashes();
    // The same two keywords in another order than first given: the set is equal, so nothing turns
    // dirty.
    material->SetKeywordsFromString("ALPHA_ON ZED_ON");
    EXPECT_FALSE(material->AreHashesDirty());
    material->DisableKeyword("ZED_ON");
    EXPECT_STREQ("ALPHA_ON", material->GetKeywordsString());
    EXPECT_TRUE(material->GetKeywordSet().IsEnabled(ShaderKeywordRegistry::GetOrCreate("ALPHA_ON")));
}

TEST_F(MaterialTest, RenderQueueOverridesOnlyFromZeroUp)
{
    Material* material = NewMaterial(NewNamedShader("Test/Tinted", kTintedBody));
    const struct
    {
        // Zero is a real override, not a mark for none. Any negative number falls back to the
        // shader's 2010, as -7 shows beside the usual -1.
        int custom;
        int actual;
    } kCases[] = {{0, 0}, {-1, 2010}, {-7, 2010}, {3000, 3000}};
    for (const auto& c : kCases)
    {
        material->SetCustomRenderQueue(c.custom);
        EXPECT_EQ(c.actual, material->GetActualRenderQueue()) << c.custom;
    }
}

TEST_F(MaterialTest, SetPassCountsItsCallsAndRestoresTheStatesKeywords)
{
    Shader* tinted = NewNamedShader("Test/Tinted", kTintedBody);
    Shader* plain = NewNamedShader("Test/Plain", kPlainBody);
    Material* material = NewMaterial(tinted);
    material->EnableKeyword("TEST_MATERIAL_KEYWORD");
    ShaderPassContext& state = GetDefaultPassContext();
    // A copy, since state is a reference: SetPass works on that same object, and comparing it with
    // itself would prove nothing.
    const ShaderKeywordSet before = state.keywords;
    const int calls = Device().GetFrameStats().counters.setPassCalls;

    EXPECT_NE(nullptr, material->SetPass(0, state, 0));
    EXPECT_EQ(calls + 1, Device().GetFrameStats().counters.setPassCalls);
    EXPECT_EQ(before, state.keywords);
    EXPECT_NE(nullptr, material->SetPassWithShader(0, plain, state, 0));
    // The pass of the plain shader is returned but not counted. With the material's own shader,
    // the same method adds one below.
    EXPECT_EQ(calls + 1, Device().GetFrameStats().counters.setPassCalls);
    EXPECT_NE(nullptr, material->SetPassWithShader(0, tinted, state, 0));
    EXPECT_EQ(calls + 2, Device().GetFrameStats().counters.setPassCalls);
    EXPECT_EQ(before, state.keywords);
    // The shader has one pass, so 5 is out of range and gives null.
    EXPECT_EQ(nullptr, material->SetPass(5, state, 0));
}

TEST_F(MaterialTest, ShadowCasterPassesDrawTheSubShadersCaster)
{
    // The caster is the second pass and carries the LightMode tag; the first has neither name nor
    // tags.
    Shader* caster = NewNamedShader(
        "Test/Caster", "SubShader { Pass { } Pass { Name \"Caster\" Tags { \"LightMode\" = \"ShadowCaster\" } } }");
    Material* material = NewMaterial(caster);
    const int calls = Device().GetFrameStats().counters.setPassCalls;
    EXPECT_NE(nullptr, material->SetShadowCasterPass(0, GetDefaultPassContext()));
    EXPECT_EQ(calls + 1, Device().GetFrameStats().counters.setPassCalls);
    Material* other = NewMaterial(NewNamedShader("Test/Plain", kPlainBody));
    // The material's own shader has no caster pass, so the pass returned belongs to the shader
    // handed in.
    EXPECT_NE(nullptr, other->SetShadowCasterPassWithShader(caster, GetDefaultPassContext(), 0));
    EXPECT_EQ(calls + 2, Device().GetFrameStats().counters.setPassCalls);
}

TEST_F(MaterialTest, ReferencesAreTheShaderThenTheSavedTexturesInIDOrder)
{
    Shader* tinted = NewNamedShader("Test/Tinted", kTintedBody);
    Material* material = NewMaterial(tinted);
    Texture2D* texture = ProduceObject<Texture2D>();
    Keep(*texture);
    material->SetTexture(ID("_MainTex"), texture);
    std::vector<int32_t> reported;
    material->ReportReferences([&](int32_t instanceID) { reported.push_back(instanceID); });
    // Comparing the whole list also rules out duplicates and entries for empty references.
    EXPECT_EQ((std::vector<int32_t>{tinted->GetInstanceID(), texture->GetInstanceID()}), reported);

    const int64_t withSheet = material->GetRuntimeMemorySize();
    material->ReleaseProperties();
    EXPECT_LT(material->GetRuntimeMemorySize(), withSheet);
}

TEST_F(MaterialTest, ResetForgetsSavedValuesAndKeepsTheShader)
{
    Shader* tinted = NewNamedShader("Test/Tinted", kTintedBody);
    Material* material = NewMaterial(tinted);
    material->SetFloat(ID("_Glow"), 0.9f);
    material->SetCustomRenderQueue(5);
    material->Reset();
    EXPECT_EQ(-1, material->GetCustomRenderQueue());
    EXPECT_EQ(tinted, material->GetShader());
    // Back to the shader's default of 0.5 and not to 0, so Reset also leaves a usable live sheet.
    EXPECT_EQ(0.5f, material->GetFloat(ID("_Glow")));
}
}  // namespace
