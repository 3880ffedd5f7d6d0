// Packing: pushes per prototype, broken materials in a batch, clones
// sharing their package's linked data and the channel layouts of outputs.
#include <gtest/gtest.h>

#include "Runtime/Images/TextureDecodeValues.h"
#include "Runtime/Images/TextureFormat.h"
#include "Tests/Runtime/Procedural/ProceduralFixture.h"
#include "Tests/Support/LogCapture.h"

namespace
{
using SubstancePackingTest = ProceduralFixture;
}  // namespace

TEST_F(SubstancePackingTest, PackageIsPushedOncePerBatchUnlessAPrototypeNameRepeats)
{
    for (bool sameName : {false, true})
    {
        SCOPED_TRACE(sameName ? "same prototype" : "other prototype");
        // Each pass takes a new archive, so linked data saved in the first cannot be picked up by
        // the second.
        SubstanceArchive& archive = MakeArchive();
        ProceduralTexture& first = MakeTexture(kBlendOutput);
        ProceduralTexture& second = MakeTexture(kBlendOutput);
        ProceduralMaterial& a = MakeMaterial(&archive, {&first}, ProceduralMaterial::kLoadingNothing);
        ProceduralMaterial& b = MakeMaterial(&archive, {&second}, ProceduralMaterial::kLoadingNothing);
        // The first material's prototype is "Rug", so this either repeats that name or avoids it.
        b.SetPrototypeName(sameName ? "Rug" : "Runner");
        PackSubstances({&a, &b});
        EXPECT_EQ(first.GetUnshuffledUID(), kBlendOutput);
        // Pushing the same package a second time would bring in the same UIDs again, so the later
        // push gets new ones and only the first keeps the package's numbers.
        EXPECT_EQ(second.GetUnshuffledUID() != kBlendOutput, sameName) << "a second push renumbers its outputs";
        // Linked UIDs must differ even when the push is shared, because outputs are looked up by
        // them and two materials must not receive each other's results.
        EXPECT_NE(first.GetLinkedUID(), second.GetLinkedUID());
        ASSERT_NE(a.GetLinkedHandle(), nullptr);
        EXPECT_EQ(a.GetLinkedHandle(), b.GetLinkedHandle());
        // The batch makes one handle, and each of its materials holds one reference to it.
        EXPECT_EQ(a.GetLinkedHandle()->referenceCount, 2);
        // The pushed mark only has meaning within a batch. If it stayed set, the next batch would
        // take the package as already pushed and leave it out.
        EXPECT_FALSE(archive.m_AssemblyPushed);
    }
}

TEST_F(SubstancePackingTest, MaterialThatFailsIsBrokenWhileTheOthersShareOneHandle)
{
    SubstanceArchive& archive = MakeArchive();
    ProceduralTexture& good = MakeTexture(kBlendOutput);
    // The package has no output with this UID, so the failure comes from matching outputs and not
    // from the package data.
    ProceduralTexture& unknown = MakeTexture(999);
    ProceduralTexture& other = MakeTexture(kImageOutput);
    ProceduralMaterial& a = MakeMaterial(&archive, {&good}, ProceduralMaterial::kLoadingNothing);
    ProceduralMaterial& bad = MakeMaterial(&archive, {&unknown}, ProceduralMaterial::kLoadingNothing);
    ProceduralMaterial& c = MakeMaterial(&archive, {&other}, ProceduralMaterial::kLoadingNothing);
    LogCapture log;
    // The bad material stands in the middle, so the last one shows that packing carries on after a
    // failure.
    PackSubstances({&a, &bad, &c});
    EXPECT_TRUE(bad.HasFlag(ProceduralMaterial::kFlagBroken));
    EXPECT_EQ(bad.GetLinkedHandle(), nullptr);
    ASSERT_NE(a.GetLinkedHandle(), nullptr);
    EXPECT_EQ(a.GetLinkedHandle(), c.GetLinkedHandle());
    // Two references for three materials: the failed one takes none, so it cannot keep the handle
    // alive or release it once too often.
    EXPECT_EQ(a.GetLinkedHandle()->referenceCount, 2);
    ASSERT_EQ(log.Messages().size(), 1u);
    EXPECT_EQ(log.Messages()[0], "Failed to pack substance (ShuffleOutputs, 4)");
}

