// MoxelEngine.AnimatorStateInfo's name and tag tests.
#include "Managed/Engine/AnimatorStateInfo.h"

#include "Managed/Engine/Animator.h"
#include "Managed/Engine/EngineAssembly.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine
{
bool AnimatorStateInfo::IsName(const ostrac::Ref<ostrac::String>& name) const
{
    // Hashed once for three comparisons. A null name hashes to 0 and so matches a state in which
    // one of the three hashes is 0.
    const int32_t hash = Animator::StringToHash(name);
    return hash == m_FullPath || hash == m_Name || hash == m_Path;
}

bool AnimatorStateInfo::IsTag(const ostrac::Ref<ostrac::String>& tag) const { return Animator::StringToHash(tag) == m_Tag; }
}  // namespace MoxelEngine

MOXEL_ENGINE_STRUCT(MoxelEngine::AnimatorStateInfo)
{
    // Seven fields of four bytes in declaration order make the 28 bytes the header asserts.
    OSTRAC_FIELDS(m_Name, m_Path, m_FullPath, m_NormalizedTime, m_Length, m_Tag, m_Loop).Private();
}
