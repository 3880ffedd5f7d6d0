// The literal rules, first match winning: null, strings (escaped and
// quoted), small integers, floats and doubles in the invariant culture,
// characters (quoted), arrays as "new Array(...)", and anything else as
// its text, which then reads as a string.
#include "Managed/Engine/ScriptLiteral.h"

#include "Managed/Engine/BoxedValues.h"
#include "Managed/Engine/MoxelString.h"
#include "Managed/Engine/NumberText.h"
#include "Platform/ScriptRuntime/Array.h"
#include "Platform/ScriptRuntime/Box.h"
#include "Platform/ScriptRuntime/Class.h"
#include "Platform/ScriptRuntime/ClassOf.h"
#include "Platform/ScriptRuntime/String.h"

namespace MoxelEngine
{
namespace
{
// Digits asked of FloatingPointToText. A float can need 9 and a double 17 to survive a round trip,
// so the text may be slightly rounded.
constexpr int kSingleDigits = 7;
constexpr int kDoubleDigits = 15;
// JavaScript engines before ES2019 treat U+2028 and U+2029 as line ends inside a string literal,
// so one left in the text would cut the literal short.
constexpr char16_t kLineSeparator = u'\u2028';
constexpr char16_t kParagraphSeparator = u'\u2029';

// Widens each byte to one UTF-16 unit, which is right only for ASCII. Use it for number text, not
// for script strings.
void AppendAscii(std::u16string& out, const ostrac::Utf8String& text) { out.append(text.begin(), text.end()); }

// Escapes the backslash, the double quote, line feed and carriage return, and drops NUL and the
// two separators altogether. Other characters, tabs included, pass unchanged. The three characters
// a"b come out as "a\"b".
void AppendQuotedString(std::u16string& out, const ostrac::String& text)
{
    out.push_back(u'"');
    for (int32_t i = 0; i < text.GetLength(); ++i)
    {
        const char16_t c = text.GetChars()[i];
        switch (c)
        {
            case u'\\': out.append(u"\\\\"); break;
            case u'"': out.append(u"\\\""); break;
            case u'\n': out.append(u"\\n"); break;
            case u'\r': out.append(u"\\r"); break;
            case u'\0':
            case kLineSeparator:
            case kParagraphSeparator: break;
            default: out.push_back(c);
        }
    }
    out.push_back(u'"');
}

// Int32, Int16, UInt32, UInt16 and Byte print as decimals; false for any
// other value.
bool AppendSmallInteger(std::u16string& out, ostrac::Object* value)
{
    // 64 bits hold the full range of both int32_t and uint32_t, so a boxed uint32_t of 4294967295
    // prints as that and not as -1.
    int64_t number = 0;
    if (Holds<int32_t>(value))
        number = Unboxed<int32_t>(value);
    else if (Holds<int16_t>(value))
        number = Unboxed<int16_t>(value);
    else if (Holds<uint32_t>(value))
        number = Unboxed<uint32_t>(value);
    else if (Holds<uint16_t>(value))
        number = Unboxed<uint16_t>(value);
    else if (Holds<uint8_t>(value))
        number = Unboxed<uint8_t>(value);
    else
        return false;
    AppendAscii(out, IntegerToText(number, NumberFormat{}));
    return true;
}

void AppendCharacter(std::u16string& out, char16_t c)
{
    out.push_back(u'"');
    if (c == u'"')
        out.push_back(u'\\');
    out.push_back(c);
    out.push_back(u'"');
}

// Elements of value types are boxed for their own rule.
ostrac::Ref<ostrac::Object> ElementAt(ostrac::ArrayBase& array, int32_t index)
{
    // The array's declared element class decides. An array of objects already holds references,
    // and a boxed number in it then meets the number rules by its own type.
    ostrac::Class* elementClass = array.GetElementClass();
    if (elementClass->IsValueType())
        return ostrac::BoxValue(elementClass, array.GetElementAddress(index));
    return array.GetReference(index);
}

// Recurses through AppendScriptLiteral with one level less for each element, writing straight into
// the shared output. With maxDepth 1, the array {1, {2}} gives new Array(1, new Array(null)): the
// inner array is reached at depth 0 and its element at -1. An empty array gives new Array().
void AppendArray(std::u16string& out, ostrac::ArrayBase& array, int32_t depthLeft)
{
    out.append(u"new Array(");
    for (int32_t i = 0; i < array.GetLength(); ++i)
    {
        if (i > 0)
            out.append(u", ");
        AppendScriptLiteral(out, ElementAt(array, i).Get(), depthLeft - 1);
    }
    out.push_back(u')');
}
}  // namespace

void AppendScriptLiteral(std::u16string& out, ostrac::Object* value, int32_t maxDepth)
{
    // Tested before the type, so below depth 0 even a number or a string becomes null. This is
    // what ends the recursion for an array that contains itself.
    if (value == nullptr || maxDepth < 0)
    {
        out.append(u"null");
        return;
    }
    // Types without a rule of their own reach the last branch and come out quoted: a boxed int64_t
    // of 5 becomes "5", while an int32_t of 5 becomes a bare 5.
    if (Holds<ostrac::String>(value))
        AppendQuotedString(out, *static_cast<ostrac::String*>(value));
    else if (AppendSmallInteger(out, value))
        return;
    else if (Holds<float>(value))
        AppendAscii(out, FloatingPointToText(Unboxed<float>(value), kSingleDigits, NumberFormat{}));
    else if (Holds<double>(value))
        AppendAscii(out, FloatingPointToText(Unboxed<double>(value), kDoubleDigits, NumberFormat{}));
    else if (Holds<char16_t>(value))
        AppendCharacter(out, Unboxed<char16_t>(value));
    else if (value->GetClass()->IsArray())
        AppendArray(out, *static_cast<ostrac::ArrayBase*>(value), maxDepth);
    else
        AppendQuotedString(out, *MoxelString::Format("{0}", ostrac::Ref<ostrac::Object>(value)));
}
}  // namespace MoxelEngine
