// MoxelEngine.GUIUtility: opens and closes each GUI pass, hands out
// control IDs, holds the hot and keyboard controls and the copy buffer,
// and checks that GUI functions run only inside OnGUI.
#pragma once

#include <cstdint>

#include "Managed/Engine/FocusType.h"
#include "Managed/Engine/Vector2.h"
#include "Platform/ScriptRuntime/Exception.h"
#include "Platform/ScriptRuntime/String.h"

namespace MoxelEngine
{
class GUISkin;

class GUIUtility : public ostrac::Object
{
public:
    // The same hints asked in the same order give the same IDs in every
    // event of a frame; -1 during a Used event.
    static int32_t GetControlID(int32_t hint, FocusType focus);
    static int32_t GetControlID(FocusType focus);
    // The control that holds the mouse; 0 for none.
    static void set_hotControl(int32_t value);
    static int32_t keyboardControl();
    static void set_keyboardControl(int32_t value);
    // The control's state object of that type (a text field's editor).
    static ostrac::Ref<ostrac::Object> GetStateObject(ostrac::Object* type, int32_t controlID);
    static ostrac::Ref<ostrac::String> systemCopyBuffer();
    static void set_systemCopyBuffer(const ostrac::Ref<ostrac::String>& value);
    // The engine's built-in skin.
    static ostrac::Ref<GUISkin> GetDefaultSkin();

    // The pass as the engine runs it for each behaviour and event.
    static void BeginGUI(int32_t skinMode, int32_t instanceID, int32_t useGUILayout);
    static void EndGUI(int32_t layoutType);
    // True when the exception (or its inner one) is an ExitGUIException:
    // the pass ended on purpose and nothing is logged.
    static bool EndGUIFromException(ostrac::Exception* exception);
    // Raises System.ArgumentException outside OnGUI.
    static void CheckOnGUI();

    static int32_t s_SkinMode;
    static int32_t s_OriginalID;
    static Vector2 s_EditorScreenPointOffset;
    static bool s_HasKeyboardFocus;

private:
    static void Internal_ExitGUI();
    static int32_t Internal_GetGUIDepth();
};
}  // namespace MoxelEngine
