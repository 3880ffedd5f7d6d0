// Runtime shutdown, in a child process: statics and handles let go, pending
// finalizers run, cycles nothing else holds are finalized, and objects still alive are reported (debug builds) while
// their classes stay valid for them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "Platform/ScriptRuntime/Class.h"
#include "Platform/ScriptRuntime/Domain.h"
#include "Platform/ScriptRuntime/GCHandle.h"
#include "Platform/ScriptRuntime/ObjectAllocation.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "Platform/ScriptRuntime/WeakRef.h"
#include "TestScriptClasses.h"

namespace shutdown
{
// Plain flags are enough, since they are set and read within the child process.
bool g_Finalized = false;

class Cache : public ostrac::Object
{
public:
    void Finalize() { g_Finalized = true; }
    static ostrac::Ref<testscripts::Texture> s_Texture;
};
ostrac::Ref<testscripts::Texture> Cache::s_Texture;

bool g_RingFinalized = false;

class Ring : public ostrac::Object
{
public:
    void Finalize() { g_RingFinalized = true; }
    // Strong, so two rings that point at each other keep both counts above zero.
    ostrac::Ref<Ring> next;
};
} // namespace shutdown

OSTRAC_GAME_CLASS(shutdown::Cache, ostrac::Object)
{
    klass.Finalizer(&shutdown::Cache::Finalize);
    OSTRAC_STATIC_FIELD(s_Texture);
}
OSTRAC_GAME_CLASS(shutdown::Ring, ostrac::Object)
{
    klass.Finalizer(&shutdown::Ring::Finalize);
    OSTRAC_FIELDS(next);
}

namespace
{
bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

// Leaves one object behind for each duty of the shutdown, runs it, and turns the outcome into the
// exit code: 0 if every check held, otherwise 1.
void ShutDownWithObjectsLeftAndExit()
{
    // Held across the cleanup, so it is the one texture the leak report should count.
    ostrac::Ref<testscripts::Texture> leaked = ostrac::New<testscripts::Texture>();
    shutdown::Cache::s_Texture = ostrac::New<testscripts::Texture>();
    ostrac::WeakRef<testscripts::Texture> weakStatic = shutdown::Cache::s_Texture;
    // The reference is a temporary, so the handle, which is not freed, is the texture's only
    // holder.
    ostrac::GCHandleNew(ostrac::New<testscripts::Texture>().Get());
    // Released at once and left in the finalizer queue, which the cleanup has to run.
    ostrac::New<shutdown::Cache>();
    {
        ostrac::Ref<shutdown::Ring> ring = ostrac::New<shutdown::Ring>();
        ring->next = ostrac::New<shutdown::Ring>();
        // After the block each ring is held only by the other, so counting alone cannot free them.
        ring->next->next = ring;
    }

    testing::internal::CaptureStdout();
    ostrac::CleanupRuntime();
    bool noClassAfterwards = ostrac::ClassOf<testscripts::Texture>() == nullptr;
    std::string log = testing::internal::GetCapturedStdout();
    // The kept metadata still serves the leaked object's destruction.
    leaked = nullptr;

    // The number is exactly 1 because the textures of the static and the handle must be gone
    // before the report is made.
    bool reported = Contains(log, "1 object(s) of class MoxelEngine.Texture (MoxelEngine.dll)");
    bool handleWarned = Contains(log, "1 GC handle(s) were still held");
    bool staticReleased = !weakStatic.Lock();
    bool finalized = shutdown::g_Finalized && shutdown::g_RingFinalized;
    // Ends the process without running static destructors, which would otherwise touch a runtime
    // that is already shut down.
    std::_Exit(reported && handleWarned && staticReleased && finalized && noClassAfterwards ? 0 : 1);
}

TEST(RuntimeShutdownDeathTest, ReleasesWhatTheRuntimeHoldsAndReportsLeaks)
{
#ifdef NDEBUG
    GTEST_SKIP() << "the leak report is part of debug builds";
#endif
    // This style starts the test program anew for the child, so objects and handles from earlier
    // tests cannot change the exact counts in the log.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(ShutDownWithObjectsLeftAndExit(), testing::ExitedWithCode(0), "");
}
} // namespace
