// GUIStyle, GUIStyleState and RectOffset bindings: the native structures
// behind their m_Ptr, and the style's drawing and measuring. A style's own
// address passed back by script code (`target`) must be a live native
// style; state and offset indices are checked against their arrays.
#include "Runtime/Bindings/BindingGroups.h"

#include "Runtime/Bindings/GUIContentConversion.h"
#include "Runtime/IMGUI/GUIContent.h"
#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/InternalCalls/GUIStyleCalls.h"
#include "Runtime/InternalCalls/GUIStyleStateCalls.h"
#include "Runtime/InternalCalls/RectOffsetCalls.h"
#include "Runtime/InternalCalls/ScriptValueTypes.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Mono/BindingConventions.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/PropertyBindings.h"

namespace
{
::GUIStyle& SelfStyle(ScriptingObjectPtr self) { return RequireLiveGUIStyle(ScriptingOwnerToOptionalStructure(self)); }

// Outside the array there is no structure to give.
void CheckPartIndex(int32_t index, int32_t count)
{
    // Valid indices run from 0 to count - 1. With a count of 4, 3 passes while 4 and -1 raise the
    // same error as a released structure.
    if (index < 0 || index >= count)
        RaiseNullExceptionWithMessage("%s", kReleasedStructureMessage);
}

// The shared end of the three Cleanup calls. T must be the type the matching Init allocated, since
// the stored pointer is untyped and the cast is not checked.
template <class T>
void FreeOwned(ScriptingObjectPtr self)
{
    auto* structure = static_cast<T*>(ScriptingOwnerToOptionalStructure(self));
    // A structure never made or already freed is left alone, so cleanup may be repeated.
    if (structure == nullptr)
        return;
    LabelDeleteObject(structure, kMemManagerId);
    // Clearing the slot is what makes a repeated cleanup stop at the null test above.
    SetScriptingOwnerStructure(self, nullptr);
}

// --- GUIStyle ---------------------------------------------------------------

void GUIStyle_Init(ScriptingObjectPtr self)
{
    ::GUIStyle* style = LabelNewObject<::GUIStyle>(kMemManagerId);
    // SelfStyle accepts only registered styles, so without this entry every later call on the
    // object would raise.
    RegisterLiveGUIStyle(style);
    SetScriptingOwnerStructure(self, style);
}

void GUIStyle_InitCopy(ScriptingObjectPtr self, ScriptingObjectPtr other)
{
    // The source is resolved before anything is allocated, so a released source raises with no
    // half-made style left behind.
    const ::GUIStyle& source = SelfStyle(other);
    ::GUIStyle* style = LabelNewObject<::GUIStyle>(kMemManagerId, source);
    // The copy is a style of its own at a new address, so it needs its own entry; the source's
    // entry does not cover it.
    RegisterLiveGUIStyle(style);
    SetScriptingOwnerStructure(self, style);
}

void GUIStyle_Cleanup(ScriptingObjectPtr self)
{
    // Does not go through SelfStyle, which would raise for a style already cleaned up; cleanup has
    // to end quietly in that case.
    auto* style = static_cast<::GUIStyle*>(ScriptingOwnerToOptionalStructure(self));
    if (style == nullptr)
        return;
    // Must come before the free: a style deleted while registered would leave a dead address that
    // RequireLiveGUIStyle still accepts. FreeOwned then reads the slot again, deletes the style
    // and clears the slot.
    UnregisterLiveGUIStyle(style);
    FreeOwned<::GUIStyle>(self);
}

// The stored values were written into the live native style in place;
// a style without one is a released structure.
void GUIStyle_InternalOnAfterDeserialize(ScriptingObjectPtr self) { SelfStyle(self); }

ScriptingStringRef GUIStyle_get_name(ScriptingObjectPtr self)
{
    // A reference to the style's own string, not a copy; the script string is built from it before
    // the call returns.
    const CoreString& name = SelfStyle(self).name;
    return CreateScriptingStringWithLength(name.c_str(), name.size());
}

void GUIStyle_set_name(ScriptingObjectPtr self, ScriptingStringPtr value)
{
    ::GUIStyle& style = SelfStyle(self);
    // The converted text is a temporary, so it is assigned within the same statement that creates
    // it.
    style.name.assign(ICallString{value}.ToUTF8().c_str());
}

void* GUIStyle_GetStyleStatePtr(ScriptingObjectPtr self, int32_t idx)
{
    ::GUIStyle& style = SelfStyle(self);
    // Checked before the array is indexed, so a bad index raises and no address outside the states
    // is formed.
    CheckPartIndex(idx, ::GUIStyle::kStateCount);
    // The address lies inside the style and is not an allocation of its own. It is valid only
    // while the style lives, and it must never reach GUIStyleState_Cleanup, which would try to
    // delete part of a style.
    return &style.states[idx];
}

void* GUIStyle_GetRectOffsetPtr(ScriptingObjectPtr self, int32_t idx)
{
    ::GUIStyle& style = SelfStyle(self);
    CheckPartIndex(idx, ::GUIStyle::kRectOffsetCount);
    // As with the states, this points into the style: it ends with the style and must not be given
    // to RectOffset_Cleanup.
    return &style.GetRectOffset(idx);
}

// Image position and alignment cross as plain integers, and the setters store the number as given.
int32_t GUIStyle_get_imagePosition(ScriptingObjectPtr self) { return SelfStyle(self).imagePosition; }
void GUIStyle_set_alignment(ScriptingObjectPtr self, int32_t value) { SelfStyle(self).alignment = value; }
void GUIStyle_set_fontSize(ScriptingObjectPtr self, int32_t value) { SelfStyle(self).fontSize = value; }

// Calls that take a target get the style's native address and not its managed object, so the
// address itself is checked against the live styles.
float GUIStyle_Internal_GetLineHeight(void* target) { return RequireLiveGUIStyle(target).GetLineHeight(); }

void GUIStyle_INTERNAL_CALL_Internal_Draw2(void* target, MoxelEngine::Rect* position, ScriptingObjectPtr content,
                                           int32_t controlID, bool on)
{
    // The style is checked first, so a released one raises before the rectangle is read or the
    // content converted.
    const ::GUIStyle& style = RequireLiveGUIStyle(target);
    const Rectf rect = ReadScriptingValue<Rectf>(position);
    style.Draw(rect, GUIContentFromManaged(content), controlID, on);
}

void GUIStyle_INTERNAL_CALL_Internal_GetCursorPixelPosition(void* target, MoxelEngine::Rect* position,
                                                            ScriptingObjectPtr content, int32_t cursorStringIndex,
                                                            MoxelEngine::Vector2* ret)
{
    const ::GUIStyle& style = RequireLiveGUIStyle(target);
    const Rectf rect = ReadScriptingValue<Rectf>(position);
    // The index goes to the style unchanged. The converted content is a temporary that lives until
    // this statement ends, long enough for the measurement and the write.
    WriteScriptingValue(ret, style.GetCursorPixelPosition(rect, GUIContentFromManaged(content), cursorStringIndex));
}

void GUIStyle_Internal_CalcSize(void* target, ScriptingObjectPtr content, MoxelEngine::Vector2* ret)
{
    const ::GUIStyle& style = RequireLiveGUIStyle(target);
    // The size is measured from a fresh native copy of the content, so a change made in script
    // shows at the next call without any notice to the style.
    WriteScriptingValue(ret, style.CalcSize(GUIContentFromManaged(content)));
}

float GUIStyle_Internal_CalcHeight(void* target, ScriptingObjectPtr content, float width)
{
    const ::GUIStyle& style = RequireLiveGUIStyle(target);
    // Height depends on the width given by the caller, unlike CalcSize, which takes the content
    // alone.
    return style.CalcHeight(GUIContentFromManaged(content), width);
}

void GUIStyle_Internal_CalcMinMaxWidth(void* target, ScriptingObjectPtr content, float* minWidth, float* maxWidth)
{
    const ::GUIStyle& style = RequireLiveGUIStyle(target);
    // The style fills native locals, and they are copied to the script's addresses afterwards, so
    // the style never handles those addresses itself.
    float minimum = 0.0f;
    float maximum = 0.0f;
    style.CalcMinMaxWidth(GUIContentFromManaged(content), minimum, maximum);
    WriteScriptingValue(minWidth, minimum);
    WriteScriptingValue(maxWidth, maximum);
}

void GUIStyle_SetDefaultFont(ScriptingObjectPtr font)
{
    // The font is passed on as a plain ::Object, with no check here that it is a font. A null font
    // is handed over as null.
    SetGUIDefaultFont(ScriptingObjectToOptionalNative<::Object>(font));
}

// --- GUIStyleState ------------------------------------------------------------

::GUIStyleState& SelfState(ScriptingObjectPtr self) { return ScriptingOwnerToStructure<::GUIStyleState>(self); }

// Makes a state that stands alone, owned by the managed object, unlike the ones
// GUIStyle_GetStyleStatePtr gives out from inside a style.
void GUIStyleState_Init(ScriptingObjectPtr self)
{
    auto* state = LabelNewObject<::GUIStyleState>(kMemManagerId);
    // Sets the starting text colour to opaque black; with an alpha of 0 the text would be
    // invisible.
    state->textColor = ColorRGBAf{0.0f, 0.0f, 0.0f, 1.0f};
    SetScriptingOwnerStructure(self, state);
}

// Meant for states allocated by GUIStyleState_Init; a state inside a style is freed together with
// that style.
void GUIStyleState_Cleanup(ScriptingObjectPtr self) { FreeOwned<::GUIStyleState>(self); }

ScriptingObjectRef GUIStyleState_GetBackgroundInternal(ScriptingObjectPtr self)
{
    // The state holds the background as an instance ID, so the managed object is looked up anew on
    // each call.
    return InstanceIDToScriptingObject(SelfState(self).background.instanceID, false);
}

void GUIStyleState_INTERNAL_set_textColor(ScriptingObjectPtr self, MoxelEngine::Color* value)
{
    ::GUIStyleState& state = SelfState(self);
    // Replaces the whole colour, alpha included. When the owner points into a style, that style's
    // text colour changes at once.
    state.textColor = ReadScriptingValue<ColorRGBAf>(value);
}

void GUIStyleState_INTERNAL_get_textColor(ScriptingObjectPtr self, MoxelEngine::Color* value)
{
    WriteScriptingValue(value, SelfState(self).textColor);
}

// --- RectOffset -----------------------------------------------------------------

::RectOffset& SelfOffset(ScriptingObjectPtr self) { return ScriptingOwnerToStructure<::RectOffset>(self); }

// Allocates an offset owned by this object and freed by RectOffset_Cleanup. It is not entered in a
// live registry, because the calls below reach it through its owner and not by a bare address.
void RectOffset_Init(ScriptingObjectPtr self) { SetScriptingOwnerStructure(self, LabelNewObject<::RectOffset>(kMemManagerId)); }
void RectOffset_Cleanup(ScriptingObjectPtr self) { FreeOwned<::RectOffset>(self); }
int32_t RectOffset_get_left(ScriptingObjectPtr self) { return SelfOffset(self).left; }
int32_t RectOffset_get_right(ScriptingObjectPtr self) { return SelfOffset(self).right; }
int32_t RectOffset_get_top(ScriptingObjectPtr self) { return SelfOffset(self).top; }
int32_t RectOffset_get_bottom(ScriptingObjectPtr self) { return SelfOffset(self).bottom; }
// The setters write in place. If the owner's pointer came from GUIStyle_GetRectOffsetPtr, the
// style itself changes, with no step to copy the value back.
void RectOffset_set_left(ScriptingObjectPtr self, int32_t value) { SelfOffset(self).left = value; }
void RectOffset_set_right(ScriptingObjectPtr self, int32_t value) { SelfOffset(self).right = value; }
void RectOffset_set_top(ScriptingObjectPtr self, int32_t value) { SelfOffset(self).top = value; }
void RectOffset_set_bottom(ScriptingObjectPtr self, int32_t value) { SelfOffset(self).bottom = value; }

int32_t RectOffset_get_horizontal(ScriptingObjectPtr self)
{
    const ::RectOffset& offset = SelfOffset(self);
    // The total width taken by both sides: left 4 and right 6 give 10. The values are signed, so a
    // negative side lowers the sum.
    return offset.left + offset.right;
}

int32_t RectOffset_get_vertical(ScriptingObjectPtr self)
{
    const ::RectOffset& offset = SelfOffset(self);
    // The same sum for the other axis: top 3 and bottom 5 give 8.
    return offset.top + offset.bottom;
}

void RectOffset_INTERNAL_CALL_Remove(ScriptingObjectPtr self, MoxelEngine::Rect* rect, MoxelEngine::Rect* value)
{
    const ::RectOffset& offset = SelfOffset(self);
    // Copied before the result is written, so rect and value may be the same address.
    const Rectf source = ReadScriptingValue<Rectf>(rect);
    // Moves the corner in by left and top, and shrinks the size by both sides of each axis. With
    // left 4, right 6, top 3 and bottom 5, the rectangle (10, 20, 100, 50) becomes (14, 23, 90,
    // 42). The size is not clamped: a width of 8 would become -2.
    const Rectf removed{source.x + static_cast<float>(offset.left), source.y + static_cast<float>(offset.top),
                        source.width - static_cast<float>(offset.left) - static_cast<float>(offset.right),
                        source.height - static_cast<float>(offset.top) - static_cast<float>(offset.bottom)};
    WriteScriptingValue(value, removed);
}
}  // namespace

