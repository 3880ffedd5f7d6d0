// The procedural service: its queues, packing run, load counting,
// destruction while computing, shutdown step and kit budgets.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <thread>

#include "Runtime/Images/ImageReference.h"
#include "Runtime/Images/TextureFormat.h"
#include "Runtime/Procedural/SubstanceSystem.h"
#include "Tests/Runtime/Procedural/ProceduralFixture.h"
#include "Tests/Support/LogCapture.h"

namespace
{
using SubstanceSystemTest = ProceduralFixture;

// Sets only the first scalar, the one these tests read back; the other members keep what
// SubstanceValue's default construction gives them.
SubstanceValue Value(float x)
{
    SubstanceValue value;
    value.scalar[0] = x;
    return value;
}
}  // namespace

// Input for a linked material is first staged, then moved into the queued update when the material
// itself is requested. The test follows one value through these stages: staged count 1 and then 0,
// queued count 1, and at the end the material's own input.
TEST_F(SubstanceSystemTest, LinkedMaterialQueuedTwiceHasOneUpdateAndTakesItsStagedInput)
{
    ProceduralTexture& texture = MakeTexture(kBlendOutput);
    ProceduralMaterial& material = MakeMaterial(&MakeArchive(), {&texture}, ProceduralMaterial::kLoadingNothing);
    // Packing comes first because input for a material still waiting for its handle takes another
    // path: it is written at once and never staged.
    PackSubstances({&material});
    ASSERT_NE(material.GetSubstanceHandle(), nullptr);

    m_System.QueueInput(&material, "tint", Value(0.5f));
    EXPECT_EQ(m_System.CountStagedUpdates(), 1u);
    // The first request takes the staged input along into the queue. The second has to find that
    // update instead of adding another, so the queued count is 1 and not 2.
    m_System.QueueSubstance(&material);
    m_System.QueueSubstance(&material);
    EXPECT_EQ(m_System.CountStagedUpdates(), 0u);
    ASSERT_EQ(m_System.CountQueuedUpdates(), 1u);
    // The pointer belongs to the system's queue, so it is read before the pump below lets the
    // update be consumed.
    const SubstanceUpdate* update = m_System.FindQueuedUpdate(&material);
    ASSERT_NE(update, nullptr);
    ASSERT_EQ(update->inputs.count("tint"), 1u);
    EXPECT_EQ(update->inputs.at("tint").scalar[0], 0.5f);
    ASSERT_TRUE(PumpUntilComputed(texture));
    EXPECT_EQ(material.FindInput("tint")->value.scalar[0], 0.5f);
}

// Staged input lives only until the next Update unless a request for its material picks it up.
// Here none does, so 0.75 is discarded and the material's input stays at 0.
TEST_F(SubstanceSystemTest, StagedInputWithoutRebuildIsDroppedAtTheNextUpdate)
{
    ProceduralTexture& texture = MakeTexture(kBlendOutput);
    ProceduralMaterial& material = MakeMaterial(&MakeArchive(), {&texture}, ProceduralMaterial::kLoadingNothing);
    PackSubstances({&material});
    m_System.QueueInput(&material, "tint", Value(0.75f));
    ASSERT_EQ(m_System.CountStagedUpdates(), 1u);
    m_System.Update(0);
    EXPECT_EQ(m_System.CountStagedUpdates(), 0u);
    EXPECT_EQ(material.FindInput("tint")->value.scalar[0], 0.0f);
}

TEST_F(SubstanceSystemTest, InputForAMaterialWaitingForPackingIsSetAtOnce)
{
    ProceduralTexture& texture = MakeTexture(kBlendOutput);
    ProceduralMaterial& material = MakeMaterial(&MakeArchive(), {&texture}, ProceduralMaterial::kLoadingNothing);
    // Order matters: the material must already be waiting for packing when the input arrives.
    // There is no handle yet to compute with, so the value goes straight into the material and
    // nothing is staged.
    m_System.QueueLoading(&material);
    m_System.QueueInput(&material, "tint", Value(0.25f));
    EXPECT_EQ(material.FindInput("tint")->value.scalar[0], 0.25f);
    EXPECT_EQ(m_System.CountStagedUpdates(), 0u);
}

