// The managed half of Resources.
#include "Managed/Engine/Resources.h"

#include "Runtime/InternalCalls/ResourcesCalls.h"

namespace MoxelEngine
{
// Asks for the base Object type, so the first asset under the path matches whatever engine type it
// has.
ostrac::Ref<Object> Resources::Load(const ostrac::Ref<ostrac::String>& path)
{
    return Load(path, ostrac::TypeOf<Object>());
}

ostrac::Ref<Object> Resources::Load(const ostrac::Ref<ostrac::String>& path, ostrac::Object* systemTypeInstance)
{
    return ostrac::CastTo<Object>(Calls::Resources::Load(path.Get(), systemTypeInstance));
}

// The array comes back untyped, because the element type is known only from the type object passed
// in.
ostrac::Ref<ostrac::ArrayBase> Resources::FindObjectsOfTypeAll(ostrac::Object* type)
{
    return Calls::Resources::FindObjectsOfTypeAll(type);
}
}  // namespace MoxelEngine