void RegisterGUIStyleBindings()
{
    // The signature of each function has to match the managed declaration of its call, which is
    // why some take the object and others a native address.
    RegisterBinding(Calls::GUIStyle::Init, &GUIStyle_Init);
    RegisterBinding(Calls::GUIStyle::InitCopy, &GUIStyle_InitCopy);
    RegisterBinding(Calls::GUIStyle::Cleanup, &GUIStyle_Cleanup);
    RegisterBinding(Calls::GUIStyle::InternalOnAfterDeserialize, &GUIStyle_InternalOnAfterDeserialize);
    RegisterBinding(Calls::GUIStyle::get_name, &GUIStyle_get_name);
    RegisterBinding(Calls::GUIStyle::set_name, &GUIStyle_set_name);
    RegisterBinding(Calls::GUIStyle::GetStyleStatePtr, &GUIStyle_GetStyleStatePtr);
    RegisterBinding(Calls::GUIStyle::GetRectOffsetPtr, &GUIStyle_GetRectOffsetPtr);
    RegisterBinding(Calls::GUIStyle::get_imagePosition, &GUIStyle_get_imagePosition);
    // These five fields need no functions of their own: the template names the field and reaches
    // it through SelfStyle, so they get the same live-style check as the hand-written calls.
    BindFieldProperty<&SelfStyle, &::GUIStyle::wordWrap>(Calls::GUIStyle::wordWrap);
    BindFieldProperty<&SelfStyle, &::GUIStyle::fixedWidth>(Calls::GUIStyle::fixedWidth);
    BindFieldProperty<&SelfStyle, &::GUIStyle::fixedHeight>(Calls::GUIStyle::fixedHeight);
    BindFieldProperty<&SelfStyle, &::GUIStyle::stretchWidth>(Calls::GUIStyle::stretchWidth);
    BindFieldProperty<&SelfStyle, &::GUIStyle::stretchHeight>(Calls::GUIStyle::stretchHeight);
    RegisterBinding(Calls::GUIStyle::set_alignment, &GUIStyle_set_alignment);
    RegisterBinding(Calls::GUIStyle::set_fontSize, &GUIStyle_set_fontSize);
    // From here to Internal_CalcMinMaxWidth, the functions receive the style's address as target.
    RegisterBinding(Calls::GUIStyle::Internal_GetLineHeight, &GUIStyle_Internal_GetLineHeight);
    RegisterBinding(Calls::GUIStyle::INTERNAL_CALL_Internal_Draw2, &GUIStyle_INTERNAL_CALL_Internal_Draw2);
    RegisterBinding(Calls::GUIStyle::INTERNAL_CALL_Internal_GetCursorPixelPosition,
                    &GUIStyle_INTERNAL_CALL_Internal_GetCursorPixelPosition);
    RegisterBinding(Calls::GUIStyle::Internal_CalcSize, &GUIStyle_Internal_CalcSize);
    RegisterBinding(Calls::GUIStyle::Internal_CalcHeight, &GUIStyle_Internal_CalcHeight);
    RegisterBinding(Calls::GUIStyle::Internal_CalcMinMaxWidth, &GUIStyle_Internal_CalcMinMaxWidth);
    RegisterBinding(Calls::GUIStyle::SetDefaultFont, &GUIStyle_SetDefaultFont);

    // States and offsets have no InitCopy here; only whole styles can be copied through these
    // calls.
    RegisterBinding(Calls::GUIStyleState::Init, &GUIStyleState_Init);
    RegisterBinding(Calls::GUIStyleState::Cleanup, &GUIStyleState_Cleanup);
    RegisterBinding(Calls::GUIStyleState::GetBackgroundInternal, &GUIStyleState_GetBackgroundInternal);
    RegisterBinding(Calls::GUIStyleState::INTERNAL_set_textColor, &GUIStyleState_INTERNAL_set_textColor);
    RegisterBinding(Calls::GUIStyleState::INTERNAL_get_textColor, &GUIStyleState_INTERNAL_get_textColor);

    RegisterBinding(Calls::RectOffset::Init, &RectOffset_Init);
    RegisterBinding(Calls::RectOffset::Cleanup, &RectOffset_Cleanup);
    RegisterBinding(Calls::RectOffset::get_left, &RectOffset_get_left);
    RegisterBinding(Calls::RectOffset::set_left, &RectOffset_set_left);
    RegisterBinding(Calls::RectOffset::get_right, &RectOffset_get_right);
    RegisterBinding(Calls::RectOffset::set_right, &RectOffset_set_right);
    RegisterBinding(Calls::RectOffset::get_top, &RectOffset_get_top);
    RegisterBinding(Calls::RectOffset::set_top, &RectOffset_set_top);
    RegisterBinding(Calls::RectOffset::get_bottom, &RectOffset_get_bottom);
    RegisterBinding(Calls::RectOffset::set_bottom, &RectOffset_set_bottom);
    RegisterBinding(Calls::RectOffset::get_horizontal, &RectOffset_get_horizontal);
    RegisterBinding(Calls::RectOffset::get_vertical, &RectOffset_get_vertical);
    // Takes and returns its rectangles by address, with the result in the last parameter.
    RegisterBinding(Calls::RectOffset::INTERNAL_CALL_Remove, &RectOffset_INTERNAL_CALL_Remove);
}
