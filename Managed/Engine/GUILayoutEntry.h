// MoxelEngine.GUILayoutEntry: one control in an automatic layout tree. It
// holds the control's size range and stretch weights, set from its style and
// options when recorded in the Layout event, and the rectangle the layout
// computes for it. Groups, scroll groups and word-wrapped entries derive
// from it and override the sizing and placing steps.
#pragma once

#include <cstdint>

#include "Managed/Engine/GUILayoutOption.h"
#include "Managed/Engine/GUIStyle.h"
#include "Managed/Engine/Rect.h"
#include "Platform/ScriptRuntime/Exception.h"

namespace MoxelEngine
{
class GUILayoutEntry : public ostrac::Object
{
public:
    // A null style becomes GUIStyle.none; the style setter then applies it.
    static ostrac::Ref<GUILayoutEntry> Create(float _minWidth, float _maxWidth, float _minHeight, float _maxHeight,
                                              GUIStyle* _style);
    // The style is kept as given (null fails when applied), then the options apply.
    static ostrac::Ref<GUILayoutEntry> Create(float _minWidth, float _maxWidth, float _minHeight, float _maxHeight,
                                              GUIStyle* _style, const GUILayoutOptions& options);

    ostrac::Ref<GUIStyle> style() const { return m_Style; }
    void set_style(GUIStyle* value);

    virtual ostrac::Ref<RectOffset> margin();
    // Combine the children's size ranges (nothing for a plain entry).
    virtual void CalcWidth() {}
    virtual void CalcHeight() {}
    // Take the place the parent hands out.
    virtual void SetHorizontal(float x, float width);
    virtual void SetVertical(float y, float height);
    virtual void ApplyStyleSettings(GUIStyle* _style);
    virtual void ApplyOptions(const GUILayoutOptions& options);
    // One line: style name, type, rectangle, size ranges and stretch marks.
    virtual ostrac::Ref<ostrac::String> ToString();

    float minWidth = 0.0f;
    float maxWidth = 0.0f;
    float minHeight = 0.0f;
    float maxHeight = 0.0f;
    Rect rect{0.0f, 0.0f, 0.0f, 0.0f};
    int32_t stretchWidth = 0;
    int32_t stretchHeight = 0;
    ostrac::Ref<GUIStyle> m_Style;

    // To the nearest whole number, halves away from zero (2.5 -> 3, -2.5 -> -3).
    static float Round(float value);

    static Rect kDummyRect;
    // The indentation of ToString while a group prints its children.
    static int32_t indent;

protected:
    // The constructors' bodies, run once the object exists so that the
    // virtual steps reach the derived class.
    void Construct(float _minWidth, float _maxWidth, float _minHeight, float _maxHeight, GUIStyle* _style);
    void Construct(float _minWidth, float _maxWidth, float _minHeight, float _maxHeight, GUIStyle* _style,
                   const GUILayoutOptions& options);
    // The entry's own text, without a group's children.
    ostrac::Ref<ostrac::String> EntryText();
    // Field defaults that need objects.
    void InitFields();
};

// The object a layout step reads; a missing one (a null style or offset)
// raises System.NullReferenceException as a member access on null does.
template <class T>
T& Deref(const ostrac::Ref<T>& object)
{
    if (!object)
        ostrac::Raise<ostrac::NullReferenceException>();
    return *object;
}
template <class T>
T& Deref(T* object)
{
    if (object == nullptr)
        ostrac::Raise<ostrac::NullReferenceException>();
    return *object;
}
}  // namespace MoxelEngine
