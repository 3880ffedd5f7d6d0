/*
 * Gives each test its own temporary folder and persistent manager, and removes both after the
 * objects that came from them. Objects written to a file are destroyed in memory, so a later load
 * has to produce them anew from that file, under the instance IDs the persistent manager gives
 * out. Run-time objects are remembered by instance ID rather than by pointer, so one that the
 * tested unload already destroyed is looked up as null at teardown and passed over.
 */
#include "Tests/Runtime/Player/Loading/Unload/StoredObjectsTest.h"

#include <cstdlib>

#include "Runtime/FileSystem/AsyncReadManager.h"
#include "Runtime/ObjectOperations/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Persistent/PersistentManager.h"
#include "Tests/Support/SceneFileSupport.h"

void StoredObjectsTest::SetUp()
{
    char pattern[] = "/tmp/unloadXXXXXX";
    ASSERT_NE(nullptr, mkdtemp(pattern));
    m_Folder = pattern;
    CreateAsyncReadManager();
    CreatePersistentManager();
}

void StoredObjectsTest::TearDown()
{
    // Newest first, so an object goes before the ones registered ahead of it, such as a script
    // component before its script.
    for (auto it = m_RunTime.rbegin(); it != m_RunTime.rend(); ++it)
    {
        Object* object = Object::IDToPointer(*it);
        if (auto* gameObject = DynamicObjectCast<Moxel::GameObject>(object))
            DestroyObjectWithChecks(gameObject, false);
        else if (object != nullptr)
            DestroySingleObject(object);
    }
    // Stored objects still in memory have positive IDs here. They go while the persistent manager
    // they were loaded through still exists.
    InstanceIDList stored;
    Object::FindAllDerivedObjectIDs(Object::kClassID, &stored, false);
    for (int32_t instanceID : stored)
    {
        if (instanceID > 0)
            DestroySingleObject(Object::IDToPointer(instanceID));
    }
    CleanupPersistentManager();
    std::system(("rm -rf '" + m_Folder + "'").c_str());
}

std::string StoredObjectsTest::WriteObjects(const char* name, const std::vector<Object*>& objects)
{
    const std::string path = m_Folder + "/" + name;
    std::vector<int32_t> written;
    for (Object* object : objects)
        written.push_back(object->GetInstanceID());
    EXPECT_TRUE(WriteSceneFile(path, objects));
    for (int32_t instanceID : written)
        DestroySingleObject(Object::IDToPointer(instanceID));
    return path;
}

std::vector<int32_t> StoredObjectsTest::LoadStored(const std::string& path, size_t count)
{
    std::vector<int32_t> loaded;
    for (size_t i = 0; i < count; ++i)
    {
        const int32_t instanceID =
            GetPersistentManager()->InstanceIDForPathAndLocalID(path.c_str(), static_cast<int64_t>(i) + 1);
        EXPECT_NE(nullptr, InstanceIDToObject(instanceID)) << path << " " << i;
        loaded.push_back(instanceID);
    }
    return loaded;
}

Object* StoredObjectsTest::MakeAsset(int classID)
{
    Object* object = Object::Produce(classID, 0, kMemBaseObjectId, kCreateAndRegister);
    object->Reset();
    return object;
}

Object& StoredObjectsTest::MakeRunTime(int classID)
{
    Object* object = MakeAsset(classID);
    m_RunTime.push_back(object->GetInstanceID());
    return *object;
}

// Looks among the objects in memory. InstanceIDToObject, which LoadStored uses, would read a
// stored object back in and hide that it had been unloaded.
bool StoredObjectsTest::IsLoaded(int32_t instanceID) { return Object::IDToPointer(instanceID) != nullptr; }
