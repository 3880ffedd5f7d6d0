// Fixture of the resource tests: a fresh persistent manager and temporary
// folder per test, and serialized files of engine objects written there by
// the data builder's own writer.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

struct StoredObjectSpec
{
    int64_t pathID;
    int classID;
};

class ResourceFileTest : public testing::Test
{
protected:
    void SetUp() override;
    // Destroys every object read from a file, then the manager.
    void TearDown() override;

    // A file of fresh objects of the classes under the path IDs; its full path.
    std::string WriteObjects(const char* name, const std::vector<StoredObjectSpec>& objects);
    // The instance ID the persistent manager gives the stored object.
    static int32_t InstanceIDOf(const std::string& path, int64_t pathID);
    static bool IsLoaded(int32_t instanceID);

    std::string m_Folder;
};
