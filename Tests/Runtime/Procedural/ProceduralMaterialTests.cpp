// Procedural materials: broken states, clones, input values and "$time".
#include <gtest/gtest.h>

#include "Runtime/Objects/GameObject.h"
#include "Runtime/Support/FastPropertyName.h"
#include "Tests/Runtime/Procedural/ProceduralFixture.h"
#include "Tests/Runtime/Serialize/ConvertingReadTestSupport.h"

namespace
{
using ProceduralMaterialTest = ProceduralFixture;

// Builds an input by hand and hands back the element inside the material's own list, so callers
// can go on setting fields on it. Finish with that reference before adding another input, because
// a list that grows may move its elements; the tests look inputs up by name afterwards.
SubstanceInput& AddInput(ProceduralMaterial& material, const char* name, int32_t internalType, int32_t type = 0)
{
    SubstanceInput input;
    input.name = name;
    input.internalType = internalType;
    input.type = type;
    // Starts with no flag at all, so clamping has to be switched on by the test and a change mark
    // can only come from SetInputValue.
    input.flags = 0;
    material.GetInputs().push_back(input);
    return material.GetInputs().back();
}
}  // namespace

TEST_F(ProceduralMaterialTest, WithoutTexturesOrPackageTheMaterialIsBrokenAndNeverQueued)
{
    // One half of the requirement is missing from each of the first two materials: this one has a
    // package but no textures, the next a texture but no package.
    ProceduralMaterial& noTextures = MakeMaterial(&MakeArchive(), {});
    ProceduralTexture& texture = MakeTexture(kBlendOutput);
    ProceduralMaterial& noPackage = MakeMaterial(nullptr, {&texture});
    ProceduralTexture& baked = MakeTexture(kBlendOutput);
    ProceduralMaterial& bakedOnly = MakeMaterial(nullptr, {&baked}, ProceduralMaterial::kLoadingBaked);
    EXPECT_TRUE(noTextures.HasFlag(ProceduralMaterial::kFlagBroken));
    EXPECT_TRUE(noPackage.HasFlag(ProceduralMaterial::kFlagBroken));
    EXPECT_FALSE(bakedOnly.HasFlag(ProceduralMaterial::kFlagBroken)) << "baked behaviour needs no package";
    // Counted before the first pump, so a zero means the updates were not queued at all rather
    // than queued and already worked off.
    EXPECT_EQ(m_System.CountQueuedUpdates(), 0u);
    // Loading has to finish first. A null handle seen earlier would only show that packing had not
    // had its turn yet.
    ASSERT_TRUE(PumpUntil([&] { return m_System.IsLoadingFinished(); }));
    EXPECT_EQ(bakedOnly.GetSubstanceHandle(), nullptr) << "baked materials are never packed";
}

TEST_F(ProceduralMaterialTest, CloneIsMarkedForDuplicationAndSharesTexturesUntilItsFirstRebuild)
{
    ProceduralTexture& texture = MakeTexture(kBlendOutput);
    // The source carries kFlagConstantSizeAndSeed so that its absence from the clone shows that
    // cloning removes the flag instead of copying every flag over.
    ProceduralMaterial& source = MakeMaterial(&MakeArchive(), {&texture}, ProceduralMaterial::kLoadingNothing,
                                              ProceduralMaterial::kFlagConstantSizeAndSeed);
    ProceduralMaterial* clone = ProceduralMaterial::Clone(source);
    // Clone returns a new object that did not come through MakeMaterial, so it is added to the
    // fixture's list by hand. The same goes for textures made by RebuildTextures.
    m_Materials.push_back(clone);
    EXPECT_TRUE(clone->HasFlag(ProceduralMaterial::kFlagDuplicateTextures));
    EXPECT_TRUE(clone->HasFlag(ProceduralMaterial::kFlagClone));
    EXPECT_FALSE(clone->HasFlag(ProceduralMaterial::kFlagConstantSizeAndSeed));
    ASSERT_EQ(clone->GetTextures().size(), 1u);
    // Until the rebuild both materials hold the same pointer, so a change made through the clone's
    // texture would show on the source too.
    EXPECT_EQ(clone->GetTextures()[0], &texture);
    // The rebuild swaps the shared texture for a copy in the same place, so the count stays at 1,
    // and it clears the duplication flag so that the copying is not due again.
    clone->RebuildTextures();
    ASSERT_EQ(clone->GetTextures().size(), 1u);
    ProceduralTexture* own = clone->GetTextures()[0];
    m_Textures.push_back(own);
    EXPECT_NE(own, &texture);
    EXPECT_EQ(own->GetCachedMaterial(), clone);
    // The copy keeps the UID of the graph output it stands for; only the owning material differs.
    EXPECT_EQ(own->GetSubstanceTextureUID(), texture.GetSubstanceTextureUID());
    EXPECT_FALSE(clone->HasFlag(ProceduralMaterial::kFlagDuplicateTextures));
}