// Two materials start without a handle and differ only in how they are queued: QueueSubstance asks
// for textures, QueueLoading asks for packing alone. The first must end with a computed texture,
// the second with a handle and its placeholder.
TEST_F(SubstanceSystemTest, RequestWhileUnlinkedInPlayModeGeneratesAfterPackingOtherwiseOnlyPacks)
{
    ProceduralTexture& requested = MakeTexture(kBlendOutput);
    ProceduralMaterial& generated = MakeMaterial(&MakeArchive(), {&requested}, ProceduralMaterial::kLoadingNothing);
    ProceduralTexture& plain = MakeTexture(kBlendOutput);
    ProceduralMaterial& packed = MakeMaterial(&MakeArchive(), {&plain}, ProceduralMaterial::kLoadingNothing);
    EXPECT_EQ(m_System.CountQueuedUpdates(), 0u) << "behaviour 0 requests nothing on awake";

    m_System.QueueSubstance(&generated);
    // The flag remembers the request until packing has given the material a handle; without it the
    // generation asked for here would be lost.
    EXPECT_TRUE(generated.HasFlag(ProceduralMaterial::kFlagRequestedWhileUnlinked));
    m_System.QueueLoading(&packed);
    ASSERT_TRUE(PumpUntilComputed(requested));
    // The second material may be packed later than the first is computed, so it gets its own wait.
    // Only once it is linked and loading has finished does a placeholder prove that nothing was
    // generated, and not merely that it is still to come.
    ASSERT_TRUE(PumpUntil([&] { return packed.GetSubstanceHandle() != nullptr && m_System.IsLoadingFinished(); }));
    EXPECT_EQ(plain.GetUploadState(), ProceduralTexture::kStatePlaceholder);
}

// NotifyLoadStarted opens a new load, and IsLoadingFinished answers for the current one only. The
// first material is left pending on purpose, to show that it counts against its own load and not
// against the next.
TEST_F(SubstanceSystemTest, LoadingFinishesWhenTheCurrentLoadsMaterialsAreIntegrated)
{
    m_System.NotifyLoadStarted();
    ProceduralTexture& first = MakeTexture(kBlendOutput);
    MakeMaterial(&MakeArchive(), {&first}, ProceduralMaterial::kLoadingNothing, 0, false);
    // Queued by hand, unlike the second material below, which enters loading without a
    // QueueLoading call in this test.
    m_System.QueueLoading(m_Materials.back());
    EXPECT_FALSE(m_System.IsLoadingFinished());

    m_System.NotifyLoadStarted();
    EXPECT_TRUE(m_System.IsLoadingFinished()) << "an earlier load's material does not hold this one back";
    ProceduralTexture& second = MakeTexture(kBlendOutput);
    MakeMaterial(&MakeArchive(), {&second});
    EXPECT_FALSE(m_System.IsLoadingFinished());
    ASSERT_TRUE(PumpUntil([&] { return m_System.IsLoadingFinished(); }));
    // Loading may count as finished only after the results are in the texture; a count lowered as
    // soon as the worker is done would let this state still be the placeholder.
    EXPECT_EQ(second.GetUploadState(), ProceduralTexture::kStateComputed) << "integrated before it counts as done";
}

TEST_F(SubstanceSystemTest, DestroyingAMaterialWhileItComputesWaitsAndDiscardsItsResults)
{
    // A computation may end before the test sees it run; a new material then tries again.
    constexpr int kAttempts = 8;
    for (int attempt = 0; attempt < kAttempts; ++attempt)
    {
        // Each attempt makes a new texture and material, so an attempt that came too late leaves
        // no computed state behind for the next.
        ProceduralTexture& texture = MakeTexture(kBlendOutput);
        ProceduralMaterial& material = MakeMaterial(&MakeArchive(), {&texture},
                                                    ProceduralMaterial::kLoadingGenerate, 0, false);
        // 512 x 512 pixels: long enough to be seen computing.
        material.FindInput("$outputsize")->value.scalar[0] = 9;
        // The input holds exponents of two, one for each side: 2^9 = 512.
        material.FindInput("$outputsize")->value.scalar[1] = 9;
        // The size has to be in place before this call, since awakening with kLoadingGenerate is
        // what starts the packing and computing watched below.
        material.AwakeFromLoad(Material::kAwakeFromCode);
        bool sawComputing = false;
        const auto end = std::chrono::steady_clock::now() + kBoundedWait;
        // The loop ends when this material is seen computing, when a finished update shows that
        // the moment was missed, or when the time is up. It calls Wake but not Update, so a
        // finished update is not integrated in the meantime.
        while (!sawComputing && m_System.CountFinishedUpdates() == 0 && std::chrono::steady_clock::now() < end)
        {
            m_System.Wake();
            sawComputing = m_System.GetProcessingMaterial() == &material;
        }
        if (!sawComputing)
        {
            // The missed computation is integrated before the next attempt; otherwise its finished
            // update would end that attempt's loop at the first check.
            ASSERT_TRUE(PumpUntil([&] { return m_System.IsLoadingFinished(); }));
            continue;
        }
        // Destruction has to block until the worker has left this material. Afterwards the
        // reference is used only for its address, never to reach the object.
        Forget(material);
        EXPECT_NE(m_System.GetProcessingMaterial(), &material) << "returned only after the computation";
        EXPECT_EQ(m_System.CountFinishedUpdates(), 0u);
        // Update is where finished results would be integrated. The texture outlives its material,
        // so it would show the computed state if the results had been kept.
        m_System.Update(0);
        EXPECT_NE(texture.GetUploadState(), ProceduralTexture::kStateComputed);
        return;
    }
    FAIL() << "no computation was seen running";
}

