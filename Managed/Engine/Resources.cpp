// The managed half of Resources.
#include "Managed/Engine/Resources.h"

#include "Platform/ScriptRuntime/InternalCall.h"

namespace MoxelEngine
{
ostrac::Ref<Object> Resources::Load(const ostrac::Ref<ostrac::String>& path)
{
    return Load(path, ostrac::TypeOf<Object>());
}

ostrac::Ref<Object> Resources::Load(const ostrac::Ref<ostrac::String>& path, ostrac::Object* systemTypeInstance)
{
    static ostrac::InternalCall<ostrac::Ref<ostrac::Object>(ostrac::String*, ostrac::Object*)> call(
        "MoxelEngine.Resources::Load(System.String,System.Type)");
    return ostrac::CastTo<Object>(call(path.Get(), systemTypeInstance));
}

ostrac::Ref<ostrac::ArrayBase> Resources::FindObjectsOfTypeAll(ostrac::Object* type)
{
    static ostrac::InternalCall<ostrac::Ref<ostrac::ArrayBase>(ostrac::Object*)> call(
        "MoxelEngine.Resources::FindObjectsOfTypeAll(System.Type)");
    return call(type);
}
}  // namespace MoxelEngine
