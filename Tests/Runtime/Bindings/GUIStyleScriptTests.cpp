// Styles, skins, contents and offsets as script code sees them: the skin's
// case-insensitive lookup with custom styles, the error style, line-height
// rounding, offsets, new style states, the checks on style addresses and
// part indices, and the keyboard after Destroy.
#include <gtest/gtest.h>

#include "GUITestFixture.h"
#include "Managed/Engine/GUI.h"
#include "Managed/Engine/GUISkin.h"
#include "Managed/Engine/GUIUtility.h"
#include "Managed/Engine/TouchScreenKeyboard.h"
#include "Runtime/Bindings/DefaultGUISkin.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/InternalCalls/GUIStyleCalls.h"
#include "Runtime/Mono/BindingConventions.h"

using ScriptSkin = MoxelEngine::GUISkin;
using ScriptStyle = MoxelEngine::GUIStyle;
using MoxelEngine::Rect;
using ScriptOffset = MoxelEngine::RectOffset;
using ostrac::Ref;
using ostrac::String;

namespace
{
// The full exception, class and message, that the address and index tests expect when a style's
// native structure is refused. Comparing against the whole value means a different null reference
// would not pass as this one.
const RaisedException kReleased{"System.NullReferenceException", "GetRef"};

Ref<ScriptStyle> StyleNamed(const char* name)
{
    Ref<ScriptStyle> style = ScriptStyle::Create();
    style->set_name(String::Create(name).Get());
    return style;
}

// A null reference becomes "(null)", so a lookup that finds nothing shows up as a failed
// comparison and not as a null dereference.
std::string NameOf(const Ref<ScriptStyle>& style) { return style ? style->name()->ToUtf8().c_str() : "(null)"; }

class GUIStyleScripts : public GUIScriptTest
{
protected:
    // Builds a skin whose custom styles are the given ones in order, null elements included. The
    // skin's instance ID is recorded so that the destructor can find the native object again.
    Ref<ScriptSkin> NewSkin(std::initializer_list<Ref<ScriptStyle>> customStyles)
    {
        Ref<ScriptSkin> skin = ostrac::CastTo<ScriptSkin>(CreateGUISkinObject());
        m_Skins.push_back(skin->GetInstanceID());
        auto styles = ostrac::Array<Ref<ScriptStyle>>::Create(static_cast<int32_t>(customStyles.size()));
        int32_t index = 0;
        for (const Ref<ScriptStyle>& style : customStyles)
            styles[index++] = style;
        skin->set_customStyles(styles);
        return skin;
    }

    // A derived destructor's body runs before the base's, so the skins are destroyed while the
    // fixture's GUI pass is still set up. They are looked up by ID, since no script reference to
    // them is held here.
    ~GUIStyleScripts() override
    {
        for (int32_t id : m_Skins)
            DestroySingleObject(Object::IDToPointer(id));
    }