// An ordinary Update could move the animated material's $time on to the game time 5 and leave
// updates queued. The shutdown step must do neither, so both counts are 0 and $time keeps its 0.
TEST_F(SubstanceSystemTest, ShuttingDownNeitherAnimatesNorKeepsQueuedUpdates)
{
    ProceduralTexture& texture = MakeTexture(kBlendOutput);
    ProceduralMaterial& material = MakeMaterial(&MakeArchive(), {&texture}, ProceduralMaterial::kLoadingNothing,
                                                ProceduralMaterial::kFlagAnimated);
    PackSubstances({&material});
    m_System.QueueSubstance(&material);
    m_System.SetGameTime(5.0f);
    m_System.Update(SubstanceSystem::kUpdateShuttingDown);
    EXPECT_EQ(m_System.CountQueuedUpdates(), 0u);
    EXPECT_EQ(m_System.CountStagedUpdates(), 0u);
    EXPECT_EQ(material.FindInput("$time")->value.scalar[0], 0.0f);
}

TEST_F(SubstanceSystemTest, BudgetRaisesStepByStepAndStopsAtTheLimitlessLevel)
{
    ProceduralTexture& texture = MakeTexture(kBlendOutput);
    ProceduralMaterial& material = MakeMaterial(&MakeArchive(), {&texture}, ProceduralMaterial::kLoadingNothing);
    PackSubstances({&material});
    // Two raises lead from level 0 to level 2, whose budget is 256 MiB; the handle itself is asked
    // as well, to show that the new level reaches the Substance library.
    m_System.RaiseMemoryBudget(&material);
    m_System.RaiseMemoryBudget(&material);
    EXPECT_EQ(material.GetBudgetLevel(), 2);
    EXPECT_EQ(SubstanceGetMemoryBudget(material.GetSubstanceHandle()), 256u * 1048576u);
    // Level 3 has no limit, while level 4 means a single byte. A raise that went one step past 3
    // would therefore starve the material instead of giving it more.
    material.SetBudgetLevel(3);
    m_System.RaiseMemoryBudget(&material);
    EXPECT_EQ(material.GetBudgetLevel(), 3);
}

// The system remembers whose budget it set last. When another material takes over, the previous
// handle drops to its idle budget, except when both materials hold the same handle.
TEST_F(SubstanceSystemTest, PreviousHandleGoesIdleWithOneByteUnlessItIsShared)
{
    ProceduralTexture& a = MakeTexture(kBlendOutput);
    ProceduralTexture& b = MakeTexture(kBlendOutput);
    ProceduralTexture& c = MakeTexture(kBlendOutput);
    ProceduralMaterial& first = MakeMaterial(&MakeArchive(), {&a}, ProceduralMaterial::kLoadingNothing);
    ProceduralMaterial& other = MakeMaterial(&MakeArchive(), {&b}, ProceduralMaterial::kLoadingNothing);
    ProceduralMaterial& sharing = MakeMaterial(&MakeArchive(), {&c}, ProceduralMaterial::kLoadingNothing);
    // Packed in separate runs, the first material gets a handle of its own; the two packed
    // together share one, which the assertion below confirms before the sharing case relies on it.
    PackSubstances({&first});
    PackSubstances({&other, &sharing});
    ASSERT_EQ(other.GetSubstanceHandle(), sharing.GetSubstanceHandle());
    first.SetBudgetLevel(1);
    m_System.UpdateMemoryBudget(&first);
    EXPECT_EQ(SubstanceGetMemoryBudget(first.GetSubstanceHandle()), 128u * 1048576u);
    m_System.UpdateMemoryBudget(&other);
    EXPECT_EQ(SubstanceGetMemoryBudget(first.GetSubstanceHandle()), 1u) << "idle level 4";
    other.SetBudgetLevel(2);
    m_System.UpdateMemoryBudget(&other);
    sharing.SetIdleBudgetLevel(0);
    other.SetIdleBudgetLevel(1);
    // Both materials hold one handle, so applying the previous material's idle level 1 would leave
    // 128 MiB on it. The expected 64 MiB is the generation level 0 of the material taking over.
    m_System.UpdateMemoryBudget(&sharing);
    EXPECT_EQ(SubstanceGetMemoryBudget(sharing.GetSubstanceHandle()), 64u * 1048576u) << "only the generation budget";
}

