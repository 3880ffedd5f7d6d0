// The Input bindings over the input manager and the touch buffer.
#include "Runtime/Bindings/BindingGroups.h"

#include "Runtime/Bindings/BindingConventions.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/KeyNames.h"
#include "Runtime/Input/TouchBuffer.h"
#include "Runtime/Numerics/Vector3.h"

// The script value types, by name only: values cross as bytes.
namespace MoxelEngine
{
// Answers script input queries from the input manager and the touch buffer, refusing bad key
// codes, mouse buttons and touch indices with a script error before either is asked for a value.
// Keys and mouse buttons share the same three InputManager queries, chosen at compile time,
// because a mouse button is first turned into a key code. Names and texts cross as UTF-8 C
// strings, while vectors and touches are written through a pointer to the script's value.
// RegisterInputBindings runs one registration function for each group of calls.
struct Vector2;
struct Vector3;
struct Touch;
}  // namespace MoxelEngine

namespace
{
constexpr char kInvalidKeyCode[] = "Invalid KeyCode enum.";
constexpr char kInvalidMouseButton[] = "Invalid mouse button index.";
constexpr char kTouchIndexOutOfBounds[] = "Index out of bounds.";
constexpr char kTouchNotCopied[] = "Internal error.";

using KeyQuery = bool (InputManager::*)(int32_t) const;

// Key code 0 (None) is no key; any code outside 1..569 is a script error.
template <KeyQuery Query>
bool KeyState(int32_t key)
{
    if (key == 0)
        return false;
    // The raise must not return, or a refused code would go on to the query below. Zero has to be
    // handled before this point, since it lies inside the accepted range.
    if (key < 0 || key >= kKeyCodeCount)
        RaiseArgumentException("%s", kInvalidKeyCode);
    // The query is a template argument, not a parameter, so each instantiation is a plain function
    // of one key code whose address can be registered.
    return (GetInputManager().*Query)(key);
}

// Compared unsigned, so negative buttons are refused too.
template <KeyQuery Query>
bool MouseButtonState(int32_t button)
{
    // Button -1 becomes 4294967295 in the unsigned comparison, far above the count, so one test
    // covers both ends of the range.
    if (static_cast<uint32_t>(button) >= static_cast<uint32_t>(kMouseButtonCount))
        RaiseArgumentException("%s", kInvalidMouseButton);
    // Mouse buttons occupy consecutive key codes from the base, so button 2 is asked for as the
    // base plus 2.
    return (GetInputManager().*Query)(kMouseButtonKeyBase + button);
}

// Converts the name once and hands it to the callback with the input manager. The text is a
// temporary that lasts until the callback returns, so the callback must not keep the pointer. The
// return type follows the callback, which lets axis values and button states share this helper.
template <class Read>
auto WithAxisName(ScriptingStringPtr name, Read read)
{
    return read(GetInputManager(), ICallString{name}.ToUTF8().c_str());
}

void GetTouchByIndex(int32_t index, MoxelEngine::Touch* result)
{
    // With two touches, indices 0 and 1 pass and 2 raises; with no touches, every index raises.
    if (index < 0 || index >= GetTouchCount())
        RaiseArgumentException("%s", kTouchIndexOutOfBounds);
    ::Touch touch;
    // The copy can still fail for an index inside the range. Raising here leaves the script's
    // value unwritten.
    if (!GetTouch(index, touch))
        RaiseEngineException("%s", kTouchNotCopied);
    WriteScriptingValue(result, touch);
}

void RegisterKeyBindings()
{
    RegisterBinding("MoxelEngine.Input::GetKeyInt", &KeyState<&InputManager::GetKey>);
    RegisterBinding("MoxelEngine.Input::GetKeyDownInt", &KeyState<&InputManager::GetKeyDown>);
    RegisterBinding("MoxelEngine.Input::GetKeyUpInt", &KeyState<&InputManager::GetKeyUp>);
    RegisterBinding("MoxelEngine.Input::GetMouseButton", &MouseButtonState<&InputManager::GetKey>);
    RegisterBinding("MoxelEngine.Input::GetMouseButtonDown", &MouseButtonState<&InputManager::GetKeyDown>);
    RegisterBinding("MoxelEngine.Input::GetMouseButtonUp", &MouseButtonState<&InputManager::GetKeyUp>);
}

// An axis or button name nobody defined reads as 0 or false.
void RegisterAxisBindings()
{
    // The unary plus turns the lambda into a plain function pointer, which works only while it
    // captures nothing.
    RegisterBinding("MoxelEngine.Input::GetAxis", +[](ScriptingStringPtr name) {
        return WithAxisName(name, [](const InputManager& input, const char* text) { return input.GetAxis(text); });
    });
    RegisterBinding("MoxelEngine.Input::GetAxisRaw", +[](ScriptingStringPtr name) {
        return WithAxisName(name, [](const InputManager& input, const char* text) { return input.GetAxisRaw(text); });
    });
    RegisterBinding("MoxelEngine.Input::GetButtonDown", +[](ScriptingStringPtr name) {
        return WithAxisName(name,
                            [](const InputManager& input, const char* text) { return input.GetButtonDown(text); });
    });
}

void RegisterPointerBindings()
{
    RegisterBinding("MoxelEngine.Input::get_mousePosition", +[](MoxelEngine::Vector3* result) {
        const Vector2f& position = GetInputManager().GetMousePosition();
        // The script's type has three components but the mouse only two, so z is filled with 0:
        // (120, 45) is written as (120, 45, 0).
        WriteScriptingValue(result, Vector3f(position.x, position.y, 0.0f));
    });
    RegisterBinding("MoxelEngine.Input::get_mouseScrollDelta", +[](MoxelEngine::Vector2* result) {
        const InputManager& input = GetInputManager();
        // Both wheel directions come from the manager's mouse delta query, selected by axis: the
        // horizontal wheel goes to x and the vertical one to y.
        WriteScriptingValue(result, Vector2f(input.GetMouseDelta(InputManager::kWheelDeltaX),
                                             input.GetMouseDelta(InputManager::kWheelDeltaY)));
    });
    RegisterBinding("MoxelEngine.Input::get_mousePresent", +[] { return IsMousePresent(); });
    RegisterBinding("MoxelEngine.Input::get_touchCount", +[] { return GetTouchCount(); });
    RegisterBinding("MoxelEngine.Input::GetTouch", &GetTouchByIndex);
}

void RegisterTextBindings()
{
    RegisterBinding("MoxelEngine.Input::get_inputString",
                    +[] { return CreateScriptingString(GetInputManager().GetInputString().c_str()); });
    RegisterBinding("MoxelEngine.Input::set_imeCompositionMode",
                    +[](int32_t mode) { GetInputManager().SetIMECompositionMode(mode); });
    RegisterBinding("MoxelEngine.Input::get_compositionString",
                    +[] { return CreateScriptingString(GetInputManager().GetCompositionString().c_str()); });
    RegisterBinding("MoxelEngine.Input::INTERNAL_set_compositionCursorPos", +[](MoxelEngine::Vector2* value) {
        GetInputManager().SetCompositionCursorPos(ReadScriptingValue<Vector2f>(value));
    });
}
}  // namespace

void RegisterInputBindings()
{
    RegisterKeyBindings();
    RegisterAxisBindings();
    RegisterPointerBindings();
    RegisterTextBindings();
}
