// Script call stacks. The runtime knows the script methods it entered
// itself (every Invoke from the engine, and frames script code opens with
// ScopedStackFrame); a thread's stack is the list of those still running.
// StackTrace (System.Diagnostics.StackTrace) keeps a copy of one, and a
// thrown exception gets the runtime's text of the stack it was thrown from.
#pragma once

#include <cstdint>
#include <span>

#include "Platform/ScriptRuntime/Ref.h"
#include "Platform/ScriptRuntime/RuntimeContainers.h"

namespace ostrac
{
class Method;
class String;

struct StackFrame
{
    const Method* method = nullptr;
    // Null when the method's source is not known.
    const char* file = nullptr;
    int32_t line = 0;
};

// Deeper frames still run but are not recorded.
inline constexpr int32_t kMaxRecordedStackFrames = 256;

// Marks a method as running on the calling thread for the scope's lifetime.
class ScopedStackFrame
{
public:
    explicit ScopedStackFrame(const Method* method, const char* file = nullptr, int32_t line = 0) noexcept;
    ~ScopedStackFrame();
    ScopedStackFrame(const ScopedStackFrame&) = delete;
    ScopedStackFrame& operator=(const ScopedStackFrame&) = delete;
};

class StackTrace : public Object
{
public:
    // The calling thread's frames, innermost first, leaving out the `skip`
    // innermost ones.
    static Ref<StackTrace> Capture(int32_t skip);
    std::span<const StackFrame> GetFrames() const { return {m_Frames.data(), m_Frames.size()}; }

    MetadataVector<StackFrame> m_Frames;
};

// The short names of the method's parameter types, ", " between them
// ("Int32, Vector3&").
Utf8String GetParameterTypeNames(const Method& method);

// The runtime's own text of a stack, one "  at Namespace.Class:Method (Type, Type)"
// line per frame (with "  in file:line" when known), "\n" between them;
// null for no frames.
Ref<String> FormatRuntimeStackTrace(const StackTrace& trace);

} // namespace ostrac
