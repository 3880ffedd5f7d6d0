// The rename registry: sets of old names per (type, current name), the
// engine's own renames, and lookups that find nothing.
#include <gtest/gtest.h>

#include <string>

#include "Runtime/Serialize/FieldRenames.h"

// Fills the registry through RegisterFieldRename and reads it back through FindFieldRenames, which
// answers with a set of old names or null. The first test adds its own entries for one type before
// looking them up; the second registers nothing, so it depends on entries that already exist when
// it runs.
TEST(FieldRenames, OldNamesCollectPerTypeAndCurrentNameWithoutDuplicates)
{
    RegisterFieldRename("Shelf", "m_Rows", "m_Levels");
    RegisterFieldRename("Shelf", "m_Tiers", "m_Levels");
    // Same characters at another address: a set that compared pointers would end up with three
    // names instead of two.
    std::string again = "m_Rows";
    RegisterFieldRename("Shelf", again.c_str(), "m_Levels");

    const FieldNameSet* renames = FindFieldRenames("Shelf", "m_Levels");
    ASSERT_NE(nullptr, renames);
    EXPECT_EQ(2u, renames->size());
    EXPECT_EQ(1u, renames->count("m_Rows"));
    EXPECT_EQ(1u, renames->count("m_Tiers"));

    // The current name is the key, so asking with an old name finds nothing.
    EXPECT_EQ(nullptr, FindFieldRenames("Shelf", "m_Rows"));
    EXPECT_EQ(nullptr, FindFieldRenames("Counter", "m_Levels"));
    EXPECT_EQ(nullptr, FindFieldRenames(nullptr, "m_Levels"));
}

TEST(FieldRenames, EngineRenamesArePresentFromStartUp)
{
    struct Rename
    {
        const char* type;
        const char* oldName;
        const char* currentName;
    };
    const Rename renames[] = {
        {"Camera", "is ortho graphic", "orthographic"},
        {"PlayerSettings", "iPhoneBundleIdentifier", "bundleIdentifier"},
        {"MonoBehaviour", "m_EditorClassIdentifier", "m_ScriptingClassIdentifier"},
        {"SkinnedMeshRenderer", "m_LodMesh", "m_Mesh"},
        {"MeshFilter", "m_LodMesh", "m_Mesh"},
        {"TerrainCollider", "m_CreateTreeColliders", "m_EnableTreeColliders"},
    };
    for (const Rename& rename : renames)
    {
        const FieldNameSet* found = FindFieldRenames(rename.type, rename.currentName);
        ASSERT_NE(nullptr, found) << rename.type;
        EXPECT_EQ(1u, found->count(rename.oldName)) << rename.type;
    }
}
