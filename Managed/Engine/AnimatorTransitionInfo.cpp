// MoxelEngine.AnimatorTransitionInfo's name tests.
#include "Managed/Engine/AnimatorTransitionInfo.h"

#include "Managed/Engine/Animator.h"
#include "Managed/Engine/EngineAssembly.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine
{
bool AnimatorTransitionInfo::IsName(const ostrac::Ref<ostrac::String>& name) const
{
    const int32_t hash = Animator::StringToHash(name);
    // The user name isn't tried here; a transition known only by that needs IsUserName.
    return hash == m_Name || hash == m_FullPath;
}

bool AnimatorTransitionInfo::IsUserName(const ostrac::Ref<ostrac::String>& name) const
{
    return Animator::StringToHash(name) == m_UserName;
}
}  // namespace MoxelEngine

MOXEL_ENGINE_STRUCT(MoxelEngine::AnimatorTransitionInfo)
{
    // The order follows the struct: m_AnyState is at offset 16 and, after its padding,
    // m_TransitionType at 20, which gives 24 bytes.
    OSTRAC_FIELDS(m_FullPath, m_UserName, m_Name, m_NormalizedTime, m_AnyState, m_TransitionType).Private();
}
