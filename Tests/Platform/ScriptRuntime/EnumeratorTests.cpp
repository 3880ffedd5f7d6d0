// Coroutines as the engine steps them: a method returning Enumerator is
// invoked, and the enumerator it gives is stepped through the enumerator
// interface (MoveNext, get_Current) resolved for the iterator's class.
#include <gtest/gtest.h>

#include "Platform/ScriptRuntime/Box.h"
#include "Platform/ScriptRuntime/Class.h"
#include "Platform/ScriptRuntime/Enumerator.h"
#include "Platform/ScriptRuntime/Invoke.h"
#include "Platform/ScriptRuntime/Method.h"
#include "Platform/ScriptRuntime/ObjectAllocation.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "TestScriptClasses.h"

namespace coroutines
{
// Each coroutine here has one shape that a test needs: looping, ending without a yield, throwing,
// yielding another coroutine and stepping itself. The tests read steps to see how far a body has
// run.
class Blinker : public testscripts::MonoBehaviour
{
public:
    ostrac::Enumerator Blink(int32_t times)
    {
        for (int32_t i = 0; i < times; ++i)
        {
            // Counted before the yield, so after n successful MoveNext calls steps equals n. Code
            // placed after the yield would run only on the following call.
            ++steps;
            co_yield testscripts::WaitForSeconds::Create(0.5f);
        }
    }
    ostrac::Enumerator Immediate()
    {
        // The co_return alone makes this a coroutine, so the increment waits for the first
        // MoveNext instead of happening at the call.
        ++steps;
        co_return;
    }
    ostrac::Enumerator Breaking()
    {
        // A null yield is still a step: MoveNext gives true while Current is empty. The exception
        // then comes in the second step.
        co_yield nullptr;
        ostrac::Raise<ostrac::InvalidOperationException>("lamp broke");
    }
    // Calling Immediate only creates its enumerator; whoever receives it has to step it.
    ostrac::Enumerator Nested() { co_yield Immediate(); }
    ostrac::Enumerator StepsItself()
    {
        // Needs running to hold this coroutine's own enumerator, so that MoveNext is entered again
        // while its body is executing.
        static_cast<ostrac::Iterator*>(running.GetObject())->MoveNext();
        co_return;
    }

    int32_t steps = 0;
    ostrac::Enumerator running;
};
} // namespace coroutines

OSTRAC_GAME_CLASS(coroutines::Blinker, testscripts::MonoBehaviour)
{
    OSTRAC_FIELDS(steps);
    OSTRAC_METHOD(Blink);
    OSTRAC_METHOD(Immediate);
    OSTRAC_METHOD(Breaking);
    OSTRAC_METHOD(Nested);
    OSTRAC_METHOD(StepsItself);
}

namespace
{
using ostrac::ClassOf;
using ostrac::Exception;
using ostrac::Method;
using ostrac::Object;
using ostrac::Ref;

class Coroutine : public testing::Test
{
protected:
    // Starts a coroutine method as the engine does: invoke it, keep what it returns.
    Ref<Object> Start(const char* name, void** arguments = nullptr, int32_t count = 0)
    {
        // The lookup goes by name and parameter count, so count has to match the C++ signature: 1
        // for Blink, 0 for the others.
        Method* method = ClassOf<coroutines::Blinker>()->FindMethod(name, count, ostrac::kMethodSearchInstanceOnly);
        // A method declared to return Enumerator shows the runtime IEnumerator as its return type.
        EXPECT_EQ(ClassOf<ostrac::IEnumerator>(), method->GetReturnType()->klass);
        Ref<Object> enumerator = ostrac::Invoke(method, blinker.Get(), arguments, count, &exception);
        EXPECT_FALSE(exception);
        return enumerator;
    }
    Method* Interface(const char* name)
    {
        // A name that IEnumerator does not answer is looked up on IDisposable, so one helper
        // serves MoveNext, get_Current and Dispose.
        Method* method = ClassOf<ostrac::IEnumerator>()->FindMethod(name, 0, 0);
        return method != nullptr ? method : ClassOf<ostrac::IDisposable>()->FindMethod(name, 0, 0);
    }
    bool MoveNext(Object* enumerator)
    {
        Method* moveNext = ostrac::GetVirtualMethod(enumerator, Interface("MoveNext"));
        Ref<Object> result = ostrac::Invoke(moveNext, enumerator, nullptr, 0, &exception);
        // An empty result also reads as false, so false means either that the coroutine ended or
        // that it threw. Tests tell the two apart by looking at exception.
        return result && *static_cast<bool*>(ostrac::UnboxValue(result.Get()));
    }
    Ref<Object> Current(Object* enumerator)
    {
        return ostrac::Invoke(ostrac::GetVirtualMethod(enumerator, Interface("get_Current")), enumerator, nullptr, 0,
                              &exception);
    }

