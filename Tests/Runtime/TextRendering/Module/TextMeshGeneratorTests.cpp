// The text mesh cache: identical requests sharing an entry and its mesh,
// settings that never match, the purge's five frames, alignment taken from
// the anchor, static fonts ignoring sizes, text offsets in a rectangle and
// the cursor queries, also on a text the layout cut, and the module
// interface that reaches them.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "Runtime/GfxDevice/GfxDeviceResetHooks.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Objects/DelayedCallClock.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/TextRendering/ITextRendering.h"
#include "Runtime/TextRendering/Module/TextLayout.h"
#include "Runtime/TextRendering/Module/TextMeshGenerator.h"
#include "Runtime/TextRendering/Module/TextRenderingModule.h"
#include "Tests/Runtime/TextRendering/Module/FontFixture.h"
#include "Tests/Support/LogCapture.h"

namespace
{
constexpr int kTimeManagerSlot = 7;
int32_t g_Frame = 0;

DelayedCallClocks ReadFrame(const Object&)
{
    DelayedCallClocks clocks;
    clocks.frameCount = g_Frame;
    return clocks;
}

class TextMeshCache : public FontFixture
{
protected:
    TextMeshCache()
    {
        // The global outlives a test, so each one starts again at frame zero.
        g_Frame = 0;
        // Any object stands in for the time manager; the reader gives the frame.
        SetManagerPtrInContext(kTimeManagerSlot, &Make<Font>());
        SetDelayedCallClockReader(&ReadFrame);
        StoredFont stored = StaticFont(
            {MakeCharacter(' ', 4.0f), MakeCharacter('A', 10.0f), MakeCharacter('B', 8.0f), MakeCharacter('\n', 0.0f)});
        m_Font = &Read(stored);
    }
    ~TextMeshCache() override
    {
        // The flush comes first, while the clock reader and the manager slot are still set.
        FlushTextMeshGenerators();
        SetDelayedCallClockReader(nullptr);
        SetManagerPtrInContext(kTimeManagerSlot, nullptr);
    }

    TextMeshGenerator* Get(const std::u16string& text, TextMeshRequest request = {})
    {
        // The request is a copy, so filling in the font leaves the caller's request untouched.
        if (request.font == nullptr)
            request.font = m_Font;
        return GetTextMeshGenerator(text.data(), text.size(), request);
    }

    Font* m_Font = nullptr;
};

// --- Entries and the purge -----------------------------------------------------

TEST_F(TextMeshCache, IdenticalRequestsShareOneEntryAndMesh)
{
    TextMeshGenerator* first = Get(u"AB");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first->GetMesh(), nullptr);
    EXPECT_EQ(Get(u"AB"), first);
    EXPECT_EQ(GetTextMeshGeneratorCount(), 1);
    // Three quads of 4 vertices make 12; the indices leave out the closing quad, so 2 * 6 happens
    // to give 12 as well.
    EXPECT_EQ(first->GetMesh()->GetVertexCount(), 12) << "a quad per code unit and the closing one";
    EXPECT_EQ(first->GetMesh()->GetIndexCount(), 12u) << "two glyphs indexed";
    EXPECT_NE(first->GetMesh()->GetHideFlags(), 0u);

    EXPECT_NE(Get(u"BA"), first);
    TextMeshRequest red;
    red.color = ColorRGBA32(255, 0, 0, 255);
    EXPECT_NE(Get(u"AB", red), first);
    EXPECT_EQ(GetTextMeshGeneratorCount(), 3);
}

// NaN compares unequal even to itself, so a request holding one cannot match the entry it has just
// made, and asking twice leaves two entries. Last used in frame 10, they are 6 frames old in frame
// 16, past the limit of five.
TEST_F(TextMeshCache, NaNSettingsNeverMatchAndArePurgedSixFramesLater)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        const char* name;
        TextMeshRequest request;
    };
    Case cases[3];
    cases[0] = {"wrap width", {}};
    cases[0].request.wrapWidth = nan;
    cases[1] = {"line spacing", {}};
    cases[1].request.lineSpacing = nan;
    cases[2] = {"tab size", {}};
    cases[2].request.tabSize = nan;
    for (const Case& c : cases)
    {
        // The frame goes back to 10 for every case, and the count of 2 relies on the previous case
        // having ended with an empty cache.
        g_Frame = 10;
        TextMeshGenerator* first = Get(u"A\tB", c.request);
        ASSERT_NE(first, nullptr) << c.name;
        EXPECT_NE(Get(u"A\tB", c.request), first) << c.name;
        EXPECT_EQ(GetTextMeshGeneratorCount(), 2) << c.name;
        g_Frame = 16;
        PurgeTextMeshGenerators();
        EXPECT_EQ(GetTextMeshGeneratorCount(), 0) << c.name;
    }
}

