// Input's internal calls, the touch list and registration.
#include "Managed/Engine/Input.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "Runtime/InternalCalls/InputCalls.h"

namespace MoxelEngine
{
using ostrac::Ref;
using ostrac::String;

namespace
{
// A value read through the address of a zeroed local.
template <class Value>
Value ValueByCall(const ostrac::DeclaredCall<void(Value*)>& call)
{
    // The braces zero the local, so a call that writes nothing yields zeros instead of
    // indeterminate data.
    Value value{};
    call(&value);
    return value;
}
}  // namespace

// The cast keeps the code's number, so KeyCode::Space reaches GetKeyInt as 32. No range check
// happens at this level.
bool Input::GetKey(KeyCode key) { return GetKeyInt(static_cast<int32_t>(key)); }
bool Input::GetKeyDown(KeyCode key) { return GetKeyDownInt(static_cast<int32_t>(key)); }
bool Input::GetKeyUp(KeyCode key) { return GetKeyUpInt(static_cast<int32_t>(key)); }

bool Input::GetKeyInt(int32_t key)
{
    return Calls::Input::GetKeyInt(key);
}

bool Input::GetKeyDownInt(int32_t key)
{
    return Calls::Input::GetKeyDownInt(key);
}

bool Input::GetKeyUpInt(int32_t key)
{
    return Calls::Input::GetKeyUpInt(key);
}

float Input::GetAxis(const Ref<String>& axisName)
{
    // The call gets a raw pointer, null if the reference is null; the caller's reference keeps the
    // string alive meanwhile.
    return Calls::Input::GetAxis(axisName.Get());
}

float Input::GetAxisRaw(const Ref<String>& axisName)
{
    return Calls::Input::GetAxisRaw(axisName.Get());
}

bool Input::GetButtonDown(const Ref<String>& buttonName)
{
    return Calls::Input::GetButtonDown(buttonName.Get());
}

// Takes a button index, not a KeyCode: index 0 is the button that KeyCode::Mouse0 names as 323.
bool Input::GetMouseButton(int32_t button)
{
    return Calls::Input::GetMouseButton(button);
}

bool Input::GetMouseButtonDown(int32_t button)
{
    return Calls::Input::GetMouseButtonDown(button);
}

bool Input::GetMouseButtonUp(int32_t button)
{
    return Calls::Input::GetMouseButtonUp(button);
}

Vector3 Input::mousePosition() { return ValueByCall(Calls::Input::get_mousePosition); }

Vector2 Input::mouseScrollDelta() { return ValueByCall(Calls::Input::get_mouseScrollDelta); }

Touch Input::GetTouch(int32_t index)
{
    Touch touch{};
    Calls::Input::GetTouch(index, &touch);
    return touch;
}

ostrac::Array<Touch> Input::touches()
{
    // The count is read once and sizes the array, so the loop asks only for indices 0 to count -
    // 1, the range GetTouch accepts. No touches give an empty array.
    const int32_t count = touchCount();
    ostrac::Array<Touch> result = ostrac::Array<Touch>::Create(count);
    for (int32_t i = 0; i < count; ++i)
        result[i] = GetTouch(i);
    return result;
}

Ref<String> Input::inputString() { return Calls::Input::get_inputString(); }

void Input::set_imeCompositionMode(IMECompositionMode value)
{
    Calls::Input::set_imeCompositionMode(static_cast<int32_t>(value));
}

Ref<String> Input::compositionString()
{
    return Calls::Input::get_compositionString();
}

void Input::set_compositionCursorPos(Vector2 value)
{
    // This is the address of the by-value parameter, so it is valid only until this method
    // returns.
    Calls::Input::INTERNAL_set_compositionCursorPos(&value);
}
}  // namespace MoxelEngine

MOXEL_ENGINE_CLASS(MoxelEngine::Input, ostrac::Object) {}
