// The managed half of TextAsset.
#include "Managed/Engine/TextAsset.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "Runtime/InternalCalls/TextAssetCalls.h"

namespace MoxelEngine
{
// Reads a text asset's string and bytes through internal calls that go out each time, since
// nothing is cached here. The const_cast is there because the calls take a non-const object.
ostrac::Ref<ostrac::String> TextAsset::text() const { return Calls::TextAsset::get_text(const_cast<TextAsset*>(this)); }

ostrac::Ref<ostrac::ArrayBase> TextAsset::bytes() const
{
    return Calls::TextAsset::get_bytes(const_cast<TextAsset*>(this));
}
}  // namespace MoxelEngine

MOXEL_ENGINE_CLASS(MoxelEngine::TextAsset, MoxelEngine::Object) {}
