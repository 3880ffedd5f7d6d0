// GUIStyle: how the immediate-mode GUI draws one kind of control: a name,
// eight state looks (background texture and text colour), four edge
// offsets, a font and the text and sizing settings. Stored as "GUIStyle"
// with its 26 members in a fixed order; the background and font references
// are instance IDs in memory.
#pragma once

#include <cstdint>
#include <iterator>

#include "Runtime/IMGUI/RectOffset.h"
#include "Runtime/Numerics/ColorRGBAf.h"
#include "Runtime/Numerics/Rect.h"
#include "Runtime/Numerics/Vector2.h"
#include "Runtime/Serialize/MathSerializeTraits.h"
#include "Runtime/Serialize/SerializeTraits.h"
#include "Runtime/Support/CoreString.h"

// A reference to an engine object of a class fixed by its stored type name.
template <class Name>
struct GUIStyleReference
{
    static const char* GetTypeString() { return Name::kTypeString; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.TransferPPtr(instanceID);
    }

    int32_t instanceID = 0;
};

struct GUIStyleTextureName
{
    static constexpr const char* kTypeString = "PPtr<Texture2D>";
};
struct GUIStyleFontName
{
    static constexpr const char* kTypeString = "PPtr<Font>";
};

struct GUIStyleState
{
    DECLARE_SERIALIZE(GUIStyleState)

    GUIStyleReference<GUIStyleTextureName> background;
    ColorRGBAf textColor;
};

struct GUIContent;
class FontFace;

// Where a style puts the image against the text (the script API's
// ImagePosition).
enum GUIImagePosition : int32_t
{
    kImageLeft = 0,
    kImageAbove = 1,
    kImageOnly = 2,
    kTextOnly = 3,
};

struct GUIStyle
{
    DECLARE_SERIALIZE(GUIStyle)
    static constexpr int kStateCount = 8;
    static constexpr int kRectOffsetCount = 4;

    GUIStyle();

    // The four offsets by index: border, margin, padding, overflow.
    RectOffset& GetRectOffset(int index);

    // Baseline-to-baseline distance of the style's font.
    float GetLineHeight() const;
    // The size the content needs, padding included; fixed sizes win.
    Vector2f CalcSize(const GUIContent& content) const;
    // The height the content needs at a width (wrapping when the style
    // wraps words); a fixed height wins.
    float CalcHeight(const GUIContent& content, float width) const;
    // The narrowest width wrapping can reach and the unwrapped width.
    void CalcMinMaxWidth(const GUIContent& content, float& minWidth, float& maxWidth) const;
    // Where the text cursor before the character at a UTF-16 index sits.
    Vector2f GetCursorPixelPosition(const Rectf& position, const GUIContent& content, int32_t cursorStringIndex) const;
    // Paints the state's background (nine-sliced by the border) and the
    // text into the GUI painter. The state follows the control: active
    // while it holds the mouse over it, hover under the mouse, focused with
    // the keyboard; `on` selects the on states.
    void Draw(const Rectf& position, const GUIContent& content, int32_t controlID, bool on) const;

    FontFace& GetFontFace() const;

    CoreString name;
    // Normal, hover, active, focused, then the same four when on.
    GUIStyleState states[kStateCount];
    RectOffset border;
    RectOffset margin;
    RectOffset padding;
    RectOffset overflow;
    GUIStyleReference<GUIStyleFontName> font;
    int32_t fontSize = 0;
    int32_t fontStyle = 0;
    int32_t alignment = 0;
    bool wordWrap = false;
    bool richText = true;
    int32_t textClipping = 0;
    int32_t imagePosition = 0;
    Vector2f contentOffset{0.0f, 0.0f};
    float fixedWidth = 0.0f;
    float fixedHeight = 0.0f;
    bool stretchWidth = true;
    bool stretchHeight = false;
};

template <class TransferFunction>
void GUIStyleState::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(background, "m_Background");
    transfer.Transfer(textColor, "m_TextColor");
}

template <class TransferFunction>
void GUIStyle::Transfer(TransferFunction& transfer)
{
    static const char* const kStateNames[] = {"m_Normal",   "m_Hover",   "m_Active",   "m_Focused",
                                              "m_OnNormal", "m_OnHover", "m_OnActive", "m_OnFocused"};
    static_assert(std::size(kStateNames) == kStateCount);
    transfer.Transfer(name, "m_Name");
    transfer.Align();
    for (int i = 0; i < kStateCount; ++i)
        transfer.Transfer(states[i], kStateNames[i]);
    transfer.Transfer(border, "m_Border");
    transfer.Transfer(margin, "m_Margin");
    transfer.Transfer(padding, "m_Padding");
    transfer.Transfer(overflow, "m_Overflow");
    transfer.Transfer(font, "m_Font");
    transfer.Transfer(fontSize, "m_FontSize");
    transfer.Transfer(fontStyle, "m_FontStyle");
    transfer.Transfer(alignment, "m_Alignment");
    transfer.Transfer(wordWrap, "m_WordWrap");
    transfer.Transfer(richText, "m_RichText");
    transfer.Align();
    transfer.Transfer(textClipping, "m_TextClipping");
    transfer.Transfer(imagePosition, "m_ImagePosition");
    transfer.Transfer(contentOffset, "m_ContentOffset");
    transfer.Transfer(fixedWidth, "m_FixedWidth");
    transfer.Transfer(fixedHeight, "m_FixedHeight");
    transfer.Transfer(stretchWidth, "m_StretchWidth");
    transfer.Transfer(stretchHeight, "m_StretchHeight");
    transfer.Align();
}
