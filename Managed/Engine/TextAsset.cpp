// The managed half of TextAsset.
#include "Managed/Engine/TextAsset.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Platform/ScriptRuntime/InternalCall.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine
{
ostrac::Ref<ostrac::String> TextAsset::text() const
{
    static ostrac::InternalCall<ostrac::Ref<ostrac::String>(ostrac::Object*)> call("MoxelEngine.TextAsset::get_text()");
    return call(const_cast<TextAsset*>(this));
}

ostrac::Ref<ostrac::ArrayBase> TextAsset::bytes() const
{
    static ostrac::InternalCall<ostrac::Ref<ostrac::ArrayBase>(ostrac::Object*)> call(
        "MoxelEngine.TextAsset::get_bytes()");
    return call(const_cast<TextAsset*>(this));
}
}  // namespace MoxelEngine

MOXEL_ENGINE_CLASS(MoxelEngine::TextAsset, MoxelEngine::Object, "TextAsset") {}
