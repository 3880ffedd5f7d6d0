/*
 * Holds the text rules of the keyboard types: which types may hide their input field, whether
 * bytes form whole UTF-8 sequences, and which typed characters a pad keeps. The functions are pure
 * and share no state. Validation steps from lead byte to lead byte, while filtering looks at
 * single bytes.
 */
#include "Classes/Shell/Keyboard/KeyboardTypes.h"

#include <cstring>

namespace
{
// The length of the sequence a lead byte starts, 0 for a byte no sequence starts with.
size_t SequenceLength(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    // C0 and C1 are left out because they could only begin overlong forms of ASCII. F5 and above,
    // past the last Unicode code point, and stray continuation bytes fall through to 0.
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 0;
}

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

bool PadAccepts(int64_t keyboardType, char c)
{
    if (c >= '0' && c <= '9')
        return true;
    // The null test is needed because strchr also matches the string's terminator, which would let
    // a zero byte through.
    return keyboardType == kKeyboardTypePhonePad && c != '\0' && std::strchr("+*#,;()-. ", c) != nullptr;
}
}  // namespace

bool KeyboardTypeCanHideInput(int64_t keyboardType)
{
    switch (keyboardType)
    {
    case kKeyboardTypeDefault:
    case kKeyboardTypeASCIICapable:
    case kKeyboardTypeNumbersAndPunctuation:
    case kKeyboardTypeURL:
    case kKeyboardTypeEmailAddress:
        return true;
    // The number, phone and name-phone pads end here, and so does any unknown value.
    default:
        return false;
    }
}

bool IsValidUTF8(const std::string& text)
{
    for (size_t at = 0; at < text.size();)
    {
        const size_t length = SequenceLength(static_cast<unsigned char>(text[at]));
        // Keeps the inner loop within the string. For the two bytes E2 82 the length is 3, and 0 +
        // 3 > 2 answers false. Empty text skips the loop and is valid.
        if (length == 0 || at + length > text.size())
            return false;
        for (size_t next = 1; next < length; ++next)
        {
            if (!IsContinuation(static_cast<unsigned char>(text[at + next])))
                return false;
        }
        at += length;
    }
    return true;
}

std::string FilterTypedText(int64_t keyboardType, const std::string& typed)
{
    if (keyboardType != kKeyboardTypeNumberPad && keyboardType != kKeyboardTypePhonePad)
        return typed;
    std::string kept;
    // Going byte by byte is enough for the pads: they accept ASCII alone, and every byte of a
    // multi-byte character is 0x80 or above, so such a character is dropped whole. "12a-3" becomes
    // "123" on the number pad and "12-3" on the phone pad.
    for (char c : typed)
    {
        if (PadAccepts(keyboardType, c))
            kept += c;
    }
    return kept;
}