TEST_F(SubstanceSystemTest, TextureInputsOfDestroyedMaterialsAreSkippedAndASecondReleaseDoesNothing)
{
    ProceduralTexture& a = MakeTexture(kImageOutput);
    ProceduralTexture& b = MakeTexture(kImageOutput);
    ProceduralMaterial& kept = MakeMaterial(&MakeArchive(), {&a}, ProceduralMaterial::kLoadingNothing);
    ProceduralMaterial& gone = MakeMaterial(&MakeArchive(), {&b}, ProceduralMaterial::kLoadingNothing);
    ASSERT_EQ(kept.GetTextureInputSlots().size(), 1u);
    // Registration and release need only a distinct pointer to group users under, so the
    // material's own address serves as the key. It points to no Substance handle and must not
    // reach the library.
    SubstanceHandle* handle = reinterpret_cast<SubstanceHandle*>(&kept);
    kept.GetTextureInputSlots()[0].image = new Image(2, 2, kTexFormatRGBA32);
    m_System.RegisterTextureInputUser(handle, &kept);
    m_System.RegisterTextureInputUser(handle, &gone);
    // The destroyed material stays registered under the key; the release has to notice that it is
    // gone and still clear the image of the one that remains.
    Forget(gone);
    m_System.ReleaseTextureInputs(handle);
    EXPECT_EQ(kept.GetTextureInputSlots()[0].image, nullptr);
    // A new image makes the second release observable: were the users still registered, this slot
    // would be emptied too.
    kept.GetTextureInputSlots()[0].image = new Image(2, 2, kTexFormatRGBA32);
    m_System.ReleaseTextureInputs(handle);
    EXPECT_NE(kept.GetTextureInputSlots()[0].image, nullptr) << "the handle's set was emptied";
}

TEST(SubstanceMemoryBudget, LevelsGiveTheirBudgets)
{
    // Levels 0 to 2 double from 64 MiB to 256 MiB, and 3 gives 0, which stands for no limit. The
    // idle level 4 and the out-of-range -1 both give one byte.
    const struct
    {
        int level;
        uint64_t bytes;
    } cases[] = {{0, 0x4000000u}, {1, 0x8000000u}, {2, 0x10000000u}, {3, 0}, {4, 1}, {-1, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(GetSubstanceMemoryBudget(c.level), c.bytes) << c.level;
}

TEST(SubstanceSystemThread, WorkerCarriesTheNameItsFirstCharactersGoToTheSystem)
{
    // The constant is 20 characters long, while Linux keeps at most 15 for a thread name, so the
    // test checks the constant and not what the system reports.
    EXPECT_STREQ(SubstanceSystem::kThreadName, "MoxelSubstanceThread");
    ASSERT_NE(GetSubstanceSystem(), nullptr);
    EXPECT_EQ(GetProceduralTextureSystem(), GetSubstanceSystem());
}

TEST_F(SubstanceSystemTest, OutputsOfUnknownUIDsAreDroppedSilentlyAndOfChangedOnesWithAWarning)
{
    ProceduralTexture& texture = MakeTexture(kBlendOutput);
    ProceduralTexture& other = MakeTexture(kImageOutput);
    ProceduralMaterial& material = MakeMaterial(&MakeArchive(), {&texture}, ProceduralMaterial::kLoadingNothing);
    PackSubstances({&material});
    SubstanceHandle* handle = material.GetSubstanceHandle();
    ASSERT_NE(handle, nullptr);
    // With the map empty, the UID of the output is unknown. That is the silent case, as opposed to
    // an entry whose texture no longer belongs to the UID.
    m_System.GetOutputTextures().clear();
    {
        // The inner scope ends this capture before the second begins, so the single message
        // counted below can only come from the second call.
        LogCapture log;
        SubstanceSystem::OnOutputReady(handle, 0, 0);
        EXPECT_TRUE(log.Messages().empty());
    }
    // The UID is present but leads to a texture that is linked to another output, which is what
    // makes the callback warn.
    m_System.GetOutputTextures()[texture.GetLinkedUID()] = &other;
    LogCapture log;
    SubstanceSystem::OnOutputReady(handle, 0, 0);
    char expected[64];
    // %08x pads the UID with zeros to eight digits; the whole message is then 61 characters and
    // fits the buffer with its terminator.
    std::snprintf(expected, sizeof(expected), "Received Substance output %08x with no associated texture",
                  texture.GetLinkedUID());
    ASSERT_EQ(log.Messages().size(), 1u);
    EXPECT_EQ(log.Messages()[0], expected);
    // The map holds plain pointers to this test's textures, so the entry is removed before they go
    // away.
    m_System.GetOutputTextures().clear();
}

TEST_F(SubstanceSystemTest, FailedRetrievalLeavesNoEntrySoTheTextureKeepsItsContent)
{
    ProceduralTexture& texture = MakeTexture(kBlendOutput);
    ProceduralMaterial& material = MakeMaterial(&MakeArchive(), {&texture}, ProceduralMaterial::kLoadingNothing);
    PackSubstances({&material});
    // The material was packed but never computed, so the handle has no output to hand over and the
    // retrieval fails.
    SubstanceOutputs outputs;
    LogCapture log;
    EXPECT_FALSE(SubstanceSystem::RetrieveOutputInto(outputs, &texture, material.GetSubstanceHandle(),
                                                     texture.GetLinkedUID(), material.GetInstanceID()));
    // An entry without data would be taken for a result at integration; leaving none is what keeps
    // the old content.
    EXPECT_TRUE(outputs.empty());
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].message, "Failed to retrieve substance texture data");
    EXPECT_EQ(log.Entries()[0].instanceID, material.GetInstanceID());
}

