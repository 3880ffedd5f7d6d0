// TouchScreenKeyboard bindings: m_Ptr only marks a live keyboard record;
// every getter has a neutral result once the record is destroyed.
#include "Runtime/Bindings/TouchScreenKeyboardBindings.h"

#include "Runtime/Bindings/BindingGroups.h"
#include "Runtime/Bindings/GUIContentConversion.h"
#include "Runtime/InternalCalls/TouchScreenKeyboardCalls.h"
#include "Runtime/Mono/BindingConventions.h"

namespace MoxelEngine
{
// Declared but not defined here: the binding only passes a pointer to it, and the contents are
// read as ConstructorArguments.
struct TouchScreenKeyboard_InternalConstructorHelperArguments;
}  // namespace MoxelEngine

namespace
{
// The pointer is kept as given and the table is not copied, so an installed backend must stay
// alive until it is replaced or uninstalled.
const TouchScreenKeyboardBackend* g_Backend = nullptr;

// The five 32-bit fields scripts pass, in order.
struct ConstructorArguments
{
    // Order and width are the contract with the script side: this field is at byte 0, the next
    // ones at 4, 8, 12 and 16. Reordering or narrowing one would misread those after it.
    uint32_t keyboardType;
    uint32_t autocorrection;
    uint32_t multiline;
    uint32_t secure;
    uint32_t alert;
};

// Gives null without a backend even if the script object still holds a pointer. A non-null result
// therefore also proves that g_Backend is set, which is why the callers below use it without a
// test of their own.
void* Record(ScriptingObjectPtr self) { return g_Backend != nullptr ? ScriptingOwnerToOptionalStructure(self) : nullptr; }

void TouchScreenKeyboard_InternalConstructorHelper(ScriptingObjectPtr self,
                                                   MoxelEngine::TouchScreenKeyboard_InternalConstructorHelperArguments* arguments,
                                                   ScriptingStringPtr text, ScriptingStringPtr textPlaceholder)
{
    const ConstructorArguments read = ReadScriptingValue<ConstructorArguments>(arguments);
    if (g_Backend == nullptr)
        return;
    // The request holds bare pointers into these two strings, so they are named locals that
    // outlive the create call. They end with this function; a backend that needs the text later
    // has to copy it.
    const std::string utf8Text = ICallString{text}.ToUTF8();
    const std::string utf8Placeholder = ICallString{textPlaceholder}.ToUTF8();
    TouchScreenKeyboardRequest request;
    request.keyboardType = static_cast<int32_t>(read.keyboardType);
    // Any non-zero value counts as true, not just 1.
    request.autocorrection = read.autocorrection != 0;
    request.multiline = read.multiline != 0;
    request.secure = read.secure != 0;
    request.alert = read.alert != 0;
    request.text = utf8Text.c_str();
    request.placeholder = utf8Placeholder.c_str();
    SetScriptingOwnerStructure(self, g_Backend->create(request));
}

void TouchScreenKeyboard_Destroy(ScriptingObjectPtr self)
{
    void* record = Record(self);
    if (record == nullptr)
        return;
    // The record is destroyed first and the script object's pointer cleared after, so a second
    // Destroy finds null and does nothing.
    g_Backend->destroy(record);
    SetScriptingOwnerStructure(self, nullptr);
}

ScriptingStringRef TouchScreenKeyboard_get_text(ScriptingObjectPtr self)
{
    void* record = Record(self);
    // getText returns a temporary string; it lives until the end of this full expression, long
    // enough for the script string to be made from it.
    return CreateScriptingString(record != nullptr ? g_Backend->getText(record).c_str() : "");
}

void TouchScreenKeyboard_set_text(ScriptingObjectPtr self, ScriptingStringPtr value)
{
    if (void* record = Record(self))
        g_Backend->setText(record, ICallString{value}.ToUTF8().c_str());
}

// Takes no script object: the setting goes to the backend as a whole, not to one keyboard.
void TouchScreenKeyboard_set_hideInput(bool value)
{
    if (g_Backend != nullptr)
        g_Backend->setHideInput(value);
}

bool TouchScreenKeyboard_get_active(ScriptingObjectPtr self)
{
    void* record = Record(self);
    // The null test short-circuits, so the backend is not asked about a missing record and the
    // answer is false.
    return record != nullptr && g_Backend->getActive(record);
}

void TouchScreenKeyboard_set_active(ScriptingObjectPtr self, bool value)
{
    if (void* record = Record(self))
        g_Backend->setActive(record, value);
}

bool TouchScreenKeyboard_get_done(ScriptingObjectPtr self)
{
    void* record = Record(self);
    return record != nullptr && g_Backend->getDone(record);
}

bool TouchScreenKeyboard_get_wasCanceled(ScriptingObjectPtr self)
{
    void* record = Record(self);
    return record != nullptr && g_Backend->getWasCanceled(record);
}
}  // namespace

void SetTouchScreenKeyboardBackend(const TouchScreenKeyboardBackend* backend) { g_Backend = backend; }

void RegisterTouchScreenKeyboardBindings()
{
    RegisterBinding(Calls::TouchScreenKeyboard::TouchScreenKeyboard_InternalConstructorHelper,
                    &TouchScreenKeyboard_InternalConstructorHelper);
    RegisterBinding(Calls::TouchScreenKeyboard::Destroy, &TouchScreenKeyboard_Destroy);
    RegisterBinding(Calls::TouchScreenKeyboard::get_text, &TouchScreenKeyboard_get_text);
    RegisterBinding(Calls::TouchScreenKeyboard::set_text, &TouchScreenKeyboard_set_text);
    RegisterBinding(Calls::TouchScreenKeyboard::set_hideInput, &TouchScreenKeyboard_set_hideInput);
    RegisterBinding(Calls::TouchScreenKeyboard::get_active, &TouchScreenKeyboard_get_active);
    RegisterBinding(Calls::TouchScreenKeyboard::set_active, &TouchScreenKeyboard_set_active);
    RegisterBinding(Calls::TouchScreenKeyboard::get_done, &TouchScreenKeyboard_get_done);
    RegisterBinding(Calls::TouchScreenKeyboard::get_wasCanceled, &TouchScreenKeyboard_get_wasCanceled);
}