    Ref<coroutines::Blinker> blinker = ostrac::New<coroutines::Blinker>();
    // Shared by all the helpers and passed to each Invoke, so it reflects the latest call: a call
    // that does not throw leaves it empty even after one that did.
    Ref<Exception> exception;
};

TEST_F(Coroutine, TheBodyRunsFromYieldToYieldOnMoveNext)
{
    int32_t times = 2;
    void* arguments[] = {&times};
    Ref<Object> enumerator = Start("Blink", arguments, 1);
    ASSERT_TRUE(enumerator);
    EXPECT_TRUE(enumerator->GetClass()->IsSubclassOf(ClassOf<ostrac::IEnumerator>()));
    // Invoking the method has run none of the body yet, and there is no current value before the
    // first step.
    EXPECT_EQ(0, blinker->steps);
    EXPECT_FALSE(Current(enumerator.Get()));

    for (int32_t step = 1; step <= 2; ++step)
    {
        EXPECT_TRUE(MoveNext(enumerator.Get()));
        EXPECT_EQ(step, blinker->steps);
        Ref<Object> current = Current(enumerator.Get());
        ASSERT_TRUE(current);
        ASSERT_EQ(ClassOf<testscripts::WaitForSeconds>(), current->GetClass());
        EXPECT_EQ(0.5f, static_cast<testscripts::WaitForSeconds*>(current.Get())->m_Seconds);
    }
    // The third call resumes after the second yield, finds i equal to times (2) and leaves the
    // loop. Current is emptied, and stepping again stays false without raising anything.
    EXPECT_FALSE(MoveNext(enumerator.Get()));
    EXPECT_FALSE(Current(enumerator.Get()));
    EXPECT_FALSE(MoveNext(enumerator.Get()));
    EXPECT_FALSE(exception);
    EXPECT_EQ(2, blinker->steps);
}

TEST_F(Coroutine, ACoroutineWithoutYieldEndsInItsFirstStep)
{
    Ref<Object> enumerator = Start("Immediate");
    EXPECT_FALSE(MoveNext(enumerator.Get()));
    EXPECT_EQ(1, blinker->steps);
}

TEST_F(Coroutine, AnExceptionInTheBodyIsThrownByMoveNextAndEndsIt)
{
    Ref<Object> enumerator = Start("Breaking");
    EXPECT_TRUE(MoveNext(enumerator.Get()));
    EXPECT_FALSE(Current(enumerator.Get()));

    EXPECT_FALSE(MoveNext(enumerator.Get()));
    ASSERT_TRUE(exception);
    EXPECT_EQ(ClassOf<ostrac::InvalidOperationException>(), exception->GetClass());
    EXPECT_TRUE(exception->GetMessage()->Equals("lamp broke"));

    // The exception is delivered once. After it the coroutine counts as finished, so another step
    // gives a plain false.
    EXPECT_FALSE(MoveNext(enumerator.Get()));
    EXPECT_FALSE(exception);
}

TEST_F(Coroutine, YieldingAnotherCoroutineHandsItsEnumerator)
{
    Ref<Object> enumerator = Start("Nested");
    EXPECT_TRUE(MoveNext(enumerator.Get()));
    Ref<Object> inner = Current(enumerator.Get());
    ASSERT_TRUE(inner);
    EXPECT_EQ(ClassOf<ostrac::Iterator>(), inner->GetClass());
    // Stepping the outer coroutine must not start the inner one; steps rises only when inner
    // itself is stepped.
    EXPECT_EQ(0, blinker->steps);
    EXPECT_FALSE(MoveNext(inner.Get()));
    EXPECT_EQ(1, blinker->steps);
}

TEST_F(Coroutine, DisposeEndsItWithoutRunningTheRest)
{
    int32_t times = 3;
    void* arguments[] = {&times};
    Ref<Object> enumerator = Start("Blink", arguments, 1);
    EXPECT_TRUE(MoveNext(enumerator.Get()));
    ostrac::Invoke(ostrac::GetVirtualMethod(enumerator.Get(), Interface("Dispose")), enumerator.Get(), nullptr, 0,
                   &exception);
    EXPECT_FALSE(exception);
    // Two of the three rounds were still to come, yet steps stays at 1 because the body is never
    // resumed.
    EXPECT_FALSE(MoveNext(enumerator.Get()));
    EXPECT_EQ(1, blinker->steps);
}

TEST_F(Coroutine, AMemberCoroutineKeepsItsObjectAlive)
{
    ostrac::Class* blinkerClass = ClassOf<coroutines::Blinker>();
    // Taken while blinker still holds the object. Dropping that reference leaves the count as it
    // was, since the enumerator keeps the object alive. Dropping the enumerator, suspended at its
    // yield, then brings the count to before - 1.
    int32_t before = blinkerClass->GetLiveObjectCount();
    int32_t times = 1;
    void* arguments[] = {&times};
    Ref<Object> enumerator = Start("Blink", arguments, 1);
    blinker = nullptr;
    EXPECT_EQ(before, blinkerClass->GetLiveObjectCount());
    EXPECT_TRUE(MoveNext(enumerator.Get()));
    enumerator = nullptr;
    EXPECT_EQ(before - 1, blinkerClass->GetLiveObjectCount());
}

TEST_F(Coroutine, ACoroutineCannotStepItself)
{
    Ref<Object> enumerator = Start("StepsItself");
    // Has to be set before the first step, as the body reads running as soon as it starts.
    blinker->running = ostrac::Enumerator::FromObject(enumerator.Get());
    EXPECT_FALSE(MoveNext(enumerator.Get()));
    ASSERT_TRUE(exception);
    EXPECT_EQ(ClassOf<ostrac::InvalidOperationException>(), exception->GetClass());
    // The object holds the enumerator and the enumerator keeps the object alive, so clearing the
    // member breaks the cycle and lets both be released.
    blinker->running = nullptr;
}
} // namespace