TEST_F(ProceduralMaterialTest, RendererInstanceIsACloneThatGeneratesOutputsOfItsOwn)
{
    ProceduralTexture& texture = MakeTexture(kBlendOutput);
    ProceduralMaterial& source = MakeMaterial(&MakeArchive(), {&texture});
    const int mainTex = GetPropertyNameIndex("_MainTex");
    // A texture slot as stored data holds it.
    source.GetSavedProperties().m_TexEnvs[mainTex].m_Texture.SetInstanceID(texture.GetInstanceID());
    // The source must be fully computed before its uploads are counted, or its own late upload
    // would land after the mark and look like one caused by the clone.
    ASSERT_TRUE(PumpUntilComputed(texture));
    // Marks the end of the uploads made so far. The closing loop looks only at entries from this
    // index on.
    const size_t sourceUploads = m_Device.uploads.size();
    auto* owner = ProduceObject<Moxel::GameObject>();

    Material* instance = Material::GetInstanceForRenderer(&source, owner, true);
    auto* clone = DynamicObjectCast<ProceduralMaterial>(instance);
    ASSERT_NE(clone, nullptr) << "a procedural material's instance is procedural too";
    m_Materials.push_back(clone);
    EXPECT_NE(clone, &source);
    EXPECT_EQ(clone->GetOwnerRendererInstanceID(), owner->GetInstanceID());
    EXPECT_STREQ(clone->GetName(), "Rug (Instance)");
    EXPECT_TRUE(clone->HasFlag(ProceduralMaterial::kFlagClone));
    EXPECT_EQ(clone->GetPackage(), source.GetPackage());
    EXPECT_EQ(clone->GetTexture(mainTex), &texture) << "shows the source's output until it generates";
    // Asking again with an instance that already belongs to this owner gives the same object back,
    // so repeated requests do not pile up clones.
    EXPECT_EQ(Material::GetInstanceForRenderer(clone, owner, true), clone) << "the owner's copy is kept";

    clone->RebuildTextures();
    ASSERT_EQ(clone->GetTextures().size(), 1u);
    ProceduralTexture* own = clone->GetTextures()[0];
    m_Textures.push_back(own);
    // Stops the test here if the texture is still shared: the source's texture is already
    // computed, so the wait below would succeed at once and prove nothing.
    ASSERT_NE(own, &texture);
    ASSERT_TRUE(PumpUntilComputed(*own));
    EXPECT_NE(own->GetTextureID(), texture.GetTextureID());
    EXPECT_EQ(clone->GetTexture(mainTex), own) << "the clone's slot moves to its own output";
    EXPECT_EQ(source.GetTexture(mainTex), &texture);
    for (size_t i = sourceUploads; i < m_Device.uploads.size(); ++i)
        EXPECT_NE(m_Device.uploads[i].texture, texture.GetTextureID()) << "the source's output is left alone";
    // The owner is in neither of the fixture's lists, so it is destroyed here, once nothing below
    // needs the instance.
    DestroySingleObject(owner);
}

