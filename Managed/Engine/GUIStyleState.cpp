// The managed half of GUIStyleState: its internal calls.
#include "Managed/Engine/GUIStyleState.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Managed/Engine/GUIStyle.h"
#include "Managed/Engine/ValuePropertyCalls.h"
#include "Platform/ScriptRuntime/ObjectAllocation.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "Runtime/InternalCalls/GUIStyleStateCalls.h"

namespace MoxelEngine
{
using ostrac::Ref;

Ref<GUIStyleState> GUIStyleState::Create()
{
    // m_SourceStyle stays null on this path, and that is what later tells Finalize to release the
    // native state Init obtained.
    Ref<GUIStyleState> state = ostrac::New<GUIStyleState>();
    state->Init();
    return state;
}

void GUIStyleState::Init()
{
    Calls::GUIStyleState::Init(this);
}

Ref<GUIStyleState> GUIStyleState::Create(GUIStyle* sourceStyle, void* source)
{
    Ref<GUIStyleState> state = ostrac::New<GUIStyleState>();
    // Holding the style by reference keeps it alive as long as this wrapper, since m_Ptr points at
    // a state that belongs to the style.
    state->m_SourceStyle = sourceStyle;
    state->m_Ptr = source;
    // The call is given only the wrapper, so m_Ptr must be set before it. The result is kept in
    // m_Background, which background() returns without another native call.
    state->m_Background = ostrac::CastTo<Texture>(Calls::GUIStyleState::GetBackgroundInternal(state.Get()));
    return state;
}

void GUIStyleState::Finalize()
{
    // With a source style set, the native state is the style's to free, and a cleanup here would
    // release memory the style still uses.
    if (m_SourceStyle)
        return;
    Calls::GUIStyleState::Cleanup(this);
}

Color GUIStyleState::textColor() const
{
    return GetValueByCall(Calls::GUIStyleState::INTERNAL_get_textColor, this);
}

void GUIStyleState::set_textColor(Color value)
{
    SetValueByCall(Calls::GUIStyleState::INTERNAL_set_textColor, this, value);
}
}  // namespace MoxelEngine

MOXEL_ENGINE_CLASS(MoxelEngine::GUIStyleState, ostrac::Object)
{
    OSTRAC_FIELDS(m_Ptr, m_SourceStyle, m_Background).Private().NotSerialized();
    klass.Constructor(&MoxelEngine::GUIStyleState::Init);
    klass.Finalizer(&MoxelEngine::GUIStyleState::Finalize);
}
