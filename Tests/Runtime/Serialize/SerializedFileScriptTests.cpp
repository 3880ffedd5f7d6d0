// Script references of serialized files: extraction from the objects of
// files up to version 10, and the class-ID fix-ups.
#include <gtest/gtest.h>

#include "Tests/Runtime/Serialize/SerializedFileTestSupport.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// Writes small behaviour files with SerializedFileWriter, opens them again through OpenedFile and
// compares the script reported for an object with the one it was given. Up to version 10 the
// reference is read out of the object's own bytes with the help of the stored type tree; the
// version 15 cases store a script type index with the object instead. References go through the
// arithmetic mapping installed by the fixture, so 1077 stands for path ID 77 in external file 1.
struct GameObject
{
    static const char* GetTypeString() { return "GameObject"; }
};
struct MonoScript
{
    static const char* GetTypeString() { return "MonoScript"; }
};

// A script behaviour; with nameFirst a string comes before m_Script. For
// version 3, whose trees cannot mark alignment, without Align and string.
struct Behaviour
{
    static const char* GetTypeString() { return "MonoBehaviour"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // A string has no fixed length, so with one in front the offset of m_Script depends on the
        // object's data and extraction has to fail.
        if (nameFirst)
            TRANSFER(m_Name);
        TRANSFER(m_GameObject);
        TRANSFER(m_Enabled);
        if (aligned)
            transfer.Align();
        TRANSFER(m_Script);
        // Behind m_Script the string cannot shift the reference, so extraction still works with
        // it.
        if (!nameFirst && aligned)
            TRANSFER(m_Name);
    }
    bool nameFirst = false;
    bool aligned = true;
    PPtr<GameObject> m_GameObject;
    uint8_t m_Enabled = 1;
    PPtr<MonoScript> m_Script;
    std::string m_Name = "seller";
};

// The MappedReferences base installs the mapping before a test body runs and clears it afterwards,
// so PPtr values can be turned into file and path IDs throughout the body.
class ScriptReferences : public testing::Test, public MappedReferences
{
protected:
    // Sets just the path and the third GUID word, the two things by which the fix-up cases tell
    // externals apart.
    static FileIdentifier External(const char* path, uint32_t guidWord2 = 0)
    {
        FileIdentifier file;
        file.pathName = path;
        file.guid.data[2] = guidWord2;
        return file;
    }
};

// Before version 11 the script of each behaviour is found inside its bytes,
// after the fixed-size fields before m_Script, and collected once per script.
TEST_F(ScriptReferences, OldFilesFindTheScriptInsideEachBehaviour)
{
    for (int version = 2; version <= 10; ++version)
    {
        for (const bool bigEndian : {false, true})
        {
            SerializedFileWriter writer(version, bigEndian);
            writer.AddExternal(External("scripts.dll"));
            for (const int32_t script : {1077, 1077, 1078})
            {
                Behaviour behaviour;
                // Version 3 refuses a layout with alignment: AddObject would return 0 and the
                // expectation below would fail.
                behaviour.aligned = version != 3;
                behaviour.m_Script = PPtr<MonoScript>(script);
                EXPECT_NE(0, writer.AddObject(behaviour, kMonoBehaviourClassID));
            }
            DynamicArray<uint8_t> bytes;
            writer.Write(bytes);

            OpenedFile file(bytes);
            ASSERT_EQ(SerializedFile::kOpened, file.result) << version;
            // Three behaviours but two distinct scripts: 1077 is used twice and must be collected
            // once.
            ASSERT_EQ(2u, file->GetScriptTypes().size()) << version;
            int classID = 0;
            LocalIdentifier script;
            MemLabelIdentifier label = 0;
            // Object 2 repeats the script of object 1 and must still resolve to 1077 / 1000 = file
            // 1 and 1077 % 1000 = path 77. Object 3 then gets the second script, path 78.
            file->GetObjectInfo(2, classID, script, label);
            EXPECT_EQ(1, script.m_FileID) << version;
            EXPECT_EQ(77, script.m_PathID) << version << bigEndian;
            file->GetObjectInfo(3, classID, script, label);
            EXPECT_EQ(78, script.m_PathID) << version << bigEndian;
        }
    }
}

