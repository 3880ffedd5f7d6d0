// The managed half of GUIStyleState: internal calls by full name.
#include "Managed/Engine/GUIStyleState.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Managed/Engine/GUIStyle.h"
#include "Platform/ScriptRuntime/InternalCall.h"
#include "Platform/ScriptRuntime/ObjectAllocation.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine
{
using ostrac::InternalCall;
using ostrac::Ref;

Ref<GUIStyleState> GUIStyleState::Create()
{
    Ref<GUIStyleState> state = ostrac::New<GUIStyleState>();
    state->Init();
    return state;
}

void GUIStyleState::Init()
{
    static InternalCall<void(ostrac::Object*)> call("MoxelEngine.GUIStyleState::Init()");
    call(this);
}

Ref<GUIStyleState> GUIStyleState::Create(GUIStyle* sourceStyle, void* source)
{
    Ref<GUIStyleState> state = ostrac::New<GUIStyleState>();
    state->m_SourceStyle = sourceStyle;
    state->m_Ptr = source;
    static InternalCall<Ref<ostrac::Object>(ostrac::Object*)> call("MoxelEngine.GUIStyleState::GetBackgroundInternal()");
    state->m_Background = ostrac::CastTo<Texture>(call(state.Get()));
    return state;
}

void GUIStyleState::Finalize()
{
    if (m_SourceStyle)
        return;
    static InternalCall<void(ostrac::Object*)> call("MoxelEngine.GUIStyleState::Cleanup()");
    call(this);
}

Color GUIStyleState::textColor() const
{
    static InternalCall<void(ostrac::Object*, Color*)> call(
        "MoxelEngine.GUIStyleState::INTERNAL_get_textColor(MoxelEngine.Color&)");
    Color color(0.0f, 0.0f, 0.0f, 0.0f);
    call(const_cast<GUIStyleState*>(this), &color);
    return color;
}

void GUIStyleState::set_textColor(Color value)
{
    static InternalCall<void(ostrac::Object*, Color*)> call(
        "MoxelEngine.GUIStyleState::INTERNAL_set_textColor(MoxelEngine.Color&)");
    call(this, &value);
}
}  // namespace MoxelEngine

MOXEL_ENGINE_CLASS(MoxelEngine::GUIStyleState, ostrac::Object, "GUIStyleState")
{
    OSTRAC_FIELD(m_Ptr).Private().NotSerialized();
    OSTRAC_FIELD(m_SourceStyle).Private().NotSerialized();
    OSTRAC_FIELD(m_Background).Private().NotSerialized();
    klass.Constructor(&MoxelEngine::GUIStyleState::Init);
    klass.Finalizer(&MoxelEngine::GUIStyleState::Finalize);
}