TEST_F(SubstancePackingTest, BadPackageDataBreaksTheMaterialWithoutReadingPastIt)
{
    SubstanceArchive& archive = MakeArchive();
    const uint8_t junk[] = {'M', 'P', 'K', 'G', 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F};
    archive.SetPackageData(junk, sizeof(junk));
    ProceduralTexture& texture = MakeTexture(kBlendOutput);
    ProceduralMaterial& material = MakeMaterial(&archive, {&texture}, ProceduralMaterial::kLoadingNothing);
    LogCapture log;
    PackSubstances({&material});
    EXPECT_TRUE(material.HasFlag(ProceduralMaterial::kFlagBroken));
    ASSERT_FALSE(log.Messages().empty());
    // The message names the push, which is the step that first reads the package bytes. Only the
    // first entry is compared, as others may follow.
    EXPECT_EQ(log.Messages()[0], "Failed to pack substance (substanceLinkerHandlePushAssemblyMemory)");
}

TEST_F(SubstancePackingTest, SingleCloneSharesTheLinkedDataItsPackageSaved)
{
    SubstanceArchive& archive = MakeArchive();
    ProceduralTexture& texture = MakeTexture(kBlendOutput);
    ProceduralMaterial& source = MakeMaterial(&archive, {&texture}, ProceduralMaterial::kLoadingNothing);
    ProceduralMaterial* first = ProceduralMaterial::Clone(source);
    ProceduralMaterial* second = ProceduralMaterial::Clone(source);
    m_Materials.push_back(first);
    m_Materials.push_back(second);
    // A batch of its own, which links the package and saves the result in the archive under the
    // prototype name. The second clone's batch then finds it there.
    PackSubstances({first});
    ASSERT_TRUE(archive.HasLinkedData("Rug"));
    ASSERT_NE(first->GetLinkedHandle(), nullptr);
    EXPECT_EQ(first->GetLinkedHandle()->linkedData, archive.GetLinkedData("Rug"));
    PackSubstances({second});
    ASSERT_NE(second->GetLinkedHandle(), nullptr);
    EXPECT_EQ(second->GetLinkedHandle()->linkedData, archive.GetLinkedData("Rug")) << "not linked again";
    // The linked data is shared but the handles are not, as they come from separate batches.
    EXPECT_NE(second->GetLinkedHandle(), first->GetLinkedHandle());
}

TEST_F(SubstancePackingTest, OutputsComeOutInTheChannelLayoutTheyAreUploadedWith)
{
    ProceduralTexture& plain = MakeTexture(kBlendOutput);
    // Types and alpha settings are made before MakeMaterial, because the resolved alpha source is
    // checked right after it. The masked texture asks for type 1 and so finds this one.
    plain.SetType(1);
    ProceduralTexture& normal = MakeTexture(kBlendOutput, ProceduralTexture::kFormatRaw, kTexUsageNormalmapPlain);
    ProceduralTexture& masked = MakeTexture(kBlendOutput);
    masked.SetAlphaSource(1);
    masked.SetAlphaSourceIsInverted(true);
    ProceduralMaterial& material =
        MakeMaterial(&MakeArchive(), {&plain, &normal, &masked}, ProceduralMaterial::kLoadingGenerate);
    // The upper 32 bits of the alpha source's UID hold the output's UID, so they are shifted down
    // before the comparison.
    ASSERT_EQ(masked.GetAlphaSourceUID() >> 32, kBlendOutput) << "alpha source resolved by its Type";
    // All three are computed from the same graph output, so the plain one serves as the reference
    // for the others, and none can be compared until the last is done.
    ASSERT_TRUE(PumpUntil([&] {
        return plain.GetUploadState() == ProceduralTexture::kStateComputed &&
               normal.GetUploadState() == ProceduralTexture::kStateComputed &&
               masked.GetUploadState() == ProceduralTexture::kStateComputed;
    }));
    EXPECT_FALSE(material.HasFlag(ProceduralMaterial::kFlagBroken));
    const std::vector<uint8_t>& p = LastUpload(plain)->bytes;
    const std::vector<uint8_t>& n = LastUpload(normal)->bytes;
    const std::vector<uint8_t>& m = LastUpload(masked)->bytes;
    ASSERT_EQ(p.size(), 64u);
    // Steps through the texels four bytes at a time. A plain texel with red 200 and green 30 gives
    // the normal map red 200 and green 225, and the masked output an alpha of 55.
    for (size_t i = 0; i < p.size(); i += 4)
    {
        EXPECT_EQ(n[i], p[i]);
        EXPECT_EQ(n[i + 1], 255 - p[i + 1]) << "green inverted for normal maps";
        EXPECT_EQ(m[i + 3], 255 - p[i]) << "alpha from the source's first channel, inverted";
    }
}

