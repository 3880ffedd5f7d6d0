// GUILayout: the layout controls, each a rectangle from GUILayoutUtility
// and the matching GUI control drawn there.
#include "Managed/Engine/GUILayout.h"

#include <string>

#include "Managed/Engine/EngineAssembly.h"
#include "Managed/Engine/GUI.h"
#include "Managed/Engine/GUILayoutUtility.h"
#include "Managed/Engine/GUIUtility.h"
#include "Managed/Engine/Input.h"
#include "Platform/ScriptRuntime/Box.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "Platform/ScriptRuntime/TypeObject.h"

namespace MoxelEngine
{
namespace
{
using ostrac::Ref;
using ostrac::String;
using OptionType = GUILayoutOption::Type;

// A flexible space outweighs any control that merely expands.
constexpr int32_t kFlexibleSpaceStretch = 10000;

template <class T>
Ref<ostrac::Object> Boxed(T value)
{
    return ostrac::BoxValue(ostrac::ScriptSlot<T>::GetClass(), &value);
}

GUISkin& CurrentSkin() { return Deref(GUI::skin()); }

std::u16string Units(const String* text)
{
    if (text == nullptr)
        return {};
    return std::u16string(text->GetChars(), static_cast<size_t>(text->GetLength()));
}

Ref<GUILayoutGroup> CurrentTopLevel()
{
    GUILayoutUtility::EnsureStatics();
    return GUILayoutUtility::current->topLevel;
}
}  // namespace

void GUILayout::Label(const Ref<String>& text, const GUILayoutOptions& options)
{
    DoLabel(GUIContent::Temp(text).Get(), CurrentSkin().label().Get(), options);
}

void GUILayout::DoLabel(GUIContent* content, GUIStyle* style, const GUILayoutOptions& options)
{
    GUI::Label(GUILayoutUtility::GetRect(content, style, options), content, style);
}

bool GUILayout::Button(const Ref<String>& text, const GUILayoutOptions& options)
{
    return DoButton(GUIContent::Temp(text).Get(), CurrentSkin().button().Get(), options);
}

bool GUILayout::DoButton(GUIContent* content, GUIStyle* style, const GUILayoutOptions& options)
{
    return GUI::Button(GUILayoutUtility::GetRect(content, style, options), content, style);
}

Ref<String> GUILayout::TextField(const Ref<String>& text, GUIStyle* style, const GUILayoutOptions& options)
{
    return DoTextField(text, -1, false, style, options);
}

Ref<String> GUILayout::DoTextField(const Ref<String>& text, int32_t maxLength, bool multiline, GUIStyle* style,
                                   const GUILayoutOptions& options)
{
    const int32_t id = GUIUtility::GetControlID(FocusType::Keyboard);
    Ref<GUIContent> content;
    if (GUIUtility::keyboardControl() == id)
    {
        // Room for what the input method is still composing.
        const std::u16string shown = Units(text.Get()) + Units(Input::compositionString().Get());
        content = GUIContent::Temp(String::CreateUtf16(shown.data(), static_cast<int32_t>(shown.size())).Get());
    }
    else
    {
        content = GUIContent::Temp(text);
    }
    const Rect position = GUILayoutUtility::GetRect(content.Get(), style, options);
    content = GUIContent::Temp(text);
    GUI::DoTextField(position, id, content.Get(), multiline, maxLength, style, nullptr, u'\0');
    return content->text();
}

void GUILayout::Space(float pixels)
{
    GUIUtility::CheckOnGUI();
    const Ref<GUIStyle> space = GUILayoutUtility::spaceStyle();
    if (Deref(CurrentTopLevel()).isVertical)
        GUILayoutUtility::GetRect(0.0f, pixels, space.Get(), LayoutOptions({Height(pixels)}));
    else
        GUILayoutUtility::GetRect(pixels, 0.0f, space.Get(), LayoutOptions({Width(pixels)}));
}

void GUILayout::FlexibleSpace()
{
    GUIUtility::CheckOnGUI();
    const Ref<GUILayoutOption> option =
        Deref(CurrentTopLevel()).isVertical ? ExpandHeight(true) : ExpandWidth(true);
    option->value = Boxed<int32_t>(kFlexibleSpaceStretch);
    GUILayoutUtility::GetRect(0.0f, 0.0f, GUILayoutUtility::spaceStyle().Get(), LayoutOptions({option}));
}

void GUILayout::BeginHorizontal(const GUILayoutOptions& options)
{
    BeginHorizontal(GUIContent::get_none().Get(), GUIStyle::none().Get(), options);
}

void GUILayout::BeginHorizontal(GUIContent* content, GUIStyle* style, const GUILayoutOptions& options)
{
    const Ref<GUILayoutGroup> group =
        GUILayoutUtility::BeginLayoutGroup(style, options, ostrac::TypeOf<GUILayoutGroup>());
    group->isVertical = false;
    if (style != GUIStyle::none().Get() || content != GUIContent::get_none().Get())
        GUI::Box(group->rect, content, style);
}

void GUILayout::EndHorizontal() { GUILayoutUtility::EndLayoutGroup(); }

void GUILayout::BeginVertical(const GUILayoutOptions& options)
{
    BeginVertical(GUIContent::get_none().Get(), GUIStyle::none().Get(), options);
}

void GUILayout::BeginVertical(GUIContent* content, GUIStyle* style, const GUILayoutOptions& options)
{
    const Ref<GUILayoutGroup> group =
        GUILayoutUtility::BeginLayoutGroup(style, options, ostrac::TypeOf<GUILayoutGroup>());
    group->isVertical = true;
    if (style != GUIStyle::none().Get())
        GUI::Box(group->rect, content, style);
}

void GUILayout::EndVertical() { GUILayoutUtility::EndLayoutGroup(); }

Ref<GUILayoutOption> GUILayout::Width(float width) { return GUILayoutOption::Create(OptionType::fixedWidth, Boxed(width)); }

Ref<GUILayoutOption> GUILayout::Height(float height)
{
    return GUILayoutOption::Create(OptionType::fixedHeight, Boxed(height));
}

Ref<GUILayoutOption> GUILayout::MinWidth(float minWidth)
{
    return GUILayoutOption::Create(OptionType::minWidth, Boxed(minWidth));
}

Ref<GUILayoutOption> GUILayout::ExpandWidth(bool expand)
{
    return GUILayoutOption::Create(OptionType::stretchWidth, Boxed<int32_t>(expand ? 1 : 0));
}

Ref<GUILayoutOption> GUILayout::ExpandHeight(bool expand)
{
    return GUILayoutOption::Create(OptionType::stretchHeight, Boxed<int32_t>(expand ? 1 : 0));
}
}  // namespace MoxelEngine

MOXEL_ENGINE_CLASS(MoxelEngine::GUILayout, ostrac::Object) {}