    std::vector<int32_t> m_Skins;
};

TEST_F(GUIStyleScripts, ACustomStyleOfABuiltInNameReplacesItInAnyCase)
{
    // The custom name differs in case both from the built-in "box" and from the three spellings
    // asked for, so a case-sensitive lookup could not pass.
    const Ref<ScriptStyle> custom = StyleNamed("BOX");
    const Ref<ScriptSkin> skin = NewSkin({custom});
    for (const char* asked : {"box", "Box", "bOX"})
        EXPECT_EQ(custom.Get(), skin->GetStyle(String::Create(asked).Get()).Get()) << asked;
    EXPECT_NE(custom.Get(), skin->box().Get()) << "the property keeps the built-in style";
}

TEST_F(GUIStyleScripts, TheLaterOfTwoSameNamedStylesIsFoundAndNullElementsAreSkipped)
{
    const Ref<ScriptStyle> first = StyleNamed("Price");
    const Ref<ScriptStyle> second = StyleNamed("price");
    // Both names match "PRICE", at indices 0 and 2, and the one at index 2 must win. The nulls lie
    // between them and at the end, so a lookup that stopped at the first null would return the
    // wrong style.
    const Ref<ScriptSkin> skin = NewSkin({first, nullptr, second, nullptr});
    EXPECT_EQ(second.Get(), skin->FindStyle(String::Create("PRICE").Get()).Get());
    EXPECT_EQ("button", NameOf(skin->FindStyle(String::Create("Button").Get())));
}

TEST_F(GUIStyleScripts, AnUnknownStyleNameWarnsWithTheEventTypeAndGivesTheErrorStyle)
{
    const Ref<ScriptSkin> skin = NewSkin({});
    skin->set_name(String::Create("Shop").Get());
    // The warning ends with the current event's type, so the event is sent before the lookup. The
    // log is cleared after it, which limits the count to what GetStyle writes.
    Send(kGUIEventRepaint);
    m_Log.Clear();
    const Ref<ScriptStyle> found = skin->GetStyle(String::Create("Ledger").Get());
    EXPECT_EQ(ScriptSkin::error().Get(), found.Get());
    EXPECT_EQ(1u, m_Log.Count("Unable to find style 'Ledger' in skin 'Shop' Repaint"));
    EXPECT_TRUE(found->stretchHeight());
    const MoxelEngine::Color red = found->normal()->textColor();
    EXPECT_EQ((std::vector<float>{1, 0, 0, 1}), (std::vector<float>{red.r, red.g, red.b, red.a}));
}

TEST_F(GUIStyleScripts, ANamedStyleWithoutACurrentSkinIsTheErrorStyle)
{
    // The conversion from a string looks in the current skin. With none set it must still give a
    // usable style, the shared error one, and say why in the log.
    ScriptSkin::current = nullptr;
    m_Log.Clear();
    EXPECT_EQ(ScriptSkin::error().Get(), ScriptStyle::op_Implicit(String::Create("box").Get()).Get());
    EXPECT_EQ(1u, m_Log.Count("Unable to use a named GUIStyle without a current skin."));
}

TEST_F(GUIStyleScripts, SettingTheSkinToNullSelectsTheBuiltInSkin)
{
    // Null is not stored as the skin: reading it back gives a real object. The getter, the current
    // skin and the default skin must all be that same object, so a second copy made on demand
    // would fail.
    MoxelEngine::GUI::set_skin(nullptr);
    const Ref<ScriptSkin> builtIn = MoxelEngine::GUI::skin();
    ASSERT_TRUE(builtIn);
    EXPECT_EQ(builtIn.Get(), ScriptSkin::current.Get());
    EXPECT_EQ(builtIn.Get(), MoxelEngine::GUIUtility::GetDefaultSkin().Get()) << "made once";
    EXPECT_EQ("button", NameOf(builtIn->button()));
}

TEST_F(GUIStyleScripts, LineHeightRoundsHalvesAwayFromZero)
{
    struct Case
    {
        float native;
        float rounded;
    };
    // The cases tell rounding rules apart. Half-to-even would turn 12.5 into 12, and adding 0.5
    // and flooring would turn -0.5 into 0, while 13 and -1 are expected. 12.49 lies just below the
    // half and must go down.
    for (const Case& c : {Case{12.5f, 13.0f}, Case{12.49f, 12.0f}, Case{13.5f, 14.0f}, Case{-0.5f, -1.0f}})
        EXPECT_EQ(c.rounded, ScriptStyle::RoundLineHeight(c.native)) << c.native;
    const Ref<ScriptStyle> style = ScriptStyle::Create();
    // The leading :: names the native style, not the script class. Its unrounded height is the
    // input from which the script property must arrive at its own value.
    const float native = static_cast<const ::GUIStyle*>(style->m_Ptr)->GetLineHeight();
    EXPECT_EQ(ScriptStyle::RoundLineHeight(native), style->lineHeight());
    EXPECT_GT(style->lineHeight(), 0.0f) << "the built-in font has a line height";
}

TEST_F(GUIStyleScripts, RectOffsetsPrintAndRemoveThemselves)
{
    const Ref<ScriptOffset> made = ScriptOffset::Create(1, 2, 3, 4);
    EXPECT_EQ("RectOffset (l:1 r:2 t:3 b:4)", std::string(made->ToString()->ToUtf8().c_str()));
    // Arguments run left, right, top, bottom. Remove moves the corner in by left and top, 10 + 2 =
    // 12 and 10 + 4 = 14, and shrinks the size by both sides, 100 - (2 + 3) = 95 and 100 - (4 + 5)
    // = 91.
    const Ref<ScriptOffset> offset = ScriptOffset::Create(2, 3, 4, 5);
    const Rect removed = offset->Remove(Rect(10, 10, 100, 100));
    EXPECT_EQ((std::vector<float>{12, 14, 95, 91}),
              (std::vector<float>{removed.x(), removed.y(), removed.width(), removed.height()}));
    const Ref<ScriptOffset> fresh = ScriptOffset::Create();
    EXPECT_EQ((std::vector<int32_t>{0, 0, 0, 0}),
              (std::vector<int32_t>{fresh->left(), fresh->right(), fresh->top(), fresh->bottom()}));
    EXPECT_EQ(5, offset->horizontal());
    EXPECT_EQ(9, offset->vertical());
}

TEST_F(GUIStyleScripts, ANewStyleStateHasBlackOpaqueTextAndNoBackground)
{
    const Ref<MoxelEngine::GUIStyleState> state = MoxelEngine::GUIStyleState::Create();
    const MoxelEngine::Color color = state->textColor();
    EXPECT_EQ((std::vector<float>{0, 0, 0, 1}), (std::vector<float>{color.r, color.g, color.b, color.a}));
    EXPECT_FALSE(state->background());
}

TEST_F(GUIStyleScripts, AStylesPartsAreItsOwnNativeValues)
{
    const Ref<ScriptStyle> style = ScriptStyle::Create();
    style->padding()->set_left(7);
    style->margin()->set_top(3);
    // The values were set through the script wrappers and are read here from the native structure,
    // so a wrapper that kept a copy of its own would fail.
    const auto* native = static_cast<const ::GUIStyle*>(style->m_Ptr);
    EXPECT_EQ(7, native->padding.left);
    EXPECT_EQ(3, native->margin.top);
    // Both temporaries live until the end of the full expression, so the first wrapper is still
    // held when the second is asked for.
    EXPECT_EQ(style->padding().Get(), style->padding().Get()) << "one wrapper while it is held";
    const Ref<ScriptStyle> copy = ScriptStyle::Create(style.Get());
    EXPECT_EQ(7, copy->padding()->left());
}

TEST_F(GUIStyleScripts, StylePartIndicesOutsideTheirArraysAreReleasedStructures)
{
    // The calls are bound by reference because the cases below keep pointers to them. Calling them
    // directly passes indices that the script properties never would.
    const auto& statePointer = Calls::GUIStyle::GetStyleStatePtr;
    const auto& offsetPointer = Calls::GUIStyle::GetRectOffsetPtr;
    const Ref<ScriptStyle> style = ScriptStyle::Create();
    struct Case
    {
        const ostrac::DeclaredCall<void*(ostrac::Object*, int32_t)>* call;
        int32_t index;
        bool valid;
    };
    // A style has eight states, indices 0 to 7, and two of the cases sit at 7 and 8. It has four
    // offsets, so 3 is the last valid index there and 4 is refused. -1 checks the lower end.
    for (const Case& c : {Case{&statePointer, 0, true}, Case{&statePointer, 7, true}, Case{&statePointer, 8, false},
                          Case{&statePointer, -1, false}, Case{&offsetPointer, 3, true}, Case{&offsetPointer, 4, false}})
    {
        const RaisedException raised = RaisedBy([&] { (*c.call)(style.Get(), c.index); });
        EXPECT_EQ(c.valid ? kNothingRaised : kReleased, raised) << c.index;
    }
}

TEST_F(GUIStyleScripts, OnlyALiveStyleAddressIsAccepted)
{
    const Ref<ScriptStyle> style = ScriptStyle::Create();
    void* const live = style->m_Ptr;
    ::GUIStyle stray;
    // The stray is a real native style, but it lives on this stack frame and no script style owns
    // it. Being refused shows that the address itself is checked, not just whether it is null.
    style->m_Ptr = &stray;
    EXPECT_EQ(kReleased, RaisedBy([&] { style->lineHeight(); }));
    EXPECT_EQ(kReleased, RaisedBy([&] { style->CalcSize(MoxelEngine::GUIContent::Create().Get()); }));
    // The original address goes back before Finalize, which would otherwise work on the stack
    // object. After Finalize the style's own address must be refused in the same way.
    style->m_Ptr = live;
    style->Finalize();
    EXPECT_EQ(kReleased, RaisedBy([&] { style->lineHeight(); }));
    EXPECT_EQ(kReleased, RaisedBy([&] { style->name(); }));
}

TEST_F(GUIStyleScripts, DrawingANullContentLogsAndDrawsNothing)
{
    m_Log.Clear();
    ScriptStyle::none()->Draw(Rect(0, 0, 10, 10), nullptr, 0);
    EXPECT_EQ(1u, m_Log.Count("Style.Draw may not be called with GUIContent that is null."));
}

TEST_F(GUIStyleScripts, ANullContentIsWarnedAboutAndMeasuresAsAnEmptyOne)
{
    const Ref<ScriptStyle> style = ScriptStyle::Create();
    // The empty content is measured before the log is cleared, so the single warning counted below
    // can only come from the null call.
    const MoxelEngine::Vector2 empty = style->CalcSize(MoxelEngine::GUIContent::Create().Get());
    m_Log.Clear();
    const MoxelEngine::Vector2 none = style->CalcSize(nullptr);
    EXPECT_EQ(1u, m_Log.Count("GUIContent is null. Use GUIContent.none."));
    EXPECT_EQ(empty.x, none.x);
    EXPECT_EQ(empty.y, none.y);
}

TEST_F(GUIStyleScripts, AKeyboardReadsEmptyAndInactiveAfterDestroy)
{
    const Ref<MoxelEngine::TouchScreenKeyboard> keyboard =
        MoxelEngine::TouchScreenKeyboard::Open(String::Create("Dune").Get(), MoxelEngine::TouchScreenKeyboardType::Default);
    EXPECT_EQ("Dune", std::string(keyboard->text()->ToUtf8().c_str()));
    keyboard->Destroy();
    // Reading the text after Destroy must neither raise nor give a null: the inner check
    // dereferences the result, and RaisedBy would report the exception.
    EXPECT_EQ(kNothingRaised, RaisedBy([&] { EXPECT_EQ(0, keyboard->text()->GetLength()); }));
    EXPECT_FALSE(keyboard->active());
    EXPECT_FALSE(keyboard->done());
    // Destroying twice is part of the test, as an exception from the second call would fail it.
    keyboard->Destroy();
}
}  // namespace
