// The animator's name hash and trigger parameters, and the state and
// transition records that are tested against name hashes, as scripts use them.
#include <gtest/gtest.h>

#include <zlib.h>

#include <string>
#include <vector>

#include "BindingTestFixture.h"
#include "EngineClassesForScripts.h"
#include "Managed/Engine/Animator.h"
#include "Managed/Engine/AnimatorStateInfo.h"
#include "Managed/Engine/AnimatorTransitionInfo.h"
#include "Runtime/Animation/Animator.h"
#include "Runtime/Animation/Kinetra/ControllerConstant.h"
#include "Runtime/ObjectOperations/DestroyObject.h"
#include "Tests/Runtime/Animation/Binding/AnimatorClassRegistration.h"

using namespace ostrac::literals;
using ostrac::Ref;
using ScriptAnimator = MoxelEngine::Animator;

namespace
{
// The checksum is unsigned but scripts get a signed int, so names whose top bit is set hash to
// negative numbers. The hash records and parameter ids below are built through this same call.
int32_t Hash(const char* name) { return ScriptAnimator::StringToHash(ostrac::String::Create(name)); }

class AnimatorScripts : public BindingTest
{
protected:
    void SetUp() override { RegisterEngineClassesForScripts({&RegisterClassInfoOf<::Animator>}); }
};

// The standard CRC-32 check values, so the hash is zlib's and not the
// engine's own table checksum.
TEST_F(AnimatorScripts, StringToHashIsTheStandardCrc32)
{
    // The expected values are unsigned and are cast before comparing: 0xE8B7BE43 is past the
    // largest int32_t, so a script reads the hash of "a" as -390611389.
    const std::pair<const char*, uint32_t> cases[] = {
        {"", 0u},
        {"a", 0xE8B7BE43u},
        {"123456789", 0xCBF43926u},
        {"The quick brown fox jumps over the lazy dog", 0x414FA339u},
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(static_cast<int32_t>(expected), Hash(name)) << name;
    // A null name is not an error: it hashes to 0, the same as the empty name in the table.
    EXPECT_EQ(0, ScriptAnimator::StringToHash(nullptr));
    // Computed by zlib itself over the four bytes, without the closing zero, so the match does not
    // rest on the constants above alone.
    EXPECT_EQ(static_cast<int32_t>(crc32(0L, reinterpret_cast<const Bytef*>("Open"), 4)), Hash("Open"));
    // The name ends at its first zero, as the controller builder's names do.
    EXPECT_EQ(Hash("Ope"), ScriptAnimator::StringToHash(ostrac::String::Create("Ope\0n", 5)));
    // UTF-8 bytes, not UTF-16 units: "é" is C3 A9.
    const uint8_t accented[] = {0xC3, 0xA9};
    EXPECT_EQ(static_cast<int32_t>(crc32(0L, accented, 2)),
              ScriptAnimator::StringToHash(ostrac::String::Create("\xC3\xA9")));
}

TEST_F(AnimatorScripts, IsNameMatchesTheFullPathTheNameAndTheShortName)
{
    // The record is a plain value that needs no animator. Its hashes are filled in by hand, and
    // IsName is true when the hash of its argument equals any of the three name fields.
    MoxelEngine::AnimatorStateInfo info{};
    info.m_FullPath = Hash("Base Layer.Locomotion.Walk");
    info.m_Path = Hash("Locomotion.Walk");
    info.m_Name = Hash("Walk");
    info.m_Tag = Hash("Moving");
    for (const char* name : {"Base Layer.Locomotion.Walk", "Locomotion.Walk", "Walk"})
        EXPECT_TRUE(info.IsName(ostrac::String::Create(name))) << name;
    EXPECT_FALSE(info.IsName("Run"_str));
    // "Moving" is in the record, but only as the tag. Names and tags are matched separately, in
    // both directions.
    EXPECT_FALSE(info.IsName("Moving"_str));
    EXPECT_TRUE(info.IsTag("Moving"_str));
    EXPECT_FALSE(info.IsTag("Walk"_str));
    EXPECT_EQ(info.m_Name, info.shortNameHash());
    EXPECT_EQ(info.m_Path, info.nameHash());
    EXPECT_EQ(info.m_FullPath, info.fullPathHash());
    // Any value other than zero has to read as looping; 7 would fail a comparison with 1.
    info.m_Loop = 7;
    EXPECT_TRUE(info.loop());
}

TEST_F(AnimatorScripts, TransitionsMatchTheirNameThenTheirFullPath)
{
    MoxelEngine::AnimatorTransitionInfo info{};
    info.m_Name = Hash("Walk -> Run");
    info.m_FullPath = Hash("Base Layer.Walk -> Base Layer.Run");
    info.m_UserName = Hash("Hurry");
    EXPECT_TRUE(info.IsName("Walk -> Run"_str));
    EXPECT_TRUE(info.IsName("Base Layer.Walk -> Base Layer.Run"_str));
    // The user name is stored beside the other two hashes but answers only to IsUserName.
    EXPECT_FALSE(info.IsName("Hurry"_str));
    EXPECT_TRUE(info.IsUserName("Hurry"_str));

    // The type is read as bits: 2 marks an entry transition and 4 an exit one, so 6 is both and 0
    // neither.
    const std::tuple<int32_t, bool, bool> kinds[] = {{0, false, false}, {2, true, false}, {4, false, true}, {6, true, true}};
    for (const auto& [type, entry, exit] : kinds)
    {
        info.m_TransitionType = type;
        EXPECT_EQ(entry, info.entry()) << type;
        EXPECT_EQ(exit, info.exit()) << type;
    }
}

TEST_F(AnimatorScripts, TriggersAreSetAndResetByNameOnly)
{
    Ref<ScriptAnimator> animator = Create("Door")->AddComponent<ScriptAnimator>();
    ASSERT_TRUE(animator);
    ::Animator* native = NativeOf<::Animator>(animator.Get());
    EXPECT_EQ(nullptr, animator->runtimeAnimatorController().Get());
    // A controller whose one parameter is the trigger "Open".
    kinetra::memory::ChainedAllocator arena(1024);
    // The constant and the arena behind it live on the stack until the test ends, and the
    // controller that is given the constant is destroyed before that.
    kinetra::ControllerConstant constant;
    constant.m_Values = kinetra::MakeValueArrayConstant(kinetra::kTriggerValueType, 1, arena);
    // A parameter is known by the hash of its name, kept unsigned here, while GetTrigger below
    // takes the signed form.
    constant.m_Values->m_ValueArray[0].m_ID = static_cast<uint32_t>(Hash("Open"));
    // The defaults are laid out from m_Values, so that array has to exist first.
    constant.m_DefaultValues = kinetra::MakeValueArray(*constant.m_Values, arena);
    RegisterAnimatorClassesForTest();
    auto* controller = ProduceObject<AnimatorController>();
    controller->SetController(&constant, {});
    controller->AwakeFromLoad(0);
    native->SetRuntimeAnimatorController(controller);
    // The controller is filled and awake before the animator gets it, and the evaluation data is
    // made last, before the first trigger call.
    native->CreateEvaluationData();

    animator->SetTrigger("Open"_str);
    EXPECT_TRUE(native->GetTrigger(Hash("Open")));
    animator->ResetTrigger("Open"_str);
    EXPECT_FALSE(native->GetTrigger(Hash("Open")));

    // A name that is no trigger changes nothing; the script is told once per call.
    animator->SetTrigger("Close"_str);
    EXPECT_FALSE(native->GetTrigger(Hash("Close")));
    EXPECT_EQ(std::vector<std::string>{"Parameter 'Close' does not exist."}, Reports());
    // Without clearing, the message about 'Close' would still be in the list compared for 'Shut'.
    m_Log.Clear();
    animator->ResetTrigger("Shut"_str);
    EXPECT_EQ(std::vector<std::string>{"Parameter 'Shut' does not exist."}, Reports());

    // The animator goes before the controller it uses. The script reference outlives its engine
    // side, which is what the last call needs in order to raise.
    MoxelEngine::Object::DestroyImmediate(animator);
    DestroySingleObject(controller);
    EXPECT_EQ(kNullReference, RaisedBy([&] { animator->SetTrigger("Open"_str); }));
}
}  // namespace
