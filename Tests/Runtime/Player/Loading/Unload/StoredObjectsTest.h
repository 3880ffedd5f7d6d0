// Fixture of the unload tests: a fresh persistent manager and temporary
// folder per test, objects written to files there and read back as stored
// objects, and run-time objects destroyed with the fixture.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

class Object;

// The class ID of the textures the unload tests store.
constexpr int kTexture2DClassID = 28;

class StoredObjectsTest : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The objects are written to a file of the folder (each under path ID
    // 1, 2, ... in list order, references kept within the file) and
    // destroyed; the file's full path.
    std::string WriteObjects(const char* name, const std::vector<Object*>& objects);
    // Reads the file's first `count` objects through the persistent manager,
    // by the path the manager knows the file under; their instance IDs.
    static std::vector<int32_t> LoadStored(const std::string& path, size_t count);
    std::vector<int32_t> StoreAndLoad(const char* name, const std::vector<Object*>& objects)
    {
        return LoadStored(WriteObjects(name, objects), objects.size());
    }

    // A fresh object of the class, made by code.
    static Object* MakeAsset(int classID);
    // The same, destroyed with the fixture.
    Object& MakeRunTime(int classID);
    void KeepForTearDown(int32_t instanceID) { m_RunTime.push_back(instanceID); }

    static bool IsLoaded(int32_t instanceID);

    std::string m_Folder;

private:
    std::vector<int32_t> m_RunTime;
};
