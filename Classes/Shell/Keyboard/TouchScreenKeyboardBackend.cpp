// The scripts' keyboards as keyboard records of the shell.
#include "Classes/Shell/Keyboard/TouchScreenKeyboardBackend.h"

#include "Classes/Shell/Keyboard/TouchScreenKeyboardRecord.h"
#include "Runtime/Bindings/TouchScreenKeyboardBindings.h"

namespace
{
// Records cross the bindings as untyped pointers; the cast holds because Create below is what
// hands them out.
const TouchScreenKeyboardRecord* Record(const void* record) { return static_cast<const TouchScreenKeyboardRecord*>(record); }

void* Create(const TouchScreenKeyboardRequest& request)
{
    TouchScreenKeyboard_InternalConstructorHelperArguments arguments;
    // A negative type wraps to a large unsigned value, so -1 becomes 4294967295, lies above the
    // known types and opens the default keyboard with a logged error.
    arguments.keyboardType = static_cast<uint32_t>(request.keyboardType);
    arguments.autocorrection = request.autocorrection ? 1u : 0u;
    arguments.multiline = request.multiline ? 1u : 0u;
    arguments.secure = request.secure ? 1u : 0u;
    arguments.alert = request.alert ? 1u : 0u;
    // The bindings own the returned record until they pass it to the table's destroy entry.
    return CreateTouchScreenKeyboard(arguments, request.text, request.placeholder);
}

// The entries are matched by position, so their order must follow the members of
// TouchScreenKeyboardBackend. Hiding the input takes no record because that setting is shared by
// the whole shell. The table is static, so the pointer installed below stays valid.
const TouchScreenKeyboardBackend kShellKeyboard = {
    &Create,
    [](void* record) { DestroyTouchScreenKeyboard(static_cast<TouchScreenKeyboardRecord*>(record)); },
    [](const void* record) { return TouchScreenKeyboardGetText(Record(record)); },
    [](const void* record, const char* utf8) { TouchScreenKeyboardSetText(Record(record), utf8); },
    [](const void* record) { return TouchScreenKeyboardGetActive(Record(record)); },
    [](const void* record, bool active) { TouchScreenKeyboardSetActive(Record(record), active); },
    [](const void* record) { return TouchScreenKeyboardGetDone(Record(record)); },
    [](const void* record) { return TouchScreenKeyboardGetWasCanceled(Record(record)); },
    &TouchScreenKeyboardSetHideInput,
};
}  // namespace

void InstallTouchScreenKeyboardBackend() { SetTouchScreenKeyboardBackend(&kShellKeyboard); }