// Runs a table of scalar writes through SetInputValue and compares the stored value, the input's
// change mark and the material's stale-cache flag. Texture inputs and unknown names follow
// separately because they have no scalar result to compare.
TEST_F(ProceduralMaterialTest, SetInputValueConvertsClampsAndMarksOnlyRealChanges)
{
    ProceduralTexture& texture = MakeTexture(kBlendOutput);
    ProceduralMaterial& material = MakeMaterial(&MakeArchive(), {&texture}, ProceduralMaterial::kLoadingCached);
    SubstanceInput& choice = AddInput(material, "choice", 4, SubstanceInput::kTypeEnumeration);
    // Only 3 and 5 can be chosen, which leaves 4 exactly halfway between them for the first case.
    choice.enumValues = {{3, "three"}, {5, "five"}};
    SubstanceInput& clamped = AddInput(material, "clamped", 4);
    clamped.flags = SubstanceInput::kClamp;
    clamped.minimum = 0.0f;
    clamped.maximum = 2.0f;
    AddInput(material, "free", 4);
    // Preloads the value that the "amount" case writes again, so that write changes nothing.
    AddInput(material, "amount", 0).value.scalar[0] = 0.5f;
    AddInput(material, "image", 5, SubstanceInput::kTypeTexture);
    AddInput(material, "unsupported", 6);
    // The marked field stands for two results at once, kChanged on the input and kFlagCacheStale
    // on the material, since both must follow the same decision.
    struct Case
    {
        const char* name;
        float value;
        float expected;
        bool marked;
    };
    // For "choice", 4 is not listed and is stored as 3, then 5 matches exactly. For "clamped", 2.5
    // ends at the maximum of 2. For "free", -1.7 becomes -1, so the fraction is cut towards zero;
    // rounding down would give -2. Writing 0.5 over 0.5 leaves no mark, and "unsupported" keeps
    // its 0. The two "choice" cases depend on their order, because each must differ from the value
    // stored before it.
    const Case cases[] = {
        {"choice", 4.0f, 3.0f, true}, {"choice", 5.0f, 5.0f, true},  {"clamped", 2.5f, 2.0f, true},
        {"free", -1.7f, -1.0f, true}, {"amount", 0.5f, 0.5f, false}, {"unsupported", 7.0f, 0.0f, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SubstanceInput& input = *material.FindInput(c.name);
        // Both marks are cleared before each case. "choice" is used twice and all inputs share the
        // material's flag, so an earlier change would otherwise leak into a case that expects no
        // mark.
        input.flags &= ~SubstanceInput::kChanged;
        material.ClearFlag(ProceduralMaterial::kFlagCacheStale);
        // SetInputValue is given four values whatever the input holds; the cases here look at the
        // first one only.
        const float values[4] = {c.value, 0, 0, 0};
        material.SetInputValue(c.name, values, 0);
        EXPECT_EQ(input.value.scalar[0], c.expected);
        EXPECT_EQ((input.flags & SubstanceInput::kChanged) != 0, c.marked);
        EXPECT_EQ(material.HasFlag(ProceduralMaterial::kFlagCacheStale), c.marked) << "behaviour 4 stops the cache";
    }
    SubstanceInput& image = *material.FindInput("image");
    const float none[4] = {};
    // Unlike the scalars, a texture input is marked without a comparison with what it held before.
    material.SetInputValue("image", none, 0);
    EXPECT_NE(image.flags & SubstanceInput::kChanged, 0u) << "a texture input is always marked";
    // There is no expectation to check: a name that no input has must simply be passed over
    // without a crash.
    material.SetInputValue("no such input", none, 0);
}

TEST_F(ProceduralMaterialTest, TimeIsPushedAtTheUpdateRateAndAgainWhenTheClockGoesBack)
{
    ProceduralTexture& texture = MakeTexture(kBlendOutput);
    ProceduralMaterial& material = MakeMaterial(&MakeArchive(), {&texture}, ProceduralMaterial::kLoadingNothing,
                                                ProceduralMaterial::kFlagAnimated, false);
    // The steps run on one material, so each depends on the one before. 5.02 comes 0.02 after the
    // push at 5 and is held back, and 5.1 is far enough on to be pushed. 2 lies before the last
    // push, so it goes through at once; waiting for the clock to pass 5.1 again would freeze the
    // animation.
    const struct
    {
        float time;
        float pushed;
    } steps[] = {{5.0f, 5.0f}, {5.02f, 5.0f}, {5.1f, 5.1f}, {2.0f, 2.0f}};
    for (const auto& step : steps)
    {
        material.UpdateAnimation(step.time);
        EXPECT_FLOAT_EQ(material.FindInput("$time")->value.scalar[0], step.pushed) << step.time;
    }
}

TEST_F(ProceduralMaterialTest, SeedOfAMaterialWithConstantsPacksItAgain)
{
    ProceduralTexture& texture = MakeTexture(kBlendOutput);
    ProceduralMaterial& material = MakeMaterial(&MakeArchive(), {&texture}, ProceduralMaterial::kLoadingNothing,
                                                ProceduralMaterial::kFlagConstantSizeAndSeed);
    // Packs by hand, so there is a handle whose inputs can be listed before the seed is touched.
    PackSubstances({&material});
    ASSERT_NE(material.GetSubstanceHandle(), nullptr);
    SubstanceInputDesc description;
    // The description call returns 0 for each valid index and something else past the last input,
    // which ends the loop.
    for (uint32_t i = 0; SubstanceGetInputDescription(material.GetSubstanceHandle(), i, &description) == 0; ++i)
        EXPECT_NE(description.uid, kSeedInput) << "fixed in the linked data";
    const float same[4] = {0, 0, 0, 0};
    // The seed is not an input of the linked data while the flag is set, so it cannot just be
    // written. SetInputValue drops the flag and packs again, and it must do so before any test for
    // an equal value, or the seed would stay fixed.
    material.SetInputValue("$randomseed", same, 0);
    EXPECT_FALSE(material.HasFlag(ProceduralMaterial::kFlagConstantSizeAndSeed));
    // The handle is fetched again from here on, since packing again can replace the one used
    // above.
    ASSERT_NE(material.GetSubstanceHandle(), nullptr) << "packed again although the value is the same";
    bool seedIsInput = false;
    for (uint32_t i = 0; SubstanceGetInputDescription(material.GetSubstanceHandle(), i, &description) == 0; ++i)
        seedIsInput = seedIsInput || description.uid == kSeedInput;
    EXPECT_TRUE(seedIsInput);
}

namespace
{
// The stored form of class version 2: one size for both sides, and the
// loading behaviour only as flag 0x1.
struct StoredVersion2Material
{
    // Gives the name of the real class instead of this struct's, so the stored data presents
    // itself as a ProceduralMaterial.
    static const char* GetTypeString() { return "ProceduralMaterial"; }
    std::string m_Name = "Old";
    int32_t m_MaximumSize = 8;
    bool m_GenerateMipmaps = false;
    std::vector<PPtr<ProceduralTexture>> m_Textures;
    // Two flags that the upgrade has to remove stand next to one that it has to keep.
    uint32_t m_Flags = ProceduralMaterial::kFlagLegacyLoading | ProceduralMaterial::kFlagCacheStale |
                       ProceduralMaterial::kFlagReadable;

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        // Marks the data as version 2. The upgrade steps depend on this number, and the order of
        // the transfers below is the stored layout.
        transfer.SetVersion(2);
        TRANSFER(m_Name);
        TRANSFER(m_MaximumSize);
        TRANSFER(m_GenerateMipmaps);
        // The bool before this takes a single byte, so padding is needed before the array that
        // follows.
        transfer.Align();
        TRANSFER(m_Textures);
        TRANSFER(m_Flags);
    }
};

class ProceduralMaterialStoredFormTest : public InstalledConvertersBothOrders
{
};
}  // namespace

