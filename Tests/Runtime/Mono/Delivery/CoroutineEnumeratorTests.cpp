// Coroutines over enumerator classes written by hand rather than by the
// compiler: each class steps through the MoveNext and get_Current of its
// own, a subclass through its overrides, whichever class was started last;
// and what a step throws is logged exactly as a plain invocation of the
// same method logs it, with the stack it was thrown from.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CoroutineScripts.h"
#include "DeliveryFixture.h"
#include "Platform/ScriptRuntime/Box.h"
#include "Platform/ScriptRuntime/Class.h"
#include "Platform/ScriptRuntime/Enumerator.h"
#include "Platform/ScriptRuntime/Exception.h"
#include "Platform/ScriptRuntime/Invoke.h"
#include "Platform/ScriptRuntime/Method.h"
#include "Platform/ScriptRuntime/ObjectAllocation.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingManager.h"

namespace handwritten
{
// Steps `steps` times, noting "countdown <steps left>" at each.
class Countdown : public ostrac::Object
{
public:
    bool MoveNext()
    {
        if (steps == 0)
            return false;
        Note("countdown " + std::to_string(--steps));
        return true;
    }
    ostrac::Ref<ostrac::Object> get_Current() { return nullptr; }
    void Reset() {}

    int32_t steps = 2;
};

// Counts down louder: its own MoveNext hides the base class's.
class LoudCountdown : public Countdown
{
public:
    bool MoveNext()
    {
        if (steps == 0)
            return false;
        Note("LOUD " + std::to_string(--steps));
        return true;
    }
};

// A step that throws where the test asks it to.
class Faulty : public ostrac::Object
{
public:
    bool MoveNext()
    {
        if (throwInMoveNext)
            ostrac::Raise<ostrac::InvalidOperationException>("broken move");
        return true;
    }
    ostrac::Ref<ostrac::Object> get_Current() { ostrac::Raise<ostrac::InvalidOperationException>("broken current"); }
    void Reset() {}

    bool throwInMoveNext = false;
};
}  // namespace handwritten

OSTRAC_GAME_CLASS(handwritten::Countdown, ostrac::Object)
{
    klass.Implements<ostrac::IEnumerator>();
    OSTRAC_METHOD(MoveNext);
    OSTRAC_METHOD(get_Current);
    OSTRAC_METHOD(Reset);
}

OSTRAC_GAME_CLASS(handwritten::LoudCountdown, handwritten::Countdown)
{
    OSTRAC_METHOD(MoveNext);
}

OSTRAC_GAME_CLASS(handwritten::Faulty, ostrac::Object)
{
    klass.Implements<ostrac::IEnumerator>();
    OSTRAC_METHOD(MoveNext);
    OSTRAC_METHOD(get_Current);
    OSTRAC_METHOD(Reset);
}

namespace
{
using coroutines::Walker;
using handwritten::Countdown;
using handwritten::Faulty;
using handwritten::LoudCountdown;

class CoroutineEnumerators : public DeliveryTest
{
protected:
    CoroutineEnumerators() : walker(AddScript<Walker>(MakeGameObject("Walker"))) {}

    ostrac::Method* InterfaceMethod(const char* name) const
    {
        return ostrac::ClassOf<ostrac::IEnumerator>()->FindMethod(name, 0, 0);
    }

