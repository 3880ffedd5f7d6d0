// MoxelEngine.GUILayout: controls a script shows from OnGUI without giving
// rectangles. Each asks the layout for its rectangle (recorded in the
// Layout event, handed out in the events after it) and then draws and
// handles the control there; groups arrange the controls inside them.
#pragma once

#include <cstdint>

#include "Managed/Engine/GUIContent.h"
#include "Managed/Engine/GUILayoutOption.h"
#include "Managed/Engine/GUIStyle.h"

namespace MoxelEngine
{
class GUILayout : public ostrac::Object
{
public:
    static void Label(const ostrac::Ref<ostrac::String>& text, const GUILayoutOptions& options = LayoutOptions());
    static void DoLabel(GUIContent* content, GUIStyle* style, const GUILayoutOptions& options);
    // True in the event that clicks the button.
    static bool Button(const ostrac::Ref<ostrac::String>& text, const GUILayoutOptions& options = LayoutOptions());
    static bool DoButton(GUIContent* content, GUIStyle* style, const GUILayoutOptions& options);
    // The text after this event's editing.
    static ostrac::Ref<ostrac::String> TextField(const ostrac::Ref<ostrac::String>& text, GUIStyle* style,
                                                 const GUILayoutOptions& options = LayoutOptions());
    static ostrac::Ref<ostrac::String> DoTextField(const ostrac::Ref<ostrac::String>& text, int32_t maxLength,
                                                   bool multiline, GUIStyle* style, const GUILayoutOptions& options);
    // A gap of that many pixels along the enclosing group.
    static void Space(float pixels);
    // A gap that takes the spare room, ahead of any other stretching control.
    static void FlexibleSpace();

    static void BeginHorizontal(const GUILayoutOptions& options = LayoutOptions());
    static void BeginHorizontal(GUIContent* content, GUIStyle* style, const GUILayoutOptions& options);
    static void EndHorizontal();
    static void BeginVertical(const GUILayoutOptions& options = LayoutOptions());
    static void BeginVertical(GUIContent* content, GUIStyle* style, const GUILayoutOptions& options);
    static void EndVertical();

    static ostrac::Ref<GUILayoutOption> Width(float width);
    static ostrac::Ref<GUILayoutOption> Height(float height);
    static ostrac::Ref<GUILayoutOption> MinWidth(float minWidth);
    static ostrac::Ref<GUILayoutOption> ExpandWidth(bool expand);
    static ostrac::Ref<GUILayoutOption> ExpandHeight(bool expand);
};
}  // namespace MoxelEngine
