// MoxelString.Format: the composite formatting behind every ToString of the
// engine's value types. Items are "{index[,alignment][:format]}" with "{{"
// and "}}" for braces; numbers print in the invariant culture, floats with
// their class library precision (7 significant digits for a float, 15 for
// a double) and "Fn" rounding half away from zero on those digits.
#pragma once

#include <cstddef>
#include <type_traits>

#include "Platform/ScriptRuntime/Array.h"
#include "Platform/ScriptRuntime/Box.h"
#include "Platform/ScriptRuntime/String.h"

namespace MoxelEngine
{
namespace detail
{
// Called only when an ordered format is wrong, so the compiler names it.
void OrderedFormatItemsDifferFromItsArguments();

// The number of items in a format whose items take the arguments in order
// ("{}" or "{:format}", "{{" and "}}" for braces); -1 when it is malformed or
// an item gives an index.
constexpr int OrderedItemCount(const char* format)
{
    int count = 0;
    for (const char* c = format; *c != '\0'; ++c)
    {
        if ((*c == '{' || *c == '}') && c[1] == *c)
            ++c;
        else if (*c == '}')
            return -1;
        else if (*c == '{')
        {
            if (c[1] != '}' && c[1] != ':')
                return -1;
            while (*c != '}')
            {
                if (*++c == '\0' || *c == '{')
                    return -1;
            }
            ++count;
        }
    }
    return count;
}
}  // namespace detail

// A format whose items take the arguments in order, as std::format writes
// them: "{}", "{:F2}" (with a composite-formatting format), "{{" and "}}"
// for braces. A format whose items do not match its arguments stops the build.
template <class... Args>
class OrderedFormat
{
public:
    template <size_t N>
    consteval OrderedFormat(const char (&format)[N]) : m_Text(format)
    {
        if (detail::OrderedItemCount(format) != static_cast<int>(sizeof...(Args)))
            detail::OrderedFormatItemsDifferFromItsArguments();
    }

    const char* Text() const { return m_Text; }

private:
    const char* m_Text;
};

class MoxelString : public ostrac::Object
{
public:
    MoxelString() = delete;

    using Arguments = ostrac::Array<ostrac::Ref<ostrac::Object>>;

    // A null format or argument array raises System.ArgumentNullException; a
    // malformed item or an index beyond the arguments raises
    // System.FormatException. A null argument prints as nothing; an engine
    // value type prints through its ToString(), a class through its
    // registered ToString() or else as its full name.
    static ostrac::Ref<ostrac::String> Format(const ostrac::Ref<ostrac::String>& format, const Arguments& args);

    // The same with each value boxed into a new argument array, in order.
    template <class... T>
    static ostrac::Ref<ostrac::String> Format(const char* format, const T&... values)
    {
        return Format(ostrac::String::Create(format).Get(), BoxAll(values...));
    }

    // The same with an ordered format, its items numbered in order.
    template <class... T>
    static ostrac::Ref<ostrac::String> FormatInOrder(OrderedFormat<std::type_identity_t<T>...> format,
                                                     const T&... values)
    {
        return Format(NumberItems(format.Text()).Get(), BoxAll(values...));
    }

    // The float as its ToString(format) gives it ("F5", "G", empty).
    static ostrac::Ref<ostrac::String> FormatSingle(float value, const ostrac::Ref<ostrac::String>& format);

private:
    // The ordered format's items given their indices: "{}" becomes "{0}", ...
    static ostrac::Ref<ostrac::String> NumberItems(const char* format);

    template <class... T>
    static Arguments BoxAll(const T&... values)
    {
        Arguments args = Arguments::Create(static_cast<int32_t>(sizeof...(T)));
        int32_t index = 0;
        ((args[index++] = Box(values)), ...);
        return args;
    }

    template <class T>
    static ostrac::Ref<ostrac::Object> Box(const T& value)
    {
        if constexpr (ostrac::ScriptSlot<T>::kIsReference)
            return ostrac::ScriptSlot<T>::ToObject(value);
        else
            return ostrac::BoxValue(ostrac::ScriptSlot<T>::GetClass(), &value);
    }
};
}  // namespace MoxelEngine
