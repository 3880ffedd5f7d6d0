// Script stack traces on the engine assembly: the script manager finds the
// engine's stack-trace, attribute and call-by-name methods at start-up; a
// message logged from a script method carries the method in the engine's
// format, and a reported script exception the stack it was thrown from,
// inner exceptions first.
#include <gtest/gtest.h>

#include "Managed/Engine/AttributeHelperEngine.h"
#include "Managed/Engine/MoxelException.h"
#include "Managed/Engine/SerializationAttributes.h"
#include "Managed/Engine/SetupCoroutine.h"
#include "Managed/Engine/StackTraceUtility.h"
#include "Platform/ScriptRuntime/Class.h"
#include "Platform/ScriptRuntime/Exception.h"
#include "Platform/ScriptRuntime/Invoke.h"
#include "Platform/ScriptRuntime/Method.h"
#include "Platform/ScriptRuntime/ObjectAllocation.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Tests/Runtime/Mono/Glue/LoadedMonoManager.h"
#include "Tests/Support/LogCapture.h"

namespace diagnostics
{
// Checks the text the console shows for messages and exceptions that come from script code. Clerk
// is registered as the script class Store.Clerk, and RunClerk calls its methods by name through
// the script runtime, so that they run as script frames. The fixture loads a script manager with
// the engine assembly, which sets up the helpers that build the traces. Each test then reads
// either the manager's table of common classes or the captured console text.
class Clerk : public ostrac::Object
{
public:
    void Report(int32_t) { LogWarning("stock is low"); }
    void Fail() { ostrac::Raise<ostrac::InvalidOperationException>("shelf is empty"); }
    // Fails in two stages to produce a nested exception. Fail raises the first one, Invoke hands
    // it back in inner, and the new exception is thrown with inner attached as its cause.
    void Restock()
    {
        ostrac::Ref<ostrac::Exception> inner;
        // Passing &inner makes Invoke return the exception instead of letting it leave Restock.
        // Restock is still running at this point, which is why the inner stack lists Fail and then
        // Restock.
        ostrac::Invoke(ostrac::ClassOf<Clerk>()->FindMethod("Fail", 0, 0), this, nullptr, 0, &inner);
        ostrac::Throw(MoxelEngine::MoxelException::Create("restock failed", inner.Get()));
    }
};
}  // namespace diagnostics

// The traces show the registered names, not the C++ ones: diagnostics::Clerk appears as
// Store.Clerk. Each method has to be listed here for FindMethod to look it up by name.
OSTRAC_CLASS(diagnostics::Clerk, ostrac::Object, "Diagnostics.dll", "Store", "Clerk")
{
    OSTRAC_METHOD(Report);
    OSTRAC_METHOD(Fail);
    OSTRAC_METHOD(Restock);
}

