// Input's internal calls, the touch list and registration.
#include "Managed/Engine/Input.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Managed/Engine/StaticCalls.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine
{
using ostrac::Ref;
using ostrac::String;

bool Input::GetKey(KeyCode key) { return GetKeyInt(static_cast<int32_t>(key)); }
bool Input::GetKeyDown(KeyCode key) { return GetKeyDownInt(static_cast<int32_t>(key)); }
bool Input::GetKeyUp(KeyCode key) { return GetKeyUpInt(static_cast<int32_t>(key)); }

bool Input::GetKeyInt(int32_t key)
{
    return CallByName<"MoxelEngine.Input::GetKeyInt(System.Int32)", bool(int32_t)>(key);
}

bool Input::GetKeyDownInt(int32_t key)
{
    return CallByName<"MoxelEngine.Input::GetKeyDownInt(System.Int32)", bool(int32_t)>(key);
}

bool Input::GetKeyUpInt(int32_t key)
{
    return CallByName<"MoxelEngine.Input::GetKeyUpInt(System.Int32)", bool(int32_t)>(key);
}

float Input::GetAxis(String* axisName)
{
    return CallByName<"MoxelEngine.Input::GetAxis(System.String)", float(String*)>(axisName);
}

float Input::GetAxisRaw(String* axisName)
{
    return CallByName<"MoxelEngine.Input::GetAxisRaw(System.String)", float(String*)>(axisName);
}

bool Input::GetButtonDown(String* buttonName)
{
    return CallByName<"MoxelEngine.Input::GetButtonDown(System.String)", bool(String*)>(buttonName);
}

bool Input::GetMouseButton(int32_t button)
{
    return CallByName<"MoxelEngine.Input::GetMouseButton(System.Int32)", bool(int32_t)>(button);
}

bool Input::GetMouseButtonDown(int32_t button)
{
    return CallByName<"MoxelEngine.Input::GetMouseButtonDown(System.Int32)", bool(int32_t)>(button);
}

bool Input::GetMouseButtonUp(int32_t button)
{
    return CallByName<"MoxelEngine.Input::GetMouseButtonUp(System.Int32)", bool(int32_t)>(button);
}

Vector3 Input::mousePosition() { return ValueByName<"MoxelEngine.Input::get_mousePosition()", Vector3>(); }

Vector2 Input::mouseScrollDelta() { return ValueByName<"MoxelEngine.Input::get_mouseScrollDelta()", Vector2>(); }

bool Input::mousePresent() { return CallByName<"MoxelEngine.Input::get_mousePresent()", bool()>(); }

int32_t Input::touchCount() { return CallByName<"MoxelEngine.Input::get_touchCount()", int32_t()>(); }

Touch Input::GetTouch(int32_t index)
{
    Touch touch{};
    CallByName<"MoxelEngine.Input::GetTouch(System.Int32)", void(int32_t, Touch*)>(index, &touch);
    return touch;
}

ostrac::Array<Touch> Input::touches()
{
    const int32_t count = touchCount();
    ostrac::Array<Touch> result = ostrac::Array<Touch>::Create(count);
    for (int32_t i = 0; i < count; ++i)
        result[i] = GetTouch(i);
    return result;
}

Ref<String> Input::inputString() { return CallByName<"MoxelEngine.Input::get_inputString()", Ref<String>()>(); }

void Input::set_imeCompositionMode(IMECompositionMode value)
{
    CallByName<"MoxelEngine.Input::set_imeCompositionMode(MoxelEngine.IMECompositionMode)", void(int32_t)>(
        static_cast<int32_t>(value));
}

Ref<String> Input::compositionString()
{
    return CallByName<"MoxelEngine.Input::get_compositionString()", Ref<String>()>();
}

void Input::set_compositionCursorPos(Vector2 value)
{
    CallByName<"MoxelEngine.Input::INTERNAL_set_compositionCursorPos(MoxelEngine.Vector2&)", void(Vector2*)>(&value);
}
}  // namespace MoxelEngine

MOXEL_ENGINE_CLASS(MoxelEngine::Input, ostrac::Object, "Input") {}
