// The managed half of TextMesh.
#include "Managed/Engine/TextMesh.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Platform/ScriptRuntime/InternalCall.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine
{
void TextMesh::set_text(const ostrac::Ref<ostrac::String>& value)
{
    static ostrac::InternalCall<void(ostrac::Object*, ostrac::String*)> call(
        "MoxelEngine.TextMesh::set_text(System.String)");
    call(this, value.Get());
}
}  // namespace MoxelEngine

MOXEL_ENGINE_CLASS(MoxelEngine::TextMesh, MoxelEngine::Component, "TextMesh") {}
