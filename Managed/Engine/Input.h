// MoxelEngine.Input: keys, virtual axes and buttons, the mouse as the touch
// screen reports it, touches, typed text and the input method's
// composition, all read from the input manager and the touch buffer.
#pragma once

#include <cstdint>

#include "Managed/Engine/KeyCode.h"
#include "Managed/Engine/Touch.h"
#include "Managed/Engine/ValuePropertyCalls.h"
#include "Managed/Engine/Vector2.h"
#include "Managed/Engine/Vector3.h"
#include "Platform/ScriptRuntime/Array.h"
#include "Platform/ScriptRuntime/String.h"
#include "Runtime/InternalCalls/InputCalls.h"

namespace MoxelEngine
{
class Input : public ostrac::Object
{
public:
    // None is false; a code outside 1..569 raises System.ArgumentException
    // "Invalid KeyCode enum.". Held includes the frame the key went down.
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);

    // The strongest of the axes of that name; 0 for a name no axis has.
    static float GetAxis(const ostrac::Ref<ostrac::String>& axisName);
    static float GetAxisRaw(const ostrac::Ref<ostrac::String>& axisName);
    static bool GetButtonDown(const ostrac::Ref<ostrac::String>& buttonName);

    // Buttons 0 to 6; any other raises System.ArgumentException "Invalid
    // mouse button index.".
    static bool GetMouseButton(int32_t button);
    static bool GetMouseButtonDown(int32_t button);
    static bool GetMouseButtonUp(int32_t button);
    static Vector3 mousePosition();
    static Vector2 mouseScrollDelta();
    MOXEL_INPUT_PROPERTIES(MOXEL_PROPERTY_ACCESSORS)

    // An index outside 0..touchCount-1 raises System.ArgumentException
    // "Index out of bounds.".
    static Touch GetTouch(int32_t index);
    // Every touch of the frame, in the buffer's order.
    static ostrac::Array<Touch> touches();
    static bool touchSupported() { return true; }

    static ostrac::Ref<ostrac::String> inputString();
    static void set_imeCompositionMode(IMECompositionMode value);
    static ostrac::Ref<ostrac::String> compositionString();
    static void set_compositionCursorPos(Vector2 value);

private:
    static bool GetKeyInt(int32_t key);
    static bool GetKeyDownInt(int32_t key);
    static bool GetKeyUpInt(int32_t key);
};
}  // namespace MoxelEngine