TEST_F(ScriptReferences, ExtractionFailsWhenTheScriptCannotBeLocated)
{
    struct Case
    {
        const char* name;
        bool nameFirst;
        bool withTrees;
        size_t truncateTo;  // 0: keep the object whole
    };
    const Case cases[] = {
        {"string before m_Script", true, true, 0},
        {"no stored tree", false, false, 0},
        {"object ends inside the reference", false, true, 20},
    };
    for (const Case& test : cases)
    {
        SerializedFileWriter writer(10, false);
        writer.SetTypeTreesEnabled(test.withTrees);
        Behaviour behaviour;
        behaviour.nameFirst = test.nameFirst;
        if (test.truncateTo == 0)
            writer.AddObject(behaviour, kMonoBehaviourClassID);
        else
        {
            // The tree of the whole behaviour, bytes cut short.
            TypeTree tree;
            // Since the tree still describes the full layout, m_Script can be located; what fails
            // is reading it from only 20 bytes.
            GenerateTypeTree(behaviour, tree, 0);
            writer.AddType(kMonoBehaviourClassID, tree);
            const uint8_t bytes[32] = {};
            writer.AddObjectBytes(bytes, test.truncateTo, kMonoBehaviourClassID, kMonoBehaviourClassID);
        }
        DynamicArray<uint8_t> bytes;
        writer.Write(bytes);
        LogCapture log;
        // The option lifts the engine version check, so the case without trees fails in the
        // extraction and not earlier.
        OpenedFile file(bytes, kReadOptionBuiltinResources);
        EXPECT_EQ(SerializedFile::kOpenFailed, file.result) << test.name;
        EXPECT_EQ(1u, log.Count("Script extraction failure")) << test.name;
    }
}

struct FixUpCase
{
    const char* name;
    uint16_t classID;
    LocalIdentifier script;  // file index -1: no script type
    FileIdentifier external;
    int expectedClassID;
    bool scriptKept;
};

TEST_F(ScriptReferences, OldClassIDsAreFixedUp)
{
    // One external matches by its third GUID word, 14, under an unrelated path; the next matches
    // by path alone; the last matches by neither, so its script 12000 must stay an ordinary one.
    const FileIdentifier builtinByGUID = External("elsewhere", 14);
    const FileIdentifier builtinByPath = External("library/moxel default resources");
    const FileIdentifier otherFile = External("library/other resources");
    const FixUpCase cases[] = {
        {"terrain script by GUID", 114, {1, 12000}, builtinByGUID, 218, false},
        {"terrain script by path", 114, {1, 12000}, builtinByPath, 218, false},
        {"other script of the resources", 114, {1, 12001}, builtinByGUID, 114, true},
        {"script of another file", 114, {1, 12000}, otherFile, 114, true},
        {"script of this file", 114, {0, 12000}, builtinByGUID, 114, true},
        {"AudioMixer", 241, {-1, 0}, otherFile, 240, false},
        {"AudioMixerGroup", 243, {-1, 0}, otherFile, 273, false},
        {"AudioMixerSnapshot", 245, {-1, 0}, otherFile, 272, false},
        {"1012", 1012, {-1, 0}, otherFile, 1011, false},
        {"unchanged", 242, {-1, 0}, otherFile, 242, false},
    };
    for (const FixUpCase& test : cases)
    {
        SerializedFileWriter writer(15, false);
        writer.AddExternal(test.external);
        // An object refers to its script by index into the file's script types; -1 means it has
        // none. File index 0 is the file itself and 1 the external added above.
        const int16_t scriptIndex =
            test.script.m_FileID >= 0 ? writer.AddScriptType(test.script.m_FileID, test.script.m_PathID) : -1;
        const uint8_t object[4] = {};
        writer.AddObjectBytes(object, sizeof(object), -1, test.classID, scriptIndex);
        DynamicArray<uint8_t> bytes;
        writer.Write(bytes);

        OpenedFile file(bytes);
        ASSERT_EQ(SerializedFile::kOpened, file.result) << test.name;
        EXPECT_EQ(test.expectedClassID, file->GetClassID(1)) << test.name;
        int classID = 0;
        LocalIdentifier script;
        MemLabelIdentifier label = 0;
        file->GetObjectInfo(1, classID, script, label);
        // A behaviour turned into class 218 loses its script, so path ID 0 is expected in place of
        // 12000. Cases that never had a script report 0 as well.
        EXPECT_EQ(test.scriptKept ? test.script.m_PathID : 0, script.m_PathID) << test.name;
    }
}
}
