// Records the GL calls a dispatch object makes: while a recorder lives, every
// filled entry point of the dispatch object is wrapped in a thunk that notes
// the call as text ("glFrontFace(2304)") and forwards it to the driver, so
// the calls still reach Mesa. One recorder at a time.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <type_traits>
#include <vector>

#include "Runtime/GfxDevice/opengles/GLDispatchGLES.h"

namespace GLCallText
{
template <typename T>
std::string Argument(T value)
{
    if constexpr (std::is_floating_point_v<T>)
    {
        char text[32];
        std::snprintf(text, sizeof(text), "%g", static_cast<double>(value));
        return text;
    }
    else if constexpr (std::is_pointer_v<T>)
        return std::to_string(reinterpret_cast<uintptr_t>(value));
    else if constexpr (std::is_signed_v<T>)
        return std::to_string(static_cast<long long>(value));
    else
        return std::to_string(static_cast<unsigned long long>(value));
}
}  // namespace GLCallText

// The text a recorder notes for a call with these arguments.
template <typename... Arguments>
std::string GLCall(const char* name, Arguments... arguments)
{
    std::string text = name;
    text += '(';
    bool first = true;
    ((text += (first ? "" : ", ") + GLCallText::Argument(arguments), first = false), ...);
    text += ')';
    return text;
}

class GLCallRecorder
{
public:
    explicit GLCallRecorder(GLDispatchGLES& dispatch);
    ~GLCallRecorder();
    GLCallRecorder(const GLCallRecorder&) = delete;
    GLCallRecorder& operator=(const GLCallRecorder&) = delete;

    void Clear() { m_Calls.clear(); }
    const std::vector<std::string>& Calls() const { return m_Calls; }
    // The recorded calls of one entry point, in order.
    std::vector<std::string> CallsTo(const char* name) const;
    // The recorded calls of any of the entry points, in order.
    std::vector<std::string> CallsTo(std::initializer_list<const char*> names) const;
    int CountOf(const char* name) const { return static_cast<int>(CallsTo(name).size()); }
    bool Contains(const std::string& call) const;
    // All calls, one a line, for failure messages.
    std::string Text() const;

    void Note(std::string call) { m_Calls.push_back(std::move(call)); }

private:
    GLDispatchGLES& m_Dispatch;
    std::vector<std::string> m_Calls;
};
