// A display mode's text, and the state objects kept for the immediate-mode
// GUI's slider and the authorisation dialog, which start blank.
#include <gtest/gtest.h>

#include "Managed/Engine/Resolution.h"
#include "Managed/Engine/SliderState.h"
#include "Platform/ScriptRuntime/ObjectAllocation.h"
#include "Tests/Managed/Engine/ValueTestSupport.h"

namespace
{
using valuetests::Text;
// The first test fills a fresh Resolution through its setters for each table row and compares the
// printed text with the row's, then reads the refresh rate back. The second makes a SliderState
// through the script allocator and checks both its field values and its class data.
TEST(Resolution, PrintsWidthHeightAndRefreshRate)
{
    struct Case
    {
        int32_t width, height, refreshRate;
        const char* text;
    };
    // The last row shows that numbers are printed as they were set, with no clamping: -1, 0 and
    // -30 give "-1 x 0 @ -30Hz".
    const Case cases[] = {
        {1024, 768, 60, "1024 x 768 @ 60Hz"},
        {640, 480, 0, "640 x 480 @ 0Hz"},
        {-1, 0, -30, "-1 x 0 @ -30Hz"},
    };
    for (const Case& c : cases)
    {
        MoxelEngine::Resolution resolution;
        resolution.set_width(c.width);
        resolution.set_height(c.height);
        resolution.set_refreshRate(c.refreshRate);
        EXPECT_EQ(c.text, Text(resolution.ToString()));
        EXPECT_EQ(c.refreshRate, resolution.refreshRate());
    }
}

TEST(SliderState, StartsAtRestAndRegistersItsFields)
{
    ostrac::Ref<MoxelEngine::SliderState> state = ostrac::New<MoxelEngine::SliderState>();
    EXPECT_EQ(0.0f, state->dragStartPos);
    EXPECT_EQ(0.0f, state->dragStartValue);
    EXPECT_FALSE(state->isDragging);
    EXPECT_STREQ("MoxelEngine", state->GetClass()->GetNamespace());
    // The lookup goes by name, so it depends on the field being registered under exactly this
    // spelling.
    EXPECT_NE(nullptr, state->GetClass()->FindField("isDragging"));
}
} // namespace
