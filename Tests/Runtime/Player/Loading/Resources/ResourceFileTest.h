// Fixture of the resource tests: a fresh persistent manager and temporary
// folder per test, and serialized files of engine objects written there by
// the data builder's own writer.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

// The class IDs of the objects the resource files hold.
constexpr int kMaterial = 21;
constexpr int kTexture = 27;
constexpr int kTexture2D = 28;
constexpr int kMesh = 43;
constexpr int kShader = 48;
constexpr int kTextAsset = 49;
constexpr int kMonoBehaviour = 114;
constexpr int kMonoScript = 115;
constexpr int kFont = 128;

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
