// Bodies and registrations of the coroutine test scripts.
#include "CoroutineScripts.h"

#include <utility>

#include "DeliveryFixture.h"
#include "Managed/Engine/YieldInstructions.h"
#include "Platform/ScriptRuntime/Box.h"
#include "Platform/ScriptRuntime/Class.h"
#include "Platform/ScriptRuntime/ClassOf.h"
#include "Platform/ScriptRuntime/Exception.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace coroutines
{
// Supplies the coroutine bodies that the tests start by name or by the enumerator a method
// returns. Most note an entry on each side of a yield, so the journal shows where the engine
// resumed them. The counters loops and awaits number the starts and tell several runs of one body
// apart.
void Walker::Update()
{
    Note("Update");
    // The hook is taken out before it is called, so it runs once, and a hook that sets onUpdate
    // again does not destroy itself while running.
    if (auto hook = std::exchange(onUpdate, nullptr))
        hook(*this);
}

ostrac::Enumerator Walker::Immediate()
{
    Note("immediate");
    // With no co_yield in the body, this statement is what makes it a coroutine.
    co_return;
}

ostrac::Enumerator Walker::YieldNull()
{
    Note("step 1");
    co_yield nullptr;
    Note("step 2");
}

ostrac::Enumerator Walker::YieldZeroSeconds()
{
    Note("step 1");
    co_yield MoxelEngine::WaitForSeconds::Create(0.0f);
    Note("step 2");
}

ostrac::Enumerator Walker::YieldSeconds()
{
    Note("step 1");
    co_yield MoxelEngine::WaitForSeconds::Create(0.03f);
    Note("step 2");
}

ostrac::Enumerator Walker::YieldFixedUpdate()
{
    Note("step 1");
    co_yield MoxelEngine::WaitForFixedUpdate::Create();
    Note("step 2");
}

ostrac::Enumerator Walker::YieldEndOfFrame()
{
    Note("step 1");
    co_yield MoxelEngine::WaitForEndOfFrame::Create();
    Note("step 2");
}

ostrac::Enumerator Walker::YieldNumber()
{
    Note("step 1");
    const int32_t seven = 7;
    co_yield ostrac::BoxValue(ostrac::ClassOf<int32_t>(), &seven);
    Note("step 2");
}

ostrac::Enumerator Walker::Inner()
{
    Note("inner");
    // Read anew on each pass. With 2, Inner yields in its start and in the first frame, then ends
    // in the second; with 0 it would end in its first step.
    for (int32_t frame = 0; frame < innerFrames; ++frame)
        co_yield nullptr;
    Note("inner done");
}

ostrac::Enumerator Walker::Await(ostrac::Object* awaited)
{
    // The name lives in the coroutine, so the second note keeps its number even after later starts
    // have raised the counter.
    const std::string name = "await " + std::to_string(++awaits);
    Note(name + " 1");
    co_yield ostrac::Ref<ostrac::Object>(awaited);
    Note(name + " 2");
}

ostrac::Enumerator Walker::AwaitInTurn(ostrac::Object* first, ostrac::Object* second)
{
    Note("turn 1");
    co_yield ostrac::Ref<ostrac::Object>(first);
    Note("turn 2");
    co_yield ostrac::Ref<ostrac::Object>(second);
    Note("turn 3");
}

ostrac::Enumerator Walker::Loop(ostrac::Object* awaited)
{
    const std::string name = "loop " + std::to_string(++loops);
    // Null is tested before its class is asked for. A boxed number fails the class test and goes
    // straight to the loop.
    if (awaited != nullptr && awaited->GetClass()->IsSubclassOf(ostrac::ClassOf<MoxelEngine::Coroutine>()))
        co_yield ostrac::Ref<ostrac::Object>(awaited);
    for (;;)
    {
        Note(name);
        co_yield nullptr;
    }
}

ostrac::Enumerator Walker::Throw()
{
    Note("step 1");
    co_yield nullptr;
    // Thrown after a yield, so the start has already succeeded.
    ostrac::Raise<ostrac::InvalidOperationException>("broken step");
}
}  // namespace coroutines

// Bodies the tests start by name are registered here under the same spelling.
OSTRAC_GAME_CLASS(coroutines::Walker, MoxelEngine::MonoBehaviour)
{
    OSTRAC_METHOD(Immediate);
    OSTRAC_METHOD(YieldNull);
    OSTRAC_METHOD(YieldZeroSeconds);
    OSTRAC_METHOD(YieldSeconds);
    OSTRAC_METHOD(YieldFixedUpdate);
    OSTRAC_METHOD(YieldEndOfFrame);
    OSTRAC_METHOD(YieldNumber);
    OSTRAC_METHOD(Inner);
    OSTRAC_METHOD(Await);
    OSTRAC_METHOD(Loop);
    OSTRAC_METHOD(Throw);
}
