// MoxelString.Format: the composite formatting behind every ToString of the
// engine's value types. Items are "{index[,alignment][:format]}" with "{{"
// and "}}" for braces; numbers print in the invariant culture, floats with
// their class library precision (7 significant digits for a float, 15 for
// a double) and "Fn" rounding half away from zero on those digits.
#pragma once

#include <type_traits>

#include "Platform/ScriptRuntime/Array.h"
#include "Platform/ScriptRuntime/Box.h"
#include "Platform/ScriptRuntime/String.h"

namespace MoxelEngine
{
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
        Arguments args = Arguments::Create(static_cast<int32_t>(sizeof...(T)));
        int32_t index = 0;
        ((args[index++] = Box(values)), ...);
        return Format(ostrac::String::Create(format).Get(), args);
    }

    // The float as its ToString(format) gives it ("F5", "G", empty).
    static ostrac::Ref<ostrac::String> FormatSingle(float value, const ostrac::Ref<ostrac::String>& format);

private:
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
