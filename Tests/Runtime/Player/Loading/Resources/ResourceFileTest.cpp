// The resource tests' environment and fixture.
#include "Tests/Runtime/Player/Loading/Resources/ResourceFileTest.h"

#include <cstdlib>

#include "Runtime/FileSystem/AsyncReadManager.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Persistent/PersistentManager.h"
#include "Runtime/Player/ClassRegistrationList.h"
#include "Tools/DataBuilder/BuiltFileWriter.h"

namespace
{
// Every engine class, placeholders included, as the player registers them.
class ResourceEnvironment : public testing::Environment
{
public:
    // Runs once, before the first test of the program, so the fixtures can produce and read
    // objects of any registered class. The matching cleanup callbacks run once after the last
    // test.
    void SetUp() override
    {
        RegisterAllClasses();
        Object::RunClassRegistration();
        Object::RunInitializeCallbacks();
    }
    void TearDown() override { Object::RunCleanupCallbacks(); }
};

// Registered during static initialisation, so linking this file in is enough. Googletest takes
// ownership of the environment and deletes it.
testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new ResourceEnvironment);
}  // namespace

void ResourceFileTest::SetUp()
{
    // mkdtemp replaces the six X characters in place, so this must be a writable array, and
    // m_Folder is copied from it afterwards.
    char pattern[] = "/tmp/resourcesXXXXXX";
    ASSERT_NE(nullptr, mkdtemp(pattern));
    m_Folder = pattern;
    CreateAsyncReadManager();
    CreatePersistentManager();
}

void ResourceFileTest::TearDown()
{
    // The IDs are gathered before anything is destroyed, so the loop does not walk a registry that
    // is changing under it. IDs of zero and below are skipped.
    InstanceIDList instanceIDs;
    Object::FindAllDerivedObjectIDs(Object::kClassID, &instanceIDs, false);
    for (int32_t instanceID : instanceIDs)
    {
        if (instanceID > 0)
            DestroySingleObject(Object::IDToPointer(instanceID));
    }
    // Comes after the objects are gone and before the folder with their files is removed.
    CleanupPersistentManager();
    std::system(("rm -rf '" + m_Folder + "'").c_str());
}

// Produces an object per spec, resets it, writes all of them to one file and destroys them again.
// A later lookup thus has to read from disk instead of finding the instances made here. The
// returned path is what a test passes to SetPathRemap.
std::string ResourceFileTest::WriteObjects(const char* name, const std::vector<StoredObjectSpec>& objects)
{
    BuiltFile file;
    file.name = name;
    for (const StoredObjectSpec& spec : objects)
    {
        Object* object = Object::Produce(spec.classID, 0, kMemBaseObjectId, kCreateAndRegister);
        EXPECT_NE(nullptr, object) << spec.classID;
        object->Reset();
        file.objects.push_back(BuiltObject{spec.pathID, object});
    }
    const std::string path = m_Folder + "/" + name;
    WrittenForms written;
    EXPECT_TRUE(WriteBuiltFile(file, path, written));
    DestroyBuiltObjects(file);
    return path;
}

int32_t ResourceFileTest::InstanceIDOf(const std::string& path, int64_t pathID)
{
    return GetPersistentManager()->InstanceIDForPathAndLocalID(path.c_str(), pathID);
}

// Looks up existing objects without reading any, so a test can ask whether a registered ID has
// been loaded yet.
bool ResourceFileTest::IsLoaded(int32_t instanceID) { return Object::IDToPointer(instanceID) != nullptr; }
