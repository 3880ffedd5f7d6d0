// The managed half of GUIUtility: the pass, the OnGUI check and the
// exception test are managed; the state lives natively behind internal
// calls.
#include "Managed/Engine/GUIUtility.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Managed/Engine/ExitGUIException.h"
#include "Managed/Engine/Event.h"
#include "Managed/Engine/GUI.h"
#include "Managed/Engine/GUIContent.h"
#include "Managed/Engine/GUILayoutUtility.h"
#include "Managed/Engine/GUISkin.h"
#include "Managed/Engine/GUIStateObjects.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "Runtime/InternalCalls/GUIUtilityCalls.h"

namespace MoxelEngine
{
namespace
{
using ostrac::Ref;
using ostrac::String;

constexpr char kOutsideOnGUI[] = "You can only call GUI functions from inside OnGUI.";
// The layout kinds EndGUI runs in a Layout event.
constexpr int32_t kLayoutAutomatic = 1;
// Any layout kind other than 1 or 2 runs no layout, even in a Layout event.
constexpr int32_t kLayoutFromEditorWindow = 2;

// The current event's type; with no current event, a null reference.
EventType CurrentEventType()
{
    const Ref<Event> event = Event::current();
    // EndGUI calls this inside its try block, so a missing event still closes the pass before the
    // exception reaches the caller.
    if (!event)
        ostrac::Raise<ostrac::NullReferenceException>();
    return event->type();
}

bool IsExitGUIException(const ostrac::Exception* exception)
{
    // Null is accepted so that EndGUIFromException can pass an inner exception without checking
    // that there is one.
    return exception != nullptr && exception->GetClass()->IsSubclassOf(ostrac::ClassOf<ExitGUIException>());
}
}  // namespace

// BeginGUI writes this and GetDefaultSkin reads it, so the default skin follows the mode of the
// pass begun last.
int32_t GUIUtility::s_SkinMode = 0;
// Carries the instance ID from BeginGUI to EndGUI, which receives only the layout kind. It holds
// one value, not a stack, so a second BeginGUI replaces it.
int32_t GUIUtility::s_OriginalID = 0;
Vector2 GUIUtility::s_EditorScreenPointOffset{0.0f, 0.0f};
bool GUIUtility::s_HasKeyboardFocus = false;

int32_t GUIUtility::GetControlID(int32_t hint, FocusType focus)
{
    return Calls::GUIUtility::GetControlID(hint, static_cast<int32_t>(focus));
}

int32_t GUIUtility::GetControlID(FocusType focus) { return GetControlID(0, focus); }

void GUIUtility::set_hotControl(int32_t value)
{
    Calls::GUIUtility::Internal_SetHotControl(value);
}

int32_t GUIUtility::keyboardControl()
{
    return Calls::GUIUtility::get_keyboardControl();
}

void GUIUtility::set_keyboardControl(int32_t value)
{
    Calls::GUIUtility::set_keyboardControl(value);
}

Ref<ostrac::Object> GUIUtility::GetStateObject(ostrac::Object* type, int32_t controlID)
{
    return GUIStateObjects::GetStateObject(type, controlID);
}

Ref<String> GUIUtility::systemCopyBuffer()
{
    return Calls::GUIUtility::get_systemCopyBuffer();
}

void GUIUtility::set_systemCopyBuffer(const Ref<String>& value)
{
    Calls::GUIUtility::set_systemCopyBuffer(value.Get());
}

Ref<GUISkin> GUIUtility::GetDefaultSkin()
{
    return ostrac::CastTo<GUISkin>(Calls::GUIUtility::Internal_GetDefaultSkin(s_SkinMode));
}

void GUIUtility::BeginGUI(int32_t skinMode, int32_t instanceID, int32_t useGUILayout)
{
    s_SkinMode = skinMode;
    s_OriginalID = instanceID;
    // Drops the skin set during an earlier pass, so that one script's choice does not carry over
    // into the next. s_SkinMode is already updated by this point.
    GUI::set_skin(nullptr);
    if (useGUILayout != 0)
    {
        // The ID list is selected before Begin starts the layout for the same instance. With
        // useGUILayout at 0 both steps are left out.
        GUILayoutUtility::SelectIDList(instanceID, false);
        GUILayoutUtility::Begin(instanceID);
    }
    // Clears the changed flag, so a control altered in an earlier pass is not reported in this
    // one.
    GUI::set_changed(false);
}

void GUIUtility::EndGUI(int32_t layoutType)
{
    try
    {
        if (CurrentEventType() == EventType::Layout)
        {
            if (layoutType == kLayoutAutomatic)
                GUILayoutUtility::Layout();
            else if (layoutType == kLayoutFromEditorWindow)
                GUILayoutUtility::LayoutFromEditorWindow();
        }
        // Runs for every event type, not just Layout, and returns to the list of the instance that
        // opened the pass, in case another was selected meanwhile.
        GUILayoutUtility::SelectIDList(s_OriginalID, false);
        GUIContent::ClearStaticCache();
    }
    catch (...)
    {
        // Internal_ExitGUI runs once on either path: here before the exception is passed on, or
        // after the try block when nothing was raised. Without this call a failing layout would
        // leave the pass open.
        Internal_ExitGUI();
        throw;
    }
    Internal_ExitGUI();
}

bool GUIUtility::EndGUIFromException(ostrac::Exception* exception)
{
    if (exception == nullptr)
        return false;
    // Looks one level deep. An exception whose inner one is an ExitGUIException passes the second
    // test, but one nested deeper does not. On false the pass has not been closed here.
    if (!IsExitGUIException(exception) && !IsExitGUIException(exception->GetInnerException()))
        return false;
    Internal_ExitGUI();
    return true;
}

void GUIUtility::CheckOnGUI()
{
    // The depth counts open passes: 0 raises, while 1 or more, as in a nested pass, is accepted.
    if (Internal_GetGUIDepth() <= 0)
        ostrac::Raise<ostrac::ArgumentException>(kOutsideOnGUI);
}

void GUIUtility::Internal_ExitGUI()
{
    Calls::GUIUtility::Internal_ExitGUI();
}

int32_t GUIUtility::Internal_GetGUIDepth()
{
    return Calls::GUIUtility::Internal_GetGUIDepth();
}
}  // namespace MoxelEngine

MOXEL_ENGINE_CLASS(MoxelEngine::GUIUtility, ostrac::Object)
{
    OSTRAC_STATIC_FIELD(s_SkinMode).Private();
    OSTRAC_STATIC_FIELD(s_OriginalID).Private();
    OSTRAC_STATIC_FIELD(s_EditorScreenPointOffset).Private();
    OSTRAC_STATIC_FIELD(s_HasKeyboardFocus).Private();
    OSTRAC_METHOD(BeginGUI);
    OSTRAC_METHOD(EndGUI);
    OSTRAC_METHOD(EndGUIFromException);
}