TEST_P(ProceduralMaterialStoredFormTest, Version2SizeAndLegacyLoadingFlagAreUpgraded)
{
    StoredVersion2Material stored;
    ProceduralMaterial read(kMemBaseObjectId, kCreateAndRegister);
    // Set to something other than the expected result, so kLoadingGenerate afterwards must come
    // from the legacy flag and not from a value left alone by the read.
    read.SetLoadingBehavior(ProceduralMaterial::kLoadingCached);
    const ConvertedRead result = Convert(stored, read, BigEndian());
    EXPECT_FALSE(result.outOfBounds);
    EXPECT_EQ(read.GetWidth(), 8);
    EXPECT_EQ(read.GetHeight(), 8);
    EXPECT_EQ(read.GetLoadingBehavior(), ProceduralMaterial::kLoadingGenerate);
    // Compares the whole flag word, so a flag wrongly added by the upgrade fails here as well.
    EXPECT_EQ(read.GetFlags(), ProceduralMaterial::kFlagReadable) << "0x1 and 0x10000 cleared";
    EXPECT_FALSE(read.GetGenerateMipmaps());
    EXPECT_EQ(read.GetPrototypeName(), "Old") << "an empty prototype takes the name";
}

// Bool supplies false and true, so the upgrade runs once in each byte order.
INSTANTIATE_TEST_SUITE_P(ByteOrders, ProceduralMaterialStoredFormTest, testing::Bool());