TEST_F(TextMeshCache, AnEntrySurvivesFivePurgesAfterItsLastUse)
{
    g_Frame = 20;
    Get(u"A");
    // Ages 0 to 5 are kept. A purge must not count as a use, or the entry would be renewed each
    // round and still be there in frame 26.
    for (g_Frame = 20; g_Frame <= 25; ++g_Frame)
    {
        PurgeTextMeshGenerators();
        EXPECT_EQ(GetTextMeshGeneratorCount(), 1) << "frame " << g_Frame;
    }
    g_Frame = 26;
    PurgeTextMeshGenerators();
    EXPECT_EQ(GetTextMeshGeneratorCount(), 0);
}

// The lower right anchor lies in the right column, which is alignment 2, so the explicit request
// and the derived one must lead to the same entry.
TEST_F(TextMeshCache, TheAnchorsColumnGivesTheAlignment)
{
    TextMeshRequest stored;
    stored.anchor = kLowerRight;
    stored.alignment = 2;
    TextMeshGenerator* entry = Get(u"A", stored);
    TextMeshRequest fromAnchor;
    fromAnchor.anchor = kLowerRight;
    fromAnchor.alignment = kAlignmentOfAnchor;
    EXPECT_EQ(Get(u"A", fromAnchor), entry);
    TextMeshRequest any;
    any.anchor = kAnyAnchor;
    EXPECT_EQ(Get(u"A", any), entry);
}

TEST_F(TextMeshCache, AStaticFontIgnoresSizeAndStyle)
{
    TextMeshGenerator* plain = Get(u"A");
    TextMeshRequest sized;
    sized.fontSize = 30;
    sized.fontStyle = 1;
    EXPECT_EQ(Get(u"A", sized), plain);

    // The capture starts after the first sized request, so the message has to come from the one
    // for B, which has no entry yet.
    LogCapture log;
    Get(u"B", sized);
    EXPECT_TRUE(log.Contains("Font size and style overrides are only supported for dynamic fonts."));
}

// --- Offsets and cursors -------------------------------------------------------

TEST_F(TextMeshCache, TheTextOffsetFollowsTheAnchor)
{
    // x is the left edge, middle or right edge of the rectangle: 10, 10 + 100 / 2 = 60 or 10 + 100
    // = 110, with no text width taken off. y does allow for the line height: 20, 20 + (50 - 16) /
    // 2 = 37 or 20 + 50 - 16 = 54.
    const Rectf rect{10.0f, 20.0f, 100.0f, 50.0f};
    struct Case
    {
        int32_t anchor;
        Vector2f offset;
    };
    // One line of 16.
    const Case cases[] = {
        {kUpperLeft, {10.0f, 20.0f}},  {kUpperCenter, {60.0f, 20.0f}},  {kUpperRight, {110.0f, 20.0f}},
        {kMiddleLeft, {10.0f, 37.0f}}, {kMiddleCenter, {60.0f, 37.0f}}, {kMiddleRight, {110.0f, 37.0f}},
        {kLowerLeft, {10.0f, 54.0f}},  {kLowerCenter, {60.0f, 54.0f}},  {kLowerRight, {110.0f, 54.0f}},
    };
    for (const Case& c : cases)
    {
        TextMeshRequest request;
        request.anchor = c.anchor;
        const Vector2f offset = Get(u"A", request)->GetTextOffset(rect);
        EXPECT_EQ(offset.x, c.offset.x) << "anchor " << c.anchor;
        EXPECT_EQ(offset.y, c.offset.y) << "anchor " << c.anchor;
    }
}

