// Bodies and registrations of the lifecycle test scripts and stand-ins.
#include "LifecycleScripts.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Platform/ScriptRuntime/ClassOf.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace lifecycle
{
// Keeps the record that the test scripts write to: each message goes through Noted, which stores
// it and then calls the hook, if one is set. List and hook are function-local statics shared by
// all scripts, so the fixture has to reset them between tests.
std::vector<Note>& Notes()
{
    static std::vector<Note> s_Notes;
    return s_Notes;
}

std::function<void(int32_t, const std::string&)>& Hook()
{
    static std::function<void(int32_t, const std::string&)> s_Hook;
    return s_Hook;
}

void Noted(const MoxelEngine::Object& script, const char* message)
{
    // Stored before the hook runs, so the message stays on record even if the hook throws or
    // destroys the script.
    Notes().push_back({script.m_InstanceID, message});
    if (Hook())
        Hook()(script.m_InstanceID, message);
}

ostrac::Enumerator CoroutineStart::Start()
{
    Noted(*this, "Start step 1");
    // Suspends here; the second step is noted only when the coroutine is resumed.
    co_yield nullptr;
    Noted(*this, "Start step 2");
}

void ImageEffect::OnRenderImage(MoxelEngine::RenderTexture* source, MoxelEngine::RenderTexture* destination)
{
    Noted(*this, "OnRenderImage");
    // The textures note under their own instance IDs, which shows which object arrived as which
    // argument.
    Noted(*source, "source");
    Noted(*destination, "destination");
}

}  // namespace lifecycle

OSTRAC_GAME_CLASS(lifecycle::Recorder, MoxelEngine::MonoBehaviour) {}
OSTRAC_GAME_CLASS(lifecycle::OtherRecorder, lifecycle::Recorder) {}
OSTRAC_GAME_CLASS(lifecycle::CoroutineStart, MoxelEngine::MonoBehaviour) {}
OSTRAC_GAME_CLASS(lifecycle::Painter, MoxelEngine::MonoBehaviour) {}
OSTRAC_GAME_CLASS(lifecycle::AudioFilter, MoxelEngine::MonoBehaviour) {}
OSTRAC_GAME_CLASS(lifecycle::ImageEffect, MoxelEngine::MonoBehaviour) {}
OSTRAC_GAME_CLASS(lifecycle::StateScript, MoxelEngine::StateMachineBehaviour) {}
OSTRAC_GAME_CLASS(lifecycle::Settings, MoxelEngine::ScriptableObject) {}
