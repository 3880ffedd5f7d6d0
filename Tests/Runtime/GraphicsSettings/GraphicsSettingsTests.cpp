// The stored graphics settings: layout with mode before shader, modes kept
// through a round trip, the reference pass, and the smart reset.
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/GraphicsSettings/GraphicsSettingsTransfer.h"
#include "Tests/Runtime/Objects/ObjectTransferRunner.h"
#include "Tests/Runtime/Player/ManagerTestSupport.h"

namespace
{
// The tests look at one settings object from four sides: the type tree that describes its stored
// form, the bytes written and read back, the reset, and the walk over its references. LocalManager
// gives each test its own instance, so nothing carries over. The field order in the tree is also
// the order in which the references are visited.
TEST(GraphicsSettings, TypeTreeStoresModeBeforeShader)
{
    // Each line gives depth, type, name, size, flags and version, and a size of -1 marks data of
    // variable length. The sizes add up: a shader pointer is 4 + 8 = 12 bytes, and a shader
    // setting is 4 for the mode plus 12 for the pointer, or 16.
    const std::vector<std::string> expected = {
        "0 GraphicsSettings Base -1 0x0 v3",
        "1 BuiltinShaderSettings m_Deferred 16 0x0 v1",
        "2 int m_Mode 4 0x0 v1",
        "2 PPtr<Shader> m_Shader 12 0x0 v1",
        "3 int m_FileID 4 0x1 v1",
        "3 SInt64 m_PathID 8 0x1 v1",
        "1 BuiltinShaderSettings m_LegacyDeferred 16 0x0 v1",
        "2 int m_Mode 4 0x0 v1",
        "2 PPtr<Shader> m_Shader 12 0x0 v1",
        "3 int m_FileID 4 0x1 v1",
        "3 SInt64 m_PathID 8 0x1 v1",
        "1 vector m_AlwaysIncludedShaders -1 0x0 v1",
        "2 Array Array -1 0x0 v1 array",
        "3 int size 4 0x0 v1",
        "3 PPtr<Shader> data 12 0x0 v1",
        "4 int m_FileID 4 0x1 v1",
        "4 SInt64 m_PathID 8 0x1 v1",
        "1 vector m_PreloadedShaders -1 0x0 v1",
        "2 Array Array -1 0x0 v1 array",
        "3 int size 4 0x0 v1",
        "3 PPtr<ShaderVariantCollection> data 12 0x0 v1",
        "4 int m_FileID 4 0x1 v1",
        "4 SInt64 m_PathID 8 0x1 v1",
    };
    EXPECT_EQ(expected, ManagerTreeLines<GraphicsSettings>());
}

TEST(GraphicsSettings, ModesStartAtOneAndStoredModesSurviveARoundTrip)
{
    LocalManager<GraphicsSettings> written;
    EXPECT_EQ(1, written->m_Deferred.m_Mode);
    EXPECT_EQ(1, written->m_LegacyDeferred.m_Mode);
    // Neither 0 nor 2 is the starting value of 1, and they differ from each other, so a mode that
    // was skipped or swapped in reading would be noticed.
    written->m_Deferred.m_Mode = 0;
    written->m_LegacyDeferred.m_Mode = 2;
    for (bool bigEndian : {false, true})
    {
        const DynamicArray<uint8_t> file = WriteSingleObjectFile(*written, GraphicsSettings::kClassID, bigEndian);
        LocalManager<GraphicsSettings> read;
        ASSERT_TRUE(ReadSingleObjectFile(file, *read).read);
        EXPECT_EQ(0, read->m_Deferred.m_Mode) << bigEndian;
        EXPECT_EQ(2, read->m_LegacyDeferred.m_Mode) << bigEndian;
        // Writing both objects again and comparing the bytes covers the fields not checked one by
        // one, such as the pointers and lists.
        EXPECT_EQ(ToVector(WriteToBytes(*written)), ToVector(WriteToBytes(*read))) << bigEndian;
    }
}

TEST(GraphicsSettings, SmartResetRestoresModesOnly)
{
    LocalManager<GraphicsSettings> settings;
    // In memory the shader comes first and the mode second, the reverse of the stored order, so
    // the braces read as shader 4 with mode 0.
    settings->m_Deferred = BuiltinShaderSettings{PPtr<Shader>(4), 0};
    settings->m_LegacyDeferred.m_Mode = 2;
    settings->m_AlwaysIncludedShaders = {PPtr<Shader>(6)};
    settings->SmartReset();
    EXPECT_EQ(1, settings->m_Deferred.m_Mode);
    EXPECT_EQ(1, settings->m_LegacyDeferred.m_Mode);
    // The shader pointer and the list keep what was set above; the reset touches the two modes
    // alone.
    EXPECT_EQ(4, settings->m_Deferred.m_Shader.GetInstanceID());
    EXPECT_EQ(1u, settings->m_AlwaysIncludedShaders.size());
}

TEST(GraphicsSettings, ReferencePassVisitsBothShadersAndBothLists)
{
    LocalManager<GraphicsSettings> settings;
    settings->m_Deferred.m_Shader = PPtr<Shader>(10);
    settings->m_LegacyDeferred.m_Shader = PPtr<Shader>(20);
    settings->m_AlwaysIncludedShaders = {PPtr<Shader>(30)};
    settings->m_PreloadedShaders = {PPtr<ShaderVariantCollection>(40)};
    // Collects the IDs in the order of the calls, so the comparison below checks order and
    // completeness together.
    std::vector<int32_t> visited;
    RemapReferences(*settings, [&](int32_t id, TransferMetaFlags) {
        visited.push_back(id);
        // Handing back the same ID leaves the references unchanged and turns the remapping into a
        // plain visit.
        return id;
    });
    EXPECT_EQ((std::vector<int32_t>{10, 20, 30, 40}), visited);
}
}  // namespace
