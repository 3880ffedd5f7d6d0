// GLCallRecorder: while alive, every GL entry point a dispatch object loads
// is a shim that records the call as text ("glBindBuffer(34962, 5)") and then
// calls the real function, so tests pin GL call sequences while the calls
// still reach Mesa. Create the recorder before the device or dispatch whose
// calls it should see; recording starts paused.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "Runtime/GfxDevice/opengles/GLEntryPoints.h"

namespace glrecorder
{
inline GLEntryPoints g_Real;
inline std::vector<std::string> g_Calls;
inline bool g_Recording = false;

// Text arguments stand for themselves, so expected calls can say "ptr" or "null".
inline std::string FormatArgument(const char* text) { return text; }
inline std::string FormatArgument(float value)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%g", static_cast<double>(value));
    return text;
}
template <typename T>
std::string FormatArgument(T value)
{
    if constexpr (std::is_pointer_v<T>)
        return value == nullptr ? "null" : "ptr";
    else if constexpr (std::is_floating_point_v<T>)
        return FormatArgument(static_cast<float>(value));
    else
        return std::to_string(static_cast<long long>(value));
}

template <typename... Args>
std::string FormatCall(const char* name, Args... args)
{
    std::string text = std::string(name) + "(";
    bool first = true;
    ((text += (first ? "" : ", ") + FormatArgument(args), first = false), ...);
    return text + ")";
}

template <auto Slot>
inline const char* g_SlotName = "";

template <auto Slot, typename Function>
struct Shim;
template <auto Slot, typename Result, typename... Args>
struct Shim<Slot, Result(GL_APIENTRY*)(Args...)>
{
    static Result GL_APIENTRY Call(Args... args)
    {
        if (g_Recording)
            g_Calls.push_back(FormatCall(g_SlotName<Slot>, args...));
        return (g_Real.*Slot)(args...);
    }
};

template <auto Slot>
using ShimFor = Shim<Slot, std::remove_reference_t<decltype(std::declval<GLEntryPoints&>().*Slot)>>;

struct ShimEntry
{
    const char* name;
    void* shim;
    void** realSlot;
};

template <auto Slot>
ShimEntry MakeShimEntry(const char* name, void** realSlot)
{
    g_SlotName<Slot> = name;
    return {name, reinterpret_cast<void*>(&ShimFor<Slot>::Call), realSlot};
}

inline const std::vector<ShimEntry>& ShimTable()
{
#define GLRECORDER_ENTRY(name) \
    MakeShimEntry<&GLEntryPoints::name>(#name, reinterpret_cast<void**>(&g_Real.name)),
    static const std::vector<ShimEntry> table = {
        GLES_ENTRY_POINTS_20(GLRECORDER_ENTRY) GLES_ENTRY_POINTS_30(GLRECORDER_ENTRY)
            GLES_ENTRY_POINTS_31(GLRECORDER_ENTRY) GLES_ENTRY_POINTS_31EXT(GLRECORDER_ENTRY)
                GLES_ENTRY_POINTS_EXTENSIONS(GLRECORDER_ENTRY)};
#undef GLRECORDER_ENTRY
    return table;
}

// Names the recorder knows get their shim; others the real function.
inline void* ResolveWithShims(const char* name)
{
    SetGLFunctionResolverForTests(nullptr);
    void* real = LoadGLFunction(name);
    SetGLFunctionResolverForTests(&ResolveWithShims);
    for (const ShimEntry& entry : ShimTable())
    {
        if (std::strcmp(entry.name, name) == 0)
        {
            if (real == nullptr)
                return nullptr;
            *entry.realSlot = real;
            return entry.shim;
        }
    }
    return real;
}
}  // namespace glrecorder

class GLCallRecorder
{
public:
    GLCallRecorder()
    {
        glrecorder::g_Calls.clear();
        glrecorder::g_Recording = false;
        SetGLFunctionResolverForTests(&glrecorder::ResolveWithShims);
    }
    ~GLCallRecorder()
    {
        glrecorder::g_Recording = false;
        SetGLFunctionResolverForTests(nullptr);
    }
    GLCallRecorder(const GLCallRecorder&) = delete;
    GLCallRecorder& operator=(const GLCallRecorder&) = delete;

    // Forgets what was recorded and records from now on.
    void Start()
    {
        glrecorder::g_Calls.clear();
        glrecorder::g_Recording = true;
    }
    void Stop() { glrecorder::g_Recording = false; }

    const std::vector<std::string>& Calls() const { return glrecorder::g_Calls; }
    // The recorded calls of the named functions only, in order.
    std::vector<std::string> CallsOf(std::initializer_list<const char*> names) const
    {
        std::vector<std::string> calls;
        for (const std::string& call : glrecorder::g_Calls)
        {
            for (const char* name : names)
            {
                const size_t length = std::strlen(name);
                if (call.compare(0, length, name) == 0 && call[length] == '(')
                    calls.push_back(call);
            }
        }
        return calls;
    }
    int CountOf(const char* name) const { return static_cast<int>(CallsOf({name}).size()); }
};

// The text the recorder makes of a call, for expected values.
template <typename... Args>
std::string GLCall(const char* name, Args... args)
{
    return glrecorder::FormatCall(name, args...);
}
