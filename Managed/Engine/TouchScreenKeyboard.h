// MoxelEngine.TouchScreenKeyboard: a script's on-screen keyboard. Each
// object holds one native keyboard record (m_Ptr) until Destroy or its
// finaliser; without one it reads as empty text and false states.
#pragma once

#include <cstdint>

#include "Platform/ScriptRuntime/String.h"

namespace MoxelEngine
{
enum class TouchScreenKeyboardType : int32_t
{
    Default = 0,
    ASCIICapable = 1,
    NumbersAndPunctuation = 2,
    URL = 3,
    NumberPad = 4,
    PhonePad = 5,
    NamePhonePad = 6,
    EmailAddress = 7,
};

// The constructor's arguments as the engine reads them: five 32-bit fields.
struct TouchScreenKeyboard_InternalConstructorHelperArguments
{
    uint32_t keyboardType = 0;
    uint32_t autocorrection = 0;
    uint32_t multiline = 0;
    uint32_t secure = 0;
    uint32_t alert = 0;
};

class TouchScreenKeyboard : public ostrac::Object
{
public:
    // Every Open makes a new keyboard and shows it.
    static ostrac::Ref<TouchScreenKeyboard> Open(const ostrac::Ref<ostrac::String>& text,
                                                 TouchScreenKeyboardType keyboardType);
    static ostrac::Ref<TouchScreenKeyboard> Open(const ostrac::Ref<ostrac::String>& text,
                                                 TouchScreenKeyboardType keyboardType,
                                                 bool autocorrection, bool multiline);
    static ostrac::Ref<TouchScreenKeyboard> Open(const ostrac::Ref<ostrac::String>& text,
                                                 TouchScreenKeyboardType keyboardType,
                                                 bool autocorrection, bool multiline, bool secure);
    static ostrac::Ref<TouchScreenKeyboard> Open(const ostrac::Ref<ostrac::String>& text,
                                                 TouchScreenKeyboardType keyboardType,
                                                 bool autocorrection, bool multiline, bool secure, bool alert,
                                                 const ostrac::Ref<ostrac::String>& textPlaceholder);

    void Destroy();
    void Finalize() { Destroy(); }

    ostrac::Ref<ostrac::String> text() const;
    void set_text(const ostrac::Ref<ostrac::String>& value);
    static void set_hideInput(bool value);
    bool active() const;
    void set_active(bool value);
    bool done() const;
    bool wasCanceled() const;
    static bool isSupported();

    void* m_Ptr = nullptr;
};
}  // namespace MoxelEngine