// The first line has cursor places at x 0, 10 and 18 for indices 0 to 2, the second at 0 and 10
// for 3 and 4. The point's y picks the line, then the nearest x wins: 11 is 1 away from 10 and 7
// from 18, giving 1. Far right on the first line gives 2, in front of the line break, because 3
// already belongs to the second line.
TEST_F(TextMeshCache, TheCursorIndexIsTheNearestPlaceOnTheLine)
{
    TextMeshGenerator* entry = Get(u"AB\nA");
    const Rectf origin{0.0f, 0.0f, 0.0f, 0.0f};
    struct Case
    {
        const char* name;
        Vector2f point;
        int32_t index;
    };
    const Case cases[] = {
        {"left of the text", {-50.0f, 5.0f}, 0},
        {"near the start of the second glyph", {11.0f, 5.0f}, 1},
        {"right of the first line: after its last character", {200.0f, 5.0f}, 2},
        {"on the second line", {1.0f, 20.0f}, 3},
        {"right of the last line", {200.0f, 20.0f}, 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(entry->GetCursorIndexAtPosition(origin, c.point), c.index) << c.name;

    // Index 4 is the end of the text, one A across and one line down. A negative index is taken as
    // the start.
    const Vector2f second = entry->GetCursorPosition(origin, 4);
    EXPECT_EQ(second.x, 10.0f);
    EXPECT_EQ(second.y, 16.0f);
    EXPECT_EQ(entry->GetCursorPosition(origin, -3).x, 0.0f);
}

TEST_F(TextMeshCache, TheCursorOfACutTextStaysInsideItsPositions)
{
    const std::u16string text(TextLayout::kMaxCharacters + 100, u'A');
    LogCapture log;
    TextMeshGenerator* entry = Get(text);
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(log.Contains("String too long for TextMeshGenerator. Cutting off characters."));
    EXPECT_EQ(entry->GetMesh()->GetVertexCount(), 4 * (TextLayout::kMaxCharacters + 1));
    const Rectf origin{0.0f, 0.0f, 0.0f, 0.0f};
    // A far point and an index 100 past the cut both end at the last kept place.
    EXPECT_EQ(entry->GetCursorIndexAtPosition(origin, {1.0e9f, 5.0f}), TextLayout::kMaxCharacters);
    EXPECT_EQ(entry->GetCursorPosition(origin, static_cast<int32_t>(text.size())).x,
              10.0f * TextLayout::kMaxCharacters);
}
// --- The module interface ------------------------------------------------------

TEST_F(TextMeshCache, TheModuleInterfaceReachesTheCacheAndTheFont)
{
    InitializeTextRenderingModule();
    TextRendering::ITextRendering* text = GetITextRendering();
    ASSERT_NE(text, nullptr);
    const std::u16string ab = u"AB";
    TextMeshRequest request;
    request.font = m_Font;
    TextMeshGenerator* entry = text->GetTextMeshGenerator(ab.data(), ab.size(), request);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(Get(ab), entry);
    const Rectf origin{0.0f, 0.0f, 0.0f, 0.0f};
    EXPECT_EQ(text->GetCursorPosition(*entry, origin, 1).x, 10.0f);
    EXPECT_EQ(text->GetCursorIndexAtPosition(*entry, origin, {200.0f, 5.0f}), 2);
    // A and B together are 18 wide, under the 100 allowed, so the result is the full length.
    EXPECT_EQ(text->GetCharacterIndexAtWidth(*m_Font, ab.data(), 2, 0, 0, 100.0f), 2);

    text->FlushTextMeshGenerators();
    EXPECT_EQ(GetTextMeshGeneratorCount(), 0);
    // The cache is filled again before each way of emptying it; otherwise a count of 0 would prove
    // nothing.
    Get(ab);
    RunGfxDeviceReleaseHooks();
    EXPECT_EQ(GetTextMeshGeneratorCount(), 0) << "a device reset empties the cache";
    Get(ab);
    CleanupTextRenderingModule();
    EXPECT_EQ(GetITextRendering(), nullptr);
    EXPECT_EQ(GetTextMeshGeneratorCount(), 0) << "the module's release flushes the cache";
}
}  // namespace
