// The per-thread stack of running script methods and its texts.
#include "Platform/ScriptRuntime/StackTrace.h"

#include <array>
#include <string>

#include "Platform/ScriptRuntime/Class.h"
#include "Platform/ScriptRuntime/Method.h"
#include "Platform/ScriptRuntime/ObjectAllocation.h"
#include "Platform/ScriptRuntime/String.h"
#include "Platform/ScriptRuntime/Type.h"

namespace ostrac
{
namespace
{
// A fixed array, so that marking a frame never allocates.
struct ThreadFrames
{
    std::array<StackFrame, kMaxRecordedStackFrames> frames;
    int32_t depth = 0;
};
thread_local ThreadFrames t_Frames;
} // namespace

ScopedStackFrame::ScopedStackFrame(const Method* method, const char* file, int32_t line) noexcept
{
    if (t_Frames.depth < kMaxRecordedStackFrames)
        t_Frames.frames[static_cast<size_t>(t_Frames.depth)] = StackFrame{method, file, line};
    ++t_Frames.depth;
}

ScopedStackFrame::~ScopedStackFrame() { --t_Frames.depth; }

Ref<StackTrace> StackTrace::Capture(int32_t skip)
{
    Ref<StackTrace> trace = New<StackTrace>();
    if (!trace)
        return nullptr;
    const int32_t recorded = t_Frames.depth < kMaxRecordedStackFrames ? t_Frames.depth : kMaxRecordedStackFrames;
    for (int32_t i = recorded - 1 - (skip > 0 ? skip : 0); i >= 0; --i)
        trace->m_Frames.push_back(t_Frames.frames[static_cast<size_t>(i)]);
    return trace;
}

Utf8String GetParameterTypeNames(const Method& method)
{
    Utf8String names;
    for (int32_t i = 0; i < method.GetParameterCount(); ++i)
    {
        const Type* parameter = method.GetParameterType(i);
        if (i > 0)
            names += ", ";
        names += parameter->klass != nullptr ? parameter->klass->GetName() : "?";
        if (parameter->byRef)
            names += "&";
    }
    return names;
}

Ref<String> FormatRuntimeStackTrace(const StackTrace& trace)
{
    if (trace.GetFrames().empty())
        return nullptr;
    Utf8String text;
    for (const StackFrame& frame : trace.GetFrames())
    {
        if (frame.method == nullptr)
            continue;
        if (!text.empty())
            text += "\n";
        const Class* klass = frame.method->GetClass();
        text += "  at ";
        if (*klass->GetNamespace() != '\0')
            (text += klass->GetNamespace()) += ".";
        ((text += klass->GetName()) += ":") += frame.method->GetName();
        ((text += " (") += GetParameterTypeNames(*frame.method)) += ")";
        if (frame.file != nullptr)
            (((text += "  in ") += frame.file) += ":") += std::to_string(frame.line).c_str();
    }
    return String::Create(text.c_str(), text.size());
}

} // namespace ostrac