TEST_F(SubstanceSystemTest, InputsAndRequestsArrivingWhileSeveralMaterialsPackAndComputeAllTakeEffect)
{
    // Each round the main thread asks again while the worker packs or
    // computes what it asked before; the last value of each material wins,
    // and every material is packed once: each shared handle counts exactly
    // the materials holding it. Timing decides what overlaps, so the whole
    // scene plays several times.
    constexpr int kTrials = 40;
    constexpr int kMaterials = 6;
    constexpr int kRounds = 20;
    for (int trial = 0; trial < kTrials; ++trial)
    {
        std::vector<ProceduralTexture*> textures;
        std::vector<ProceduralMaterial*> materials;
        for (int i = 0; i < kMaterials; ++i)
        {
            textures.push_back(&MakeTexture(kBlendOutput));
            // Made with the fixture's defaults, the materials start loading at once, so the first
            // rounds already meet packing under way.
            materials.push_back(&MakeMaterial(&MakeArchive(), {textures.back()}));
        }
        for (int round = 1; round <= kRounds; ++round)
        {
            for (ProceduralMaterial* material : materials)
            {
                // The request has to follow before the Update below, because staged input that no
                // request has picked up is dropped there.
                m_System.QueueInput(material, "tint", Value(static_cast<float>(round)));
                material->RebuildTextures();
            }
            // There is no waiting between rounds, so new input can meet an update that is queued,
            // computing or finished.
            m_System.Update(0);
        }
        ASSERT_TRUE(PumpUntil([&] { return m_System.IsLoadingFinished(); }));
        std::map<const SubstanceLinkedHandle*, int> holders;
        for (int i = 0; i < kMaterials; ++i)
        {
            EXPECT_FALSE(materials[i]->HasFlag(ProceduralMaterial::kFlagBroken)) << i;
            EXPECT_EQ(materials[i]->FindInput("tint")->value.scalar[0], static_cast<float>(kRounds)) << i;
            EXPECT_EQ(textures[i]->GetUploadState(), ProceduralTexture::kStateComputed) << i;
            // Counts how many materials hold each linked handle, for comparison with the handle's
            // own reference count: a material packed twice would leave one reference more than
            // there are holders.
            ++holders[materials[i]->GetLinkedHandle()];
        }
        ASSERT_EQ(holders.count(nullptr), 0u);
        for (const auto& [linked, count] : holders)
            EXPECT_EQ(linked->referenceCount.load(), count) << "a material was packed twice";
        EXPECT_EQ(m_System.CountQueuedUpdates(), 0u);
        EXPECT_EQ(m_System.CountFinishedUpdates(), 0u);
    }
}