    MonoBehaviour& walker;
};

TEST_F(CoroutineEnumerators, ClassesStartedInTurnEachStepThroughTheirOwnMethods)
{
    ostrac::Ref<Countdown> quiet = ostrac::New<Countdown>();
    ostrac::Ref<LoudCountdown> loud = ostrac::New<LoudCountdown>();
    ostrac::Ref<Countdown> quietAgain = ostrac::New<Countdown>();
    ostrac::Enumerator compiled = InstanceOf<Walker>(walker).YieldNull();
    ostrac::Ref<LoudCountdown> loudAgain = ostrac::New<LoudCountdown>();
    for (ostrac::Object* enumerator :
         {static_cast<ostrac::Object*>(quiet.Get()), static_cast<ostrac::Object*>(loud.Get()),
          static_cast<ostrac::Object*>(quietAgain.Get()), compiled.GetObject(),
          static_cast<ostrac::Object*>(loudAgain.Get())})
        EXPECT_NE(nullptr, walker.StartCoroutineManaged(enumerator).Get());
    RunFrame();
    RunFrame();
    EXPECT_EQ((std::vector<std::string>{"countdown 1", "LOUD 1", "countdown 1", "step 1", "LOUD 1", "frame", "Update",
                                        "countdown 0", "LOUD 0", "countdown 0", "step 2", "LOUD 0", "render", "frame",
                                        "Update", "render"}),
              Journal());
    EXPECT_TRUE(walker.GetActiveCoroutines().empty());
    EXPECT_TRUE(Reports().empty());
}

TEST_F(CoroutineEnumerators, TheManagerResolvesEachClassAsTheRuntimeDoes)
{
    ScriptingManager* manager = GetScriptingManager();
    ASSERT_NE(nullptr, manager);
    ostrac::Ref<Countdown> quiet = ostrac::New<Countdown>();
    ostrac::Ref<LoudCountdown> loud = ostrac::New<LoudCountdown>();
    ostrac::Enumerator compiled = InstanceOf<Walker>(walker).YieldNull();
    ostrac::Method* moveNext = InterfaceMethod("MoveNext");
    ostrac::Method* getCurrent = InterfaceMethod("get_Current");
    // Alternating, and each class twice in a row, so that a kept answer is
    // checked against the class it was kept for.
    ostrac::Object* order[] = {quiet.Get(), loud.Get(),           loud.Get(),           compiled.GetObject(),
                               quiet.Get(), compiled.GetObject(), compiled.GetObject(), loud.Get()};
    for (ostrac::Object* enumerator : order)
    {
        SCOPED_TRACE(enumerator->GetClass()->GetName());
        const EnumeratorMethods methods = manager->ResolveEnumeratorMethods(enumerator);
        EXPECT_EQ(enumerator->GetClass(), methods.klass);
        EXPECT_EQ(ostrac::GetVirtualMethod(enumerator, moveNext), methods.moveNext);
        EXPECT_EQ(ostrac::GetVirtualMethod(enumerator, getCurrent), methods.getCurrent);
    }
    EXPECT_EQ(ostrac::ClassOf<LoudCountdown>(), manager->ResolveEnumeratorMethods(loud.Get()).moveNext->GetClass());
    EXPECT_EQ(ostrac::ClassOf<Countdown>(), manager->ResolveEnumeratorMethods(loud.Get()).getCurrent->GetClass());

    // An object that is no enumerator resolves to nothing and is refused as
    // a coroutine; the enumerator resolved next still gets its methods.
    const int32_t seven = 7;
    ostrac::Ref<ostrac::Object> notEnumerator = ostrac::BoxValue(ostrac::ClassOf<int32_t>(), &seven);
    EXPECT_EQ(nullptr, manager->ResolveEnumeratorMethods(notEnumerator.Get()).moveNext);
    EXPECT_EQ(nullptr, manager->ResolveEnumeratorMethods(nullptr).moveNext);
    EXPECT_EQ(nullptr, walker.StartCoroutineManaged(notEnumerator.Get()).Get());
    EXPECT_TRUE(Reported("Coroutine couldn't be started!", walker.GetInstanceID()));
    EXPECT_EQ(ostrac::GetVirtualMethod(quiet.Get(), moveNext), manager->ResolveEnumeratorMethods(quiet.Get()).moveNext);
}

struct ThrowingStep
{
    const char* method;
    bool throwInMoveNext;
    const char* message;
};

const ThrowingStep kThrowingSteps[] = {
    {"MoveNext", true, "broken move"},
    {"get_Current", false, "broken current"},
};

TEST_F(CoroutineEnumerators, AThrowingStepIsLoggedAsAPlainInvocationLogsIt)
{
    for (const ThrowingStep& step : kThrowingSteps)
    {
        SCOPED_TRACE(step.method);
        m_Log.Clear();
        ostrac::Ref<Faulty> faulty = ostrac::New<Faulty>();
        faulty->throwInMoveNext = step.throwInMoveNext;
        EXPECT_EQ(nullptr, walker.StartCoroutineManaged(faulty.Get()).Get());
        EXPECT_TRUE(walker.GetActiveCoroutines().empty());
        const std::vector<std::string> logged = m_Log.Texts();

        // The engine's plain invocation of the same method, logged against
        // the same behaviour.
        m_Log.Clear();
        ScriptingInvocationNoArgs invocation(ostrac::GetVirtualMethod(faulty.Get(), InterfaceMethod(step.method)));
        invocation.target = faulty.Get();
        invocation.objectInstanceID = walker.GetInstanceID();
        ScriptingExceptionPtr thrown = nullptr;
        invocation.InvokeChecked(&thrown);
        EXPECT_NE(nullptr, thrown);
        const std::vector<std::string> expected = m_Log.Texts();

        // The text names the exception and the stack it was thrown from.
        ASSERT_EQ(1u, expected.size());
        EXPECT_NE(std::string::npos, expected[0].find(step.message));
        EXPECT_NE(std::string::npos, expected[0].find(std::string("Faulty:") + step.method));
        EXPECT_EQ(expected, logged);
    }
}
}  // namespace
