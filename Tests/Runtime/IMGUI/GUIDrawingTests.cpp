// The native GUI's measuring and drawing: text lines and wrapping from the
// built-in font's metrics, a style's size with padding and fixed sizes, the
// nine slices of a background, text placed by alignment, and the button's
// mouse handling with the hot control.
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/IMGUI/GUIContent.h"
#include "Runtime/IMGUI/GUIControls.h"
#include "Runtime/IMGUI/GUIPainter.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/IMGUI/GUITextLayout.h"
#include "Runtime/TextRendering/FontFace.h"

namespace
{
// The one texture ID the painter below accepts; a style has to name it as its background to get
// textured quads.
constexpr int32_t kTextureID = 42;
constexpr int32_t kTextureSize = 16;

// Stands in for the real painter and keeps the quads in the order they are drawn, so a test can
// pick one by its index.
class RecordingPainter : public IGUIPainter
{
public:
    void DrawQuad(const GUIQuad& quad) override { quads.push_back(quad); }
    // The size is written for whatever ID is asked, but the result is true only for kTextureID, so
    // callers have to go by the result and not by the size.
    bool GetTextureSize(int32_t textureInstanceID, int32_t& width, int32_t& height) override
    {
        width = height = kTextureSize;
        return textureInstanceID == kTextureID;
    }
    // Text quads carry the font they are drawn with and background quads a null one, which is how
    // the two are told apart. The drawing order is kept, so index 0 is the first slice drawn.
    std::vector<GUIQuad> Backgrounds() const
    {
        std::vector<GUIQuad> found;
        for (const GUIQuad& quad : quads)
            if (quad.font == nullptr)
                found.push_back(quad);
        return found;
    }
    std::vector<GUIQuad> quads;
};

// One OnGUI call stays open for the whole test, from the constructor to the destructor; Send
// starts each new event inside it.
class GUIDrawing : public ::testing::Test
{
protected:
    GUIDrawing()
    {
        SetGUIPainter(&m_Painter);
        BeginOnGUI(m_Object);
        SetGUIEvent(m_Event);
    }
    ~GUIDrawing() override
    {
        // The painter is a member of this fixture and was handed over by address, so the GUI must
        // let go of it before the members are destroyed.
        SetGUIPainter(nullptr);
        EndOnGUI();
        GUIClip::Clear();
        m_Saved.Restore();
        // A test that stops after a mouse-down would otherwise leave its button holding the mouse
        // for the next test.
        GetGUIState().hotControl = 0;
    }

    static GUIContent Content(const char* text)
    {
        GUIContent content;
        content.text = text;
        return content;
    }

    // Sends an event without opening a new OnGUI call. The button calls that follow take their IDs
    // from m_Object's list.
    void Send(int32_t type, float x, float y)
    {
        // Starts the ID list over, so the same button gets the same ID for each event. Without it
        // the mouse-up would not find the control that took the mouse-down.
        m_Object.idList.BeginPass();
        m_Event.type = type;
        m_Event.mousePosition = Vector2f(x, y);
        // Each event's call starts with the screen as its clip region.
        GUIClip::Begin(m_Event);
    }

