// The managed half of ResourceRequest.
#include "Managed/Engine/ResourceRequest.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Managed/Engine/Resources.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine
{
// Keeps no result: each call runs the load again with the stored path and type, so a caller that
// needs the asset repeatedly should hold the reference.
ostrac::Ref<Object> ResourceRequest::asset() const { return Resources::Load(m_Path.Get(), m_Type.Get()); }
}  // namespace MoxelEngine

MOXEL_ENGINE_CLASS(MoxelEngine::ResourceRequest, MoxelEngine::AsyncOperation)
{
    // Private to scripts and left out of serialization, although the C++ members are public.
    OSTRAC_FIELDS(m_Path, m_Type).Private().NotSerialized();
}