TEST_F(SubstancePackingTest, ArgbOutputComesOutAlphaFirstAndReadsBackAsRgba)
{
    ProceduralTexture& rgba = MakeTexture(kBlendOutput);
    ProceduralTexture& argb = MakeTexture(kBlendOutput);
    argb.SetComputedFormat(kTexFormatARGB32);
    // Readable, because GetPixels32 at the end needs a copy of the pixels outside the device.
    ProceduralMaterial& material = MakeMaterial(&MakeArchive(), {&rgba, &argb}, ProceduralMaterial::kLoadingGenerate,
                                                ProceduralMaterial::kFlagReadable);
    ASSERT_TRUE(PumpUntil([&] {
        return rgba.GetUploadState() == ProceduralTexture::kStateComputed &&
               argb.GetUploadState() == ProceduralTexture::kStateComputed;
    }));
    EXPECT_FALSE(material.HasFlag(ProceduralMaterial::kFlagBroken));
    const TextureTestDevice::Upload* plain = LastUpload(rgba);
    const TextureTestDevice::Upload* alphaFirst = LastUpload(argb);
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(alphaFirst, nullptr);
    EXPECT_EQ(alphaFirst->format, kTexFormatARGB32);
    const std::vector<uint8_t>& p = plain->bytes;
    const std::vector<uint8_t>& a = alphaFirst->bytes;
    ASSERT_EQ(p.size(), 64u);
    ASSERT_EQ(a.size(), p.size());
    // If the four channels were equal in every texel, the comparisons below would pass for any
    // order. One texel with two different neighbouring channels is enough to rule that out.
    bool orderShows = false;
    for (size_t i = 0; i < p.size(); i += 4)
    {
        // A texel of 10, 20, 30, 255 in RGBA must arrive as 255, 10, 20, 30.
        EXPECT_EQ(a[i], p[i + 3]) << "alpha first, texel " << i / 4;
        EXPECT_EQ(a[i + 1], p[i]) << "then red, texel " << i / 4;
        EXPECT_EQ(a[i + 2], p[i + 1]) << "then green, texel " << i / 4;
        EXPECT_EQ(a[i + 3], p[i + 2]) << "then blue, texel " << i / 4;
        orderShows = orderShows || p[i] != p[i + 1] || p[i + 1] != p[i + 2] || p[i + 2] != p[i + 3];
    }
    EXPECT_TRUE(orderShows) << "the graph's channels tell the orders apart";
    // The readable copy keeps the device layout; pixel reads give RGBA.
    std::vector<uint8_t> read(p.size());
    // GetPixels32 turns away compressed outputs, so the format is set to raw just before the read;
    // the pixels computed above are not affected.
    argb.SetFormat(ProceduralTexture::kFormatRaw);
    ASSERT_TRUE(argb.GetPixels32(read.data()));
    // Equal to the RGBA texture's bytes, so the read has moved alpha from the front back to the
    // end.
    EXPECT_EQ(read, p);
}
