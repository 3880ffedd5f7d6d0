// Helpers of the value-type tests: boxing a value, reading a script string,
// and running script code that may raise, returning the exception's class
// name and message.
#pragma once

#include <string>

#include "Platform/ScriptRuntime/Box.h"
#include "Platform/ScriptRuntime/Class.h"
#include "Platform/ScriptRuntime/ClassOf.h"
#include "Platform/ScriptRuntime/Exception.h"
#include "Platform/ScriptRuntime/String.h"

namespace valuetests
{
template <class T>
ostrac::Ref<ostrac::Object> Box(const T& value)
{
    return ostrac::BoxValue(ostrac::ClassOf<T>(), &value);
}

inline std::string Text(const ostrac::Ref<ostrac::String>& text) { return ostrac::StringToUtf8(text.Get()).c_str(); }

// "Class: message" of what the call raised; empty when it raised nothing.
template <class F>
std::string Raised(F&& call)
{
    ostrac::Ref<ostrac::Exception> thrown;
    ostrac::CallScript(
        [&] {
            call();
            return 0;
        },
        &thrown);
    if (!thrown)
        return std::string();
    return std::string(thrown->GetClass()->GetName()) + ": " + ostrac::StringToUtf8(thrown->GetMessage()).c_str();
}
}  // namespace valuetests
