// The composite formatting of MoxelString.Format.
#include "Managed/Engine/MoxelString.h"

#include <string>
#include <type_traits>

#include "Managed/Engine/BoxedValues.h"
#include "Managed/Engine/EngineAssembly.h"
#include "Managed/Engine/NumberText.h"
#include "Managed/Engine/ValueTypeText.h"
#include "Platform/ScriptRuntime/Class.h"
#include "Platform/ScriptRuntime/Exception.h"
#include "Platform/ScriptRuntime/Invoke.h"
#include "Platform/ScriptRuntime/Method.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine
{
namespace
{
using ostrac::Utf8String;

// Expands a composite format in one left-to-right pass over its UTF-8 bytes. Plain bytes are
// copied, while each item is parsed, its argument turned into text according to its class, then
// padded and appended. Malformed input leaves by an exception, but a result too long for a string
// comes back as null. Ordered formats get their indices from NumberItems first and then take the
// same path. Nothing is kept between calls.
constexpr int kSingleDigits = 7;
constexpr int kDoubleDigits = 15;
constexpr char kBadFormat[] = "Input string was not in a correct format.";
constexpr char kBadIndex[] = "Index (zero based) must be greater than or equal to zero and less than the size of the argument list.";
constexpr char kBadSpecifier[] = "Format specifier was invalid.";

// Turns a failed parse into a FormatException. Only the numeric branches call it, so a string or
// boolean argument ignores its format, even an invalid one.
NumberFormat ParsedFormat(const Utf8String& text)
{
    NumberFormat format;
    if (!ParseNumberFormat(text, format))
        ostrac::Raise<ostrac::FormatException>(kBadSpecifier);
    return format;
}

// Text of a value of any other class: an engine value's ToString(), a
// class's registered ToString(), else the class's full name, as the class
// library's Object.ToString gives it.
Utf8String ObjectText(ostrac::Object* value)
{
    ostrac::Ref<ostrac::String> valueText;
    if (BoxedValueToString(value, valueText))
        return ostrac::StringToUtf8(valueText.Get());
    ostrac::Class* klass = value->GetClass();
    // Searched only after the engine's value types have had their turn, and only for an instance
    // method without parameters.
    if (ostrac::Method* toString = klass->FindMethod("ToString", 0, ostrac::kMethodSearchInstanceOnly))
    {
        // The exception of the script method is collected here and thrown on, so it reaches the
        // caller of Format and no partial text is returned.
        ostrac::Ref<ostrac::Exception> thrown;
        ostrac::Ref<ostrac::Object> text = ostrac::Invoke(toString, value, nullptr, 0, &thrown);
        if (thrown)
            ostrac::Throw(thrown);
        if (text && Holds<ostrac::String>(text.Get()))
            return ostrac::StringToUtf8(static_cast<ostrac::String*>(text.Get()));
        // A ToString() that returned null prints as nothing, like a null argument.
        return Utf8String();
    }
    // The dot is added only after a namespace, so a class without one prints as its bare name.
    Utf8String name = klass->GetNamespace();
    if (!name.empty())
        name.push_back('.');
    return name + klass->GetName();
}

// Signed and unsigned values take separate paths because a uint64_t above the int64_t maximum
// would turn negative on the signed one.
template <class Integer> Utf8String IntegerArgumentText(ostrac::Object* value, const Utf8String& format)
{
    if constexpr (std::is_signed_v<Integer>)
        return IntegerToText(Unboxed<Integer>(value), ParsedFormat(format));
    else
        return UnsignedIntegerToText(Unboxed<Integer>(value), ParsedFormat(format));
}

// The text of a boxed integer of one of the types, in the format; false
// when the value is none of them.
template <class... Integers> bool BoxedIntegerText(ostrac::Object* value, const Utf8String& format, Utf8String& text)
{
    // The fold stops at the first type the value holds. The comma expression makes the assignment
    // count as true.
    return ((Holds<Integers>(value) && (text = IntegerArgumentText<Integers>(value, format), true)) || ...);
}

Utf8String ArgumentText(ostrac::Object* value, const Utf8String& format)
{
    if (value == nullptr)
        return Utf8String();
    if (Holds<ostrac::String>(value))
        return ostrac::StringToUtf8(static_cast<ostrac::String*>(value));
    // A float carries about seven significant digits: at 15, 0.1f would read 0.100000001490116
    // instead of 0.1.
    if (Holds<float>(value))
        return FloatingPointToText(Unboxed<float>(value), kSingleDigits, ParsedFormat(format));
    if (Holds<double>(value))
        return FloatingPointToText(Unboxed<double>(value), kDoubleDigits, ParsedFormat(format));
    Utf8String integerText;
    if (BoxedIntegerText<int8_t, uint8_t, int16_t, uint16_t, int32_t, uint32_t, int64_t, uint64_t>(value, format,
                                                                                                   integerText))
        return integerText;
    if (Holds<bool>(value))
        return Unboxed<bool>(value) ? "True" : "False";
    // A character, as a boolean, takes no format.
    if (Holds<char16_t>(value))
    {
        // A single UTF-16 unit can need up to three UTF-8 bytes, so it is converted through a
        // string of length one.
        const char16_t character = Unboxed<char16_t>(value);
        return ostrac::String::CreateUtf16(&character, 1)->ToUtf8();
    }
    return ObjectText(value);
}

// Reads "index[,alignment][:format]}" from position i (just after "{").
struct Item
{
    int32_t index = 0;
    // Positive pads on the left, negative on the right and 0 not at all: for "ab", 5 puts three
    // blanks before it and -5 three after.
    int32_t alignment = 0;
    Utf8String format;
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// May return text.size(), so callers test the bound before reading the next character.
size_t SkipBlanks(const Utf8String& text, size_t i)
{
    while (i < text.size() && text[i] == ' ')
        ++i;
    return i;
}

// Needs at least one digit at i and returns the position after the last one. Signs are left to the
// caller.
size_t ReadNumber(const Utf8String& text, size_t i, int32_t& number)
{
    if (i >= text.size() || !IsDigit(text[i]))
        ostrac::Raise<ostrac::FormatException>(kBadFormat);
    int64_t value = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i)
    {
        value = value * 10 + (text[i] - '0');
        // Checked after each digit, so the value cannot overflow however many digits follow, and
        // both the cast and a later negation fit. 1000000 passes, 1000001 raises.
        if (value > 1000000)
            ostrac::Raise<ostrac::FormatException>(kBadFormat);
    }
    number = static_cast<int32_t>(value);
    return i;
}

// Returns the position after the closing brace: "3,-8:F2}" gives index 3, alignment -8 and format
// "F2". Blanks may follow the index, the comma and the alignment, but "{ 0}" raises.
size_t ReadItem(const Utf8String& text, size_t i, Item& item)
{
    i = SkipBlanks(text, ReadNumber(text, i, item.index));
    if (i < text.size() && text[i] == ',')
    {
        i = SkipBlanks(text, i + 1);
        const bool left = i < text.size() && text[i] == '-';
        i = SkipBlanks(text, ReadNumber(text, left ? i + 1 : i, item.alignment));
        if (left)
            item.alignment = -item.alignment;
    }
    if (i < text.size() && text[i] == ':')
    {
        // The format runs to the first '}', so it cannot contain a brace; blanks in it are kept.
        for (++i; i < text.size() && text[i] != '}'; ++i)
        {
            if (text[i] == '{')
                ostrac::Raise<ostrac::FormatException>(kBadFormat);
            item.format.push_back(text[i]);
        }
    }
    if (i >= text.size() || text[i] != '}')
        ostrac::Raise<ostrac::FormatException>(kBadFormat);
    return i + 1;
}

// Appends the text padded to the alignment's width; false, with nothing
// appended, when the result would be longer than a string can be.
bool AppendAligned(Utf8String& out, const Utf8String& text, int32_t alignment)
{
    const size_t width = static_cast<size_t>(alignment < 0 ? -alignment : alignment);
    const size_t padding = width > text.size() ? width - text.size() : 0;
    // Tested before anything is appended, which keeps out unchanged on failure.
    if (!ostrac::String::FitsText(out.size() + padding + text.size()))
        return false;
    if (alignment > 0)
        out.append(padding, ' ');
    out += text;
    if (alignment < 0)
        out.append(padding, ' ');
    return true;
}
}  // namespace

ostrac::Ref<ostrac::String> MoxelString::Format(const ostrac::Ref<ostrac::String>& format, const Arguments& args)
{
    if (format == nullptr)
        ostrac::RaiseArgumentNull("format");
    if (!args)
        ostrac::RaiseArgumentNull("args");
    const Utf8String text = ostrac::StringToUtf8(format.Get());
    Utf8String out;
    for (size_t i = 0; i < text.size();)
    {
        const char c = text[i];
        const bool doubled = i + 1 < text.size() && text[i + 1] == c;
        // Pairs are tested before single braces, so "{{0}}" prints "{0}" without reading an
        // argument. A lone '}' is an error.
        if ((c == '{' || c == '}') && doubled)
        {
            out.push_back(c);
            i += 2;
        }
        else if (c == '}')
            ostrac::Raise<ostrac::FormatException>(kBadFormat);
        else if (c == '{')
        {
            Item item;
            i = ReadItem(text, i + 1, item);
            // ReadNumber accepts no sign, so the index cannot be negative and the upper bound is
            // enough.
            if (item.index >= args.Length())
                ostrac::Raise<ostrac::FormatException>(kBadIndex);
            if (!AppendAligned(out, ArgumentText(args[item.index].Get(), item.format), item.alignment))
                return nullptr;
        }
        else
        {
            // Copying byte by byte keeps multi-byte characters whole, since none of their UTF-8
            // bytes can equal a brace.
            out.push_back(c);
            ++i;
        }
    }
    return ostrac::String::Create(out.c_str(), out.size());
}

// "{}: {:F2}" becomes "{0}: {1:F2}". The format must end in a zero byte; OrderedFormat has already
// checked its braces during the build.
ostrac::Ref<ostrac::String> MoxelString::NumberItems(const char* format)
{
    Utf8String numbered;
    int32_t index = 0;
    for (const char* c = format; *c != '\0'; ++c)
    {
        numbered.push_back(*c);
        // An escaped pair is copied whole, otherwise its second brace would be taken for an item
        // and given an index.
        if (*c == '{' && c[1] == '{')
            numbered.push_back(*++c);
        else if (*c == '{')
            numbered += std::to_string(index++).c_str();
    }
    return ostrac::String::Create(numbered.c_str(), numbered.size());
}

// Uses the same digits and parser as a float item in Format, so both print a value alike; an
// invalid specifier raises FormatException.
ostrac::Ref<ostrac::String> MoxelString::FormatSingle(float value, const ostrac::Ref<ostrac::String>& format)
{
    const Utf8String text = FloatingPointToText(value, kSingleDigits, ParsedFormat(ostrac::StringToUtf8(format.Get())));
    return ostrac::String::Create(text.c_str(), text.size());
}
}  // namespace MoxelEngine

MOXEL_ENGINE_CLASS(MoxelEngine::MoxelString, ostrac::Object)
{
    klass.Abstract();
    // The cast picks the array overload out of the Format overloads; the templates serve native
    // callers only.
    klass.Method("Format", static_cast<ostrac::Ref<ostrac::String> (*)(const ostrac::Ref<ostrac::String>&,
                                                                       const MoxelEngine::MoxelString::Arguments&)>(
                               &MoxelEngine::MoxelString::Format));
}
