// The views the on-screen keyboard shows over the game: the one-line text
// field, the multi-line text view and the toolbar that carries the field (or
// Done and Cancel above the text view). They keep what the keyboard sets on
// them; the host draws them. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Classes/Shell/Views/ShellView.h"
#include "Runtime/Numerics/Rect.h"

// The smallest rectangle holding both; an empty one adds nothing.
Rectf UnionOfRects(const Rectf& a, const Rectf& b);

enum class KeyboardBarItem
{
    kTextField,
    kDone,
    kCancel,
};

// The text field's return key: Default, or Done once the input is hidden.
constexpr int64_t kReturnKeyDefault = 0;
constexpr int64_t kReturnKeyDone = 9;

class KeyboardControl : public ShellView
{
public:
    Rectf frame;
    bool hidden = false;
    // UTF-8 of any length; shown and handed to scripts as text only.
    std::string text;
    // The input method's text not yet committed, shown after `text`.
    std::string markedText;
    std::string placeholder;
    int64_t keyboardType = 0;
    int64_t autocorrectionType = 0;
    int64_t keyboardAppearance = 0;
    int64_t returnKeyType = kReturnKeyDefault;
    bool secureTextEntry = false;
    bool firstResponder = false;
    double fontSize = 0.0;
    int borderStyle = 0;
    int clearButtonMode = 0;
    // The toolbar's items, left to right.
    std::vector<KeyboardBarItem> items;
    // The bar shown above the keyboard of this control; not owned.
    KeyboardControl* inputAccessoryView = nullptr;
};
