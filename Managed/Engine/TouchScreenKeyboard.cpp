// The managed half of TouchScreenKeyboard: Open's defaults and internal
// calls by full name.
#include "Managed/Engine/TouchScreenKeyboard.h"

#include "Managed/Engine/Application.h"
#include "Managed/Engine/EngineAssembly.h"
#include "Platform/ScriptRuntime/ObjectAllocation.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "Runtime/InternalCalls/TouchScreenKeyboardCalls.h"

namespace MoxelEngine
{
namespace
{
using ostrac::Ref;
using ostrac::String;

// Opens on-screen keyboards and relays their text and state between a script object and the
// engine. The shorter Open overloads fill in defaults and end in the longest one, which allocates
// the object, packs the options into a record and hands both to the engine's constructor helper.
// After that the members pass the object itself as receiver, the const ones through Self because
// the calls take a non-const object.
ostrac::Object* Self(const TouchScreenKeyboard* keyboard) { return const_cast<TouchScreenKeyboard*>(keyboard); }

// The runtime platforms with an on-screen keyboard.
constexpr int32_t kKeyboardPlatforms[] = {8, 11, 21, 22, 23, 26};
}  // namespace

Ref<TouchScreenKeyboard> TouchScreenKeyboard::Open(const Ref<String>& text, TouchScreenKeyboardType keyboardType)
{
    // Seven arguments select the longest overload directly: autocorrection on, then multiline,
    // secure and alert off.
    return Open(text, keyboardType, true, false, false, false, String::Create("").Get());
}

Ref<TouchScreenKeyboard> TouchScreenKeyboard::Open(const Ref<String>& text, TouchScreenKeyboardType keyboardType,
                                                   bool autocorrection, bool multiline)
{
    return Open(text, keyboardType, autocorrection, multiline, false, false, String::Create("").Get());
}

Ref<TouchScreenKeyboard> TouchScreenKeyboard::Open(const Ref<String>& text, TouchScreenKeyboardType keyboardType,
                                                   bool autocorrection, bool multiline, bool secure)
{
    return Open(text, keyboardType, autocorrection, multiline, secure, false, String::Create("").Get());
}

Ref<TouchScreenKeyboard> TouchScreenKeyboard::Open(const Ref<String>& text, TouchScreenKeyboardType keyboardType,
                                                   bool autocorrection, bool multiline, bool secure, bool alert,
                                                   const Ref<String>& textPlaceholder)
{
    Ref<TouchScreenKeyboard> keyboard = ostrac::New<TouchScreenKeyboard>();
    TouchScreenKeyboard_InternalConstructorHelperArguments arguments;
    arguments.keyboardType = static_cast<uint32_t>(keyboardType);
    // Each bool is widened to exactly 0 or 1, because the engine reads 32-bit fields and not
    // one-byte bools.
    arguments.autocorrection = autocorrection ? 1u : 0u;
    arguments.multiline = multiline ? 1u : 0u;
    arguments.secure = secure ? 1u : 0u;
    arguments.alert = alert ? 1u : 0u;
    // The record is a local, so its address is good only until this function returns.
    Calls::TouchScreenKeyboard::TouchScreenKeyboard_InternalConstructorHelper(keyboard.Get(), &arguments, text.Get(),
                                                                              textPlaceholder.Get());
    return keyboard;
}

// Finalize calls this too, so an object that a script has already destroyed can come here a second
// time.
void TouchScreenKeyboard::Destroy() { Calls::TouchScreenKeyboard::Destroy(this); }

Ref<String> TouchScreenKeyboard::text() const { return Calls::TouchScreenKeyboard::get_text(Self(this)); }

void TouchScreenKeyboard::set_text(const Ref<String>& value) { Calls::TouchScreenKeyboard::set_text(this, value.Get()); }

// Takes no receiver: the setting is not tied to one keyboard object.
void TouchScreenKeyboard::set_hideInput(bool value) { Calls::TouchScreenKeyboard::set_hideInput(value); }

bool TouchScreenKeyboard::active() const { return Calls::TouchScreenKeyboard::get_active(Self(this)); }

void TouchScreenKeyboard::set_active(bool value) { Calls::TouchScreenKeyboard::set_active(this, value); }

bool TouchScreenKeyboard::done() const { return Calls::TouchScreenKeyboard::get_done(Self(this)); }

bool TouchScreenKeyboard::wasCanceled() const { return Calls::TouchScreenKeyboard::get_wasCanceled(Self(this)); }

bool TouchScreenKeyboard::isSupported()
{
    const int32_t platform = static_cast<int32_t>(Application::platform());
    // Compares plain platform numbers: 11 matches the second entry and gives true, while 7 matches
    // none and falls through to false.
    for (int32_t code : kKeyboardPlatforms)
    {
        if (code == platform)
            return true;
    }
    return false;
}
}  // namespace MoxelEngine

MOXEL_ENGINE_CLASS(MoxelEngine::TouchScreenKeyboard, ostrac::Object)
{
    OSTRAC_FIELDS(m_Ptr).Private();
    // Ties the native record's release to the script object's end, for keyboards that no script
    // destroys itself.
    klass.Finalizer(&MoxelEngine::TouchScreenKeyboard::Finalize);
}
MOXEL_ENGINE_STRUCT(MoxelEngine::TouchScreenKeyboard_InternalConstructorHelperArguments)
{
    OSTRAC_FIELDS(keyboardType, autocorrection, multiline, secure, alert);
}
MOXEL_ENGINE_ENUM(MoxelEngine::TouchScreenKeyboardType);
