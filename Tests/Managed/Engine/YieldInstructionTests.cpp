// The yield instructions carry what the scheduler reads, in the layout it
// reads it; the coroutine handle's finalizer hands its native pointer to
// the engine through the one internal call, null included.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "Managed/Engine/YieldInstructions.h"
#include "Platform/ScriptRuntime/Class.h"
#include "Platform/ScriptRuntime/ClassOf.h"
#include "Platform/ScriptRuntime/Field.h"
#include "Platform/ScriptRuntime/Finalizer.h"
#include "Platform/ScriptRuntime/ObjectAllocation.h"
#include "Runtime/InternalCalls/CoroutineCalls.h"

namespace
{
std::vector<void*> g_Released;

void RecordRelease(ostrac::Object* handle)
{
    g_Released.push_back(static_cast<MoxelEngine::Coroutine*>(handle)->m_Ptr);
}

TEST(YieldInstructions, WaitForSecondsKeepsItsSecondsUnchanged)
{
    for (float seconds : {0.5f, 0.0f, -2.0f})
    {
        ostrac::Ref<MoxelEngine::WaitForSeconds> wait = MoxelEngine::WaitForSeconds::Create(seconds);
        EXPECT_EQ(seconds, wait->m_Seconds);
    }
}

TEST(YieldInstructions, TheSchedulersFieldsFollowTheHeaderAndTheClassesShareOneBase)
{
    ostrac::Class* base = ostrac::ClassOf<MoxelEngine::YieldInstruction>();
    for (ostrac::Class* klass :
         {ostrac::ClassOf<MoxelEngine::WaitForSeconds>(), ostrac::ClassOf<MoxelEngine::WaitForFixedUpdate>(),
          ostrac::ClassOf<MoxelEngine::WaitForEndOfFrame>(), ostrac::ClassOf<MoxelEngine::Coroutine>(),
          ostrac::ClassOf<MoxelEngine::AsyncOperation>()})
    {
        SCOPED_TRACE(klass->GetName());
        EXPECT_EQ(base, klass->GetParent());
        EXPECT_STREQ("MoxelEngine", klass->GetNamespace());
    }
    constexpr int kHeaderSize = 16;
    EXPECT_EQ(kHeaderSize, ostrac::ClassOf<MoxelEngine::WaitForSeconds>()->FindField("m_Seconds")->GetOffset());
    EXPECT_EQ(kHeaderSize, ostrac::ClassOf<MoxelEngine::Coroutine>()->FindField("m_Ptr")->GetOffset());
    EXPECT_EQ(kHeaderSize, ostrac::ClassOf<MoxelEngine::AsyncOperation>()->FindField("m_Ptr")->GetOffset());
}

TEST(YieldInstructions, AFinalizedCoroutineHandleReleasesItsPointerNullIncluded)
{
    MoxelEngine::Calls::Coroutine::ReleaseCoroutine.Register(&RecordRelease);
    int record = 0;
    {
        ostrac::Ref<MoxelEngine::Coroutine> running = ostrac::New<MoxelEngine::Coroutine>();
        running->m_Ptr = &record;
        ostrac::Ref<MoxelEngine::Coroutine> empty = ostrac::New<MoxelEngine::Coroutine>();
    }
    ostrac::RunPendingFinalizers();
    EXPECT_THAT(g_Released, testing::UnorderedElementsAre(&record, nullptr));
}
}  // namespace