    // Member initializers run before the constructor's body, so this holds the state from before
    // the painter, the object and the event were set.
    SavedGUIState m_Saved = SavedGUIState::Save();
    RecordingPainter m_Painter;
    ObjectGUIState m_Object;
    GUIEventData m_Event;
};

TEST_F(GUIDrawing, TextBreaksAtLineFeedsAndBeforeTheWordThatCrossesTheWidth)
{
    FontFace& face = GetBuiltinFontFace();
    ASSERT_TRUE(face.IsOpen());
    // A width of 0 means no wrapping: only line feeds break the text.
    const GUITextLayout oneLine(face, "Used books", 0.0f);
    ASSERT_EQ(1u, oneLine.GetLines().size());
    const GUITextLayout twoLines(face, "Used\nbooks", 0.0f);
    EXPECT_EQ(2u, twoLines.GetLines().size());
    EXPECT_EQ(2.0f * face.GetLineHeight(), twoLines.GetHeight());

    // One unit less than the whole line needs is enough to force a break. "Used " takes indices 0
    // to 4, so the second line begins at 5.
    const GUITextLayout wrapped(face, "Used books", oneLine.GetWidth() - 1.0f);
    ASSERT_EQ(2u, wrapped.GetLines().size());
    EXPECT_EQ(5u, wrapped.GetLines()[1].begin) << "the second line starts at the word";
    EXPECT_LT(wrapped.GetWidth(), oneLine.GetWidth());
    EXPECT_EQ(wrapped.GetWidestWord(), oneLine.GetWidestWord());
}

TEST_F(GUIDrawing, CursorPositionsCountUtf16Units)
{
    FontFace& face = GetBuiltinFontFace();
    // The indices are a 0, the pair 1 and 2, b 3, the line feed 4 and c 5. The literal is split
    // because a hex escape would otherwise take the b as another digit.
    const GUITextLayout layout(face, "a\xF0\x9F\x93\x96" "b\nc", 0.0f);  // a, a two-unit character, b, c
    float x = 0.0f;
    float y = 0.0f;
    layout.GetCursorPosition(1, x, y);
    const float afterA = x;
    EXPECT_GT(afterA, 0.0f);
    layout.GetCursorPosition(3, x, y);
    EXPECT_GT(x, afterA) << "index 3 is after the pair";
    layout.GetCursorPosition(5, x, y);
    EXPECT_EQ(0.0f, x);
    EXPECT_EQ(face.GetLineHeight(), y) << "index 5 starts the second line";
}

TEST_F(GUIDrawing, SizesAddThePaddingAndFixedSizesWin)
{
    ::GUIStyle style;
    const GUIContent content = Content("Ledger");
    const Vector2f bare = style.CalcSize(content);
    // The first two values add to the width, 3 + 4 = 7, and the last two to the height, 5 + 6 =
    // 11.
    style.padding = RectOffset{3, 4, 5, 6};
    const Vector2f padded = style.CalcSize(content);
    EXPECT_EQ(bare.x + 7.0f, padded.x);
    EXPECT_EQ(bare.y + 11.0f, padded.y);
    style.fixedWidth = 100.0f;
    EXPECT_EQ(100.0f, style.CalcSize(content).x);
    float minWidth = 0.0f;
    float maxWidth = 0.0f;
    // Zero switches the fixed width off again; left at 100 it would take part in the measuring
    // below.
    style.fixedWidth = 0.0f;
    style.wordWrap = true;
    style.CalcMinMaxWidth(Content("Used books"), minWidth, maxWidth);
    EXPECT_LT(minWidth, maxWidth);
    // At the smallest width the two words no longer fit on one line, so the text grows in height.
    EXPECT_GT(style.CalcHeight(Content("Used books"), minWidth), style.CalcHeight(Content("Used books"), maxWidth));
}

TEST_F(GUIDrawing, ABackgroundIsNineSlicedByTheBorder)
{
    ::GUIStyle style;
    style.states[0].background.instanceID = kTextureID;
    style.border = RectOffset{4, 4, 4, 4};
    // The mouse is put outside the rectangle, so hovering plays no part in what is drawn.
    Send(kGUIEventRepaint, -1, -1);
    style.Draw(Rectf{10, 20, 100, 40}, Content(""), 0, false);
    const std::vector<GUIQuad> slices = m_Painter.Backgrounds();
    ASSERT_EQ(9u, slices.size());
    EXPECT_EQ((Rectf{10, 20, 4, 4}), slices[0].screen) << "top left corner at the border's size";
    // The borders come off both sides: 100 - 4 - 4 = 92 wide and 40 - 4 - 4 = 32 high, starting at
    // 10 + 4 and 20 + 4. The last corner starts at 10 + 100 - 4 = 106 and 20 + 40 - 4 = 56.
    EXPECT_EQ((Rectf{14, 24, 92, 32}), slices[4].screen) << "the middle stretches";
    EXPECT_EQ((Rectf{106, 56, 4, 4}), slices[8].screen);
    // Texture coordinates are fractions of the 16 pixel texture: the border ends at 4 / 16 = 0.25
    // and the middle covers 8 / 16 = 0.5.
    EXPECT_EQ(0.25f, slices[4].uv.x);
    EXPECT_EQ(0.5f, slices[4].uv.width);
}

TEST_F(GUIDrawing, TextIsPlacedByTheAlignmentInsideThePadding)
{
    ::GUIStyle style;
    style.padding = RectOffset{5, 5, 5, 5};
    Send(kGUIEventRepaint, -1, -1);
    float firstLeft[2] = {};
    const int32_t alignments[2] = {0, 2};  // upper left, upper right
    for (int i = 0; i < 2; ++i)
    {
        // Drops the previous alignment's quads, so front() is the first one of this draw.
        m_Painter.quads.clear();
        style.alignment = alignments[i];
        style.Draw(Rectf{0, 0, 200, 40}, Content("Ink"), 0, false);
        ASSERT_FALSE(m_Painter.quads.empty());
        firstLeft[i] = m_Painter.quads.front().screen.x;
        EXPECT_EQ(style.states[0].textColor.a, m_Painter.quads.front().color.a);
    }
    // The padding leaves 5 to 195 for the text. Aligned left it starts near 5; aligned right it
    // ends near 195, so a short word starts well past 150.
    EXPECT_LT(firstLeft[0], 10.0f);
    EXPECT_GT(firstLeft[1], 150.0f);
}

TEST_F(GUIDrawing, AButtonClicksOnMouseUpOverItAndHoldsTheMouseMeanwhile)
{
    ::GUIStyle style;
    const Rectf button{0, 0, 50, 20};
    Send(kGUIEventMouseDown, 10, 10);
    EXPECT_FALSE(GUI::DoButton(button, Content("Buy"), style));
    // The press itself is no click; it only makes the button the hot control, and that is where
    // the test learns its ID.
    const int32_t id = GetGUIState().hotControl;
    EXPECT_NE(0, id);
    // The point is far outside the button, which still gets the drag because it is hot.
    Send(kGUIEventMouseDrag, 300, 300);
    EXPECT_FALSE(GUI::DoButton(button, Content("Buy"), style));
    EXPECT_EQ(kGUIEventUsed, m_Event.type) << "the drag belongs to the button";
    Send(kGUIEventMouseUp, 10, 10);
    EXPECT_TRUE(GUI::DoButton(button, Content("Buy"), style));
    EXPECT_EQ(0, GetGUIState().hotControl);

    GetGUIState().keyboardControl = id;
    Send(kGUIEventKeyDown, -1, -1);
    // Set after Send, which changes only the type and the mouse position. The mouse is outside the
    // button, so the click can only come from the key.
    m_Event.character = ' ';
    EXPECT_TRUE(GUI::DoButton(button, Content("Buy"), style)) << "space on the keyboard control clicks";
    GetGUIState().keyboardControl = 0;
}
}  // namespace
