/*
 * Writes live objects to a scene file and then destroys the root game objects among them. The
 * writer learns how objects refer to each other through a mapping from instance ID to path ID,
 * which is installed globally for the length of the write. Absent objects get a path ID in the
 * mapping but no entry in the file.
 */
#include "Tests/Support/SceneFileSupport.h"

#include <map>

#include "Runtime/ObjectOperations/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Persistent/PersistentManager.h"
#include "Runtime/Serialize/LocalIdentifierMapping.h"
#include "Tools/DataBuilder/BuiltFileWriter.h"

namespace
{
// References between the objects of the file being written.
class InFileMapping : public LocalIdentifierMapping
{
public:
    std::map<int32_t, int64_t> pathIDs;
    LocalIdentifier InstanceIDToLocalIdentifier(int32_t instanceID) override
    {
        // File index 0 is the file itself; an object outside the mapping gets a default
        // identifier.
        auto found = pathIDs.find(instanceID);
        return found == pathIDs.end() ? LocalIdentifier() : LocalIdentifier{0, found->second};
    }
    int32_t LocalIdentifierToInstanceID(int32_t, int64_t) override { return 0; }
};
}  // namespace

bool WriteSceneFile(const std::string& path, const std::vector<Object*>& objects)
{
    return WriteSceneFile(path, objects, {});
}

bool WriteSceneFile(const std::string& path, const std::vector<Object*>& objects, const std::vector<Object*>& absent)
{
    InFileMapping mapping;
    BuiltFile file;
    file.name = path;
    for (Object* object : objects)
    {
        const int64_t pathID = static_cast<int64_t>(file.objects.size()) + 1;
        mapping.pathIDs[object->GetInstanceID()] = pathID;
        file.objects.push_back({pathID, object});
    }
    // The size is read before the new entry goes in: after three written objects the absent ones
    // get 4, 5 and so on. This relies on each object being listed once.
    for (Object* object : absent)
        mapping.pathIDs[object->GetInstanceID()] = static_cast<int64_t>(mapping.pathIDs.size()) + 1;
    SetLocalIdentifierMapping(&mapping);
    WrittenForms written;
    const bool writtenWhole = WriteBuiltFile(file, path, written);
    // The mapping is a local, so the global pointer must leave it before the return.
    SetLocalIdentifierMapping(GetPersistentManager());

    // Roots are collected by ID before any is destroyed, since destroying one frees children that
    // may come later in the list.
    std::vector<int32_t> roots;
    for (Object* object : objects)
    {
        auto* gameObject = dynamic_cast<Moxel::GameObject*>(object);
        if (gameObject != nullptr && gameObject->QueryTransform()->GetParent() == nullptr)
            roots.push_back(gameObject->GetInstanceID());
    }
    // Each root takes its hierarchy along.
    for (int32_t instanceID : roots)
        DestroyObjectWithChecks(Object::IDToPointer(instanceID), false);
    return writtenWhole;
}
