// The managed half of TextMesh.
#include "Managed/Engine/TextMesh.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "Runtime/InternalCalls/TextMeshCalls.h"

namespace MoxelEngine
{
// Passes the new text straight to the engine's internal call with this object as receiver; no copy
// is kept here.
void TextMesh::set_text(const ostrac::Ref<ostrac::String>& value) { Calls::TextMesh::set_text(this, value.Get()); }
}  // namespace MoxelEngine

MOXEL_ENGINE_CLASS(MoxelEngine::TextMesh, MoxelEngine::Component) {}
