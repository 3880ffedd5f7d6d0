// The input binding module: the Input bindings over the input manager and
// the touch buffer: keys and mouse buttons by code (checked before the input
// manager is asked), virtual axes and buttons by name, the mouse as the
// touch screen reports it, touches, typed text and the input method's
// composition.
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/KeyNames.h"
#include "Runtime/Input/TouchBuffer.h"
#include "Runtime/InternalCalls/InputCalls.h"
#include "Runtime/Modules/ModuleDescriptor.h"
#include "Runtime/Mono/BindingConventions.h"
#include "Runtime/Numerics/Vector3.h"

namespace
{
// Connects the Input script calls to small functions that check or convert the arguments, ask the
// input manager or the touch buffer, and convert the answer for scripts. Keys and mouse buttons
// share the manager's three key queries, passed as a template argument, so both end in the same
// key state sets. No input state is kept here; a call that needs the manager fetches it anew. The
// entry at the bottom hands the module one function that runs the four groups of registrations.
constexpr char kInvalidKeyCode[] = "Invalid KeyCode enum.";
constexpr char kInvalidMouseButton[] = "Invalid mouse button index.";
constexpr char kTouchIndexOutOfBounds[] = "Index out of bounds.";
constexpr char kTouchNotCopied[] = "Internal error.";

using KeyQuery = bool (InputManager::*)(int32_t) const;

// Key code 0 (None) is no key; any code outside 1..569 is a script error.
template <KeyQuery Query>
bool KeyState(int32_t key)
{
    // Zero would pass the range check below and reach the manager, so it is answered first and
    // does not raise.
    if (key == 0)
        return false;
    if (key < 0 || key >= kKeyCodeCount)
        RaiseArgumentException("%s", kInvalidKeyCode);
    return (GetInputManager().*Query)(key);
}

// Compared unsigned, so negative buttons are refused too.
template <KeyQuery Query>
bool MouseButtonState(int32_t button)
{
    // A button of -1 becomes 4294967295, so the one comparison covers both ends of the range.
    if (static_cast<uint32_t>(button) >= static_cast<uint32_t>(kMouseButtonCount))
        RaiseArgumentException("%s", kInvalidMouseButton);
    // Mouse buttons live among the key codes: button 1 is the code that the key-name table calls
    // "mouse 1".
    return (GetInputManager().*Query)(kMouseButtonKeyBase + button);
}

// The UTF-8 text is a temporary that lives until the return expression ends, so `read` may use the
// pointer during the call but must not keep it.
template <class Read>
auto WithAxisName(ScriptingStringPtr name, Read read)
{
    return read(GetInputManager(), ICallString{name}.ToUTF8().c_str());
}

void GetTouchByIndex(int32_t index, MoxelEngine::Touch* result)
{
    if (index < 0 || index >= GetTouchCount())
        RaiseArgumentException("%s", kTouchIndexOutOfBounds);
    ::Touch touch;
    // The copy reports its own success apart from the index check, and its failure is raised as an
    // engine error, not as a bad argument.
    if (!GetTouch(index, touch))
        RaiseEngineException("%s", kTouchNotCopied);
    WriteScriptingValue(result, touch);
}

void RegisterKeyBindings()
{
    // The query is fixed at compile time, so each instantiation is a plain function that can be
    // registered by address.
    RegisterBinding(Calls::Input::GetKeyInt, &KeyState<&InputManager::GetKey>);
    RegisterBinding(Calls::Input::GetKeyDownInt, &KeyState<&InputManager::GetKeyDown>);
    RegisterBinding(Calls::Input::GetKeyUpInt, &KeyState<&InputManager::GetKeyUp>);
    RegisterBinding(Calls::Input::GetMouseButton, &MouseButtonState<&InputManager::GetKey>);
    RegisterBinding(Calls::Input::GetMouseButtonDown, &MouseButtonState<&InputManager::GetKeyDown>);
    RegisterBinding(Calls::Input::GetMouseButtonUp, &MouseButtonState<&InputManager::GetKeyUp>);
}

// An axis or button name nobody defined reads as 0 or false.
void RegisterAxisBindings()
{
    // The plus sign turns the captureless lambda into a plain function pointer; a lambda with
    // captures would not compile here.
    RegisterBinding(
        Calls::Input::GetAxis, +[](ScriptingStringPtr name) {
            return WithAxisName(name, [](const InputManager& input, const char* text) { return input.GetAxis(text); });
        });
    RegisterBinding(
        Calls::Input::GetAxisRaw, +[](ScriptingStringPtr name) {
            // For key axes this gives -1, 0 or 1 without the gradual rise and fall; for mouse and
            // joystick axes it equals GetAxis.
            return WithAxisName(name,
                                [](const InputManager& input, const char* text) { return input.GetAxisRaw(text); });
        });
    RegisterBinding(
        Calls::Input::GetButtonDown, +[](ScriptingStringPtr name) {
            return WithAxisName(name,
                                [](const InputManager& input, const char* text) { return input.GetButtonDown(text); });
        });
}

void RegisterPointerBindings()
{
    RegisterBinding(
        Calls::Input::get_mousePosition, +[](MoxelEngine::Vector3* result) {
            const Vector2f& position = GetInputManager().GetMousePosition();
            // Scripts receive a three-part vector, so z is filled with 0.
            WriteScriptingValue(result, Vector3f(position.x, position.y, 0.0f));
        });
    RegisterBinding(
        Calls::Input::get_mouseScrollDelta, +[](MoxelEngine::Vector2* result) {
            const InputManager& input = GetInputManager();
            WriteScriptingValue(result, Vector2f(input.GetMouseDelta(InputManager::kWheelDeltaX),
                                                 input.GetMouseDelta(InputManager::kWheelDeltaY)));
        });
    RegisterBinding(
        Calls::Input::mousePresent.get, +[] { return IsMousePresent(); });
    RegisterBinding(
        Calls::Input::touchCount.get, +[] { return GetTouchCount(); });
    RegisterBinding(Calls::Input::GetTouch, &GetTouchByIndex);
}

void RegisterTextBindings()
{
    // Typed text covers one frame, as EndFrame empties it, while the composition text below stays
    // until the host replaces it or the manager is reset.
    RegisterBinding(
        Calls::Input::get_inputString,
        +[] { return CreateScriptingString(GetInputManager().GetInputString().c_str()); });
    RegisterBinding(
        Calls::Input::set_imeCompositionMode, +[](int32_t mode) { GetInputManager().SetIMECompositionMode(mode); });
    RegisterBinding(
        Calls::Input::get_compositionString,
        +[] { return CreateScriptingString(GetInputManager().GetCompositionString().c_str()); });
    RegisterBinding(
        Calls::Input::INTERNAL_set_compositionCursorPos, +[](MoxelEngine::Vector2* value) {
            GetInputManager().SetCompositionCursorPos(ReadScriptingValue<Vector2f>(value));
        });
}

void RegisterInputBindings()
{
    RegisterKeyBindings();
    RegisterAxisBindings();
    RegisterPointerBindings();
    RegisterTextBindings();
}
}  // namespace

MOXEL_BINDING_MODULE(moxel_input_bindings, &RegisterInputBindings);