namespace
{
// Calls a Clerk method by name and returns what it threw, or an empty reference when it finished
// normally. The count both selects the method and gives the number of entries in arguments, so the
// two must agree.
ostrac::Ref<ostrac::Exception> RunClerk(diagnostics::Clerk& clerk, const char* name, void* const* arguments, int32_t count)
{
    ostrac::Ref<ostrac::Exception> thrown;
    ostrac::Invoke(ostrac::ClassOf<diagnostics::Clerk>()->FindMethod(name, count, 0), &clerk, arguments, count,
                   &thrown);
    return thrown;
}

class ScriptStackTraceTest : public testing::Test
{
protected:
    // Members are built in this order and destroyed in reverse. The console capture therefore
    // covers the manager's start-up and shutdown, and the clerk is released while the manager
    // still exists.
    LogCapture m_Console{LogCaptureHooks::kConsole};
    LoadedMonoManager m_Manager{{"MoxelEngine.dll"}};
    ostrac::Ref<diagnostics::Clerk> m_Clerk = ostrac::New<diagnostics::Clerk>();
};

TEST_F(ScriptStackTraceTest, TheScriptManagerFindsTheEnginesHelpersAtStartUp)
{
    // Each table entry is checked by its owning class and by its name, so a method stored in the
    // wrong field is noticed even if it is not null.
    const CommonScriptingClasses& common = m_Manager->GetCommonClasses();
    const struct
    {
        ScriptingMethodPtr found;
        ostrac::Class* owner;
        const char* name;
    } cases[] = {
        {common.extractStackTrace, ostrac::ClassOf<MoxelEngine::StackTraceUtility>(), "ExtractStackTrace"},
        {common.extractStringFromExceptionInternal, ostrac::ClassOf<MoxelEngine::StackTraceUtility>(),
         "ExtractStringFromExceptionInternal"},
        {common.postprocessStacktrace, ostrac::ClassOf<MoxelEngine::StackTraceUtility>(), "PostprocessStacktrace"},
        {common.setProjectFolder, ostrac::ClassOf<MoxelEngine::StackTraceUtility>(), "SetProjectFolder"},
        {common.setupCoroutineInvokeMember, ostrac::ClassOf<MoxelEngine::SetupCoroutine>(), "InvokeMember"},
        {common.setupCoroutineInvokeStatic, ostrac::ClassOf<MoxelEngine::SetupCoroutine>(), "InvokeStatic"},
        {common.attributeHelperEngineCheckIsEditorScript, ostrac::ClassOf<MoxelEngine::AttributeHelperEngine>(),
         "CheckIsEditorScript"},
        {common.attributeHelperEngineGetRequiredComponents, ostrac::ClassOf<MoxelEngine::AttributeHelperEngine>(),
         "GetRequiredComponents"},
        {common.attributeHelperEngineGetParentTypeDisallowingMultipleInclusion,
         ostrac::ClassOf<MoxelEngine::AttributeHelperEngine>(), "GetParentTypeDisallowingMultipleInclusion"},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.name);
        // An assertion that ends the test, because the next lines dereference the method.
        ASSERT_NE(nullptr, test.found);
        EXPECT_EQ(test.owner, test.found->GetClass());
        EXPECT_STREQ(test.name, test.found->GetName());
    }
    EXPECT_EQ(ostrac::ClassOf<MoxelEngine::Serialization::FormerlySerializedAsAttribute>(),
              common.formerlySerializedAsAttribute);
}

TEST_F(ScriptStackTraceTest, AMessageLoggedFromAScriptMethodNamesIt)
{
    int32_t count = 2;
    // An argument is passed as a pointer to its value, so count has to stay alive until the call
    // returns.
    void* arguments[] = {&count};
    // Drops the start-up output, so that the check below sees only what Report logs.
    m_Console.Clear();
    ASSERT_FALSE(RunClerk(*m_Clerk, "Report", arguments, 1));
    // The trace line follows the message directly and reads namespace, class, colon, method and
    // parameter types: Store, Clerk, Report and Int32 give "Store.Clerk:Report(Int32)".
    EXPECT_TRUE(m_Console.Contains("stock is low\nStore.Clerk:Report(Int32)\n")) << m_Console.Text();

    // Outside script code there is no script stack to add.
    m_Console.Clear();
    LogWarning("engine only");
    EXPECT_FALSE(m_Console.Contains("Store.Clerk")) << m_Console.Text();
}

TEST_F(ScriptStackTraceTest, AReportedExceptionShowsWhereItAndItsInnerExceptionWereThrown)
{
    ostrac::Ref<ostrac::Exception> thrown = RunClerk(*m_Clerk, "Restock", nullptr, 0);
    ASSERT_TRUE(thrown);
    // Cleared after Restock has run, so the match can come only from the report made by the next
    // call.
    m_Console.Clear();
    LogScriptingException(thrown.Get(), "", 0);
    // The inner exception was thrown inside Restock, so its stack holds both.
    EXPECT_TRUE(m_Console.Contains("MoxelException: InvalidOperationException: shelf is empty\n"
                                   "  at Store.Clerk:Fail ()\n"
                                   "  at Store.Clerk:Restock ()\n"
                                   "Rethrow as MoxelException: restock failed\n"
                                   "  at Store.Clerk:Restock ()\n"))
        << m_Console.Text();
}
}  // namespace
