// The resource walk over the resources container.
#include "Runtime/Player/Loading/ResourceLoading.h"

#include "Runtime/Objects/GameObject.h"
#include "Runtime/Player/Loading/ResourceManager.h"

namespace
{
// Turns a path into the first matching loaded object: the container's entries for the path are
// walked in order, each is loaded with its dependencies, and a test supplied by the caller picks
// the result. The engine-class test accepts the object itself before it looks at a game object's
// components.
Object* MatchEngineClass(Object& candidate, const void* wanted)
{
    const int classID = *static_cast<const int*>(wanted);
    if (candidate.IsDerivedFrom(classID))
        return &candidate;
    if (auto* gameObject = DynamicObjectCast<Moxel::GameObject>(&candidate))
        return gameObject->QueryComponentDerivedFrom(classID);
    return nullptr;
}
}  // namespace

Object* LoadResourceAtPath(std::string_view path, ResourceTypeMatch match, const void* wanted)
{
    ResourceManager* manager = GetResourceManager();
    if (manager == nullptr)
        return nullptr;
    const ResourceManager::Range range = manager->GetPathRange(path);
    for (auto entry = range.first; entry != range.second; ++entry)
    {
        const int32_t instanceID = entry->second.GetInstanceID();
        Object* object = InstanceIDToObject(instanceID);
        // An entry that can't be loaded doesn't end the search, as a later one under the same key
        // may still match.
        if (object == nullptr)
            continue;
        manager->PreloadDependencies(instanceID);
        if (Object* found = match(*object, wanted))
            return found;
    }
    return nullptr;
}

Object* LoadResourceOfClass(std::string_view path, int classID)
{
    // The parameter's address is enough, because the test runs only before this call returns.
    return LoadResourceAtPath(path, &MatchEngineClass, &classID);
}
