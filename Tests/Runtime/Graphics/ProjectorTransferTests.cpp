// The stored projector (version 2): its defaults and fields through a file
// in both byte orders, and the renames of its old orthographic field names.
#include <gtest/gtest.h>

#include "Runtime/Graphics/Projector.h"
#include "Runtime/Serialize/FieldRenames.h"
#include "Tests/Runtime/Player/ManagerTestSupport.h"

namespace
{
// A projector is reset, checked against its defaults, changed and written, and the copies read
// back are checked in a callback. The second test asks the rename table, by class and current
// field name, whether the older spelling is accepted.
TEST(ProjectorTransfer, TheDefaultsAndSettingsGoThroughAFile)
{
    Projector written(kMemBaseObjectId, kCreateAndRegister);
    written.Reset();
    EXPECT_EQ(0.1f, written.GetNearClipPlane());
    EXPECT_EQ(100.0f, written.GetFarClipPlane());
    EXPECT_EQ(60.0f, written.GetFieldOfView());
    EXPECT_EQ(1.0f, written.GetAspectRatio());
    EXPECT_FALSE(written.GetOrthographic());
    EXPECT_EQ(10.0f, written.GetOrthographicSize());
    EXPECT_EQ(0u, written.GetIgnoreLayers());
    // Each setting changed from here on differs from the default just checked, so a field lost on
    // the way would show up as its default, such as 100 instead of 25.
    written.SetFarClipPlane(25.0f);
    written.SetOrthographic(true);
    written.SetOrthographicSize(2.0f);
    // Bits 4 and 5, so the mask covers two layers.
    written.SetIgnoreLayers(0x30u);
    ReadBackInBothByteOrders(written, Projector::kClassID, [](const Projector& read) {
        EXPECT_EQ(25.0f, read.GetFarClipPlane());
        EXPECT_TRUE(read.GetOrthographic());
        EXPECT_EQ(2.0f, read.GetOrthographicSize());
        EXPECT_EQ(0x30u, read.GetIgnoreLayers());
    });
}

TEST(ProjectorTransfer, TheOldOrthographicNamesAreRenamesOfTheCurrentFields)
{
    // Each pair holds the old name first and the current one second; the lookup goes by the
    // current name.
    const char* const renames[][2] = {{"m_IsOrthoGraphic", "m_Orthographic"},
                                      {"m_OrthoGraphicSize", "m_OrthographicSize"}};
    for (const auto& rename : renames)
    {
        const FieldNameSet* found = FindFieldRenames("Projector", rename[1]);
        ASSERT_NE(nullptr, found) << rename[1];
        EXPECT_EQ(1u, found->count(rename[0])) << rename[1];
    }
}
}  // namespace
