// ScriptingArguments: the argument block of a script invocation. By-value
// arguments live inside the block, so the runtime is handed plain pointers
// and no argument needs the heap; a copy points at its own values. Only the
// slots the call uses are ever written, read or released.
#pragma once

#include <cstdint>
#include <string>

#include "Platform/ScriptRuntime/String.h"
#include "Runtime/Mono/ScriptingTypes.h"

class ScriptingArguments
{
public:
    static constexpr int kMaxArguments = 10;

    // The kind of each argument; 7 is not used.
    enum ArgumentKind : int32_t
    {
        kBoolean = 0,
        kInt = 1,
        kFloat = 2,
        kString = 3,
        kObject = 4,
        kValuePointer = 5,
        kStruct = 6,
        kInt64 = 8,
    };

    ScriptingArguments() = default;
    ScriptingArguments(const ScriptingArguments& other);
    ScriptingArguments& operator=(const ScriptingArguments& other);
    ~ScriptingArguments() { ReleaseStrings(); }

    // Each refuses an eleventh argument: logged, the block unchanged.
    void AddBoolean(bool value);
    void AddInt(int32_t value);
    void AddFloat(float value);
    // A new script string; a null text passes null.
    void AddString(const char* text);
    void AddString(const std::string& text);
    void AddObject(ScriptingObjectPtr object);
    // A value the caller keeps alive for the call (the data inside a box, a
    // ref or out parameter's slot).
    void AddValuePointer(void* address);
    // A value-type argument the caller keeps alive for the call.
    void AddStruct(void* address);
    void AddInt64(int64_t value);

    void* const* GetArguments() const { return m_Pointers; }
    int GetCount() const { return m_Count; }
    // -1 for an index out of range.
    int32_t GetKind(int index) const;
    // Drops the arguments past the count; a larger count changes nothing.
    void LimitCount(int count);

private:
    union Value
    {
        int32_t int32;
        float single;
        int64_t int64;
    };

    bool HasRoom() const;
    void AddValue(ArgumentKind kind, Value value);
    void AddPointer(ArgumentKind kind, void* pointer);
    void PointValuesAtThisBlock();
    // Takes a reference to the string as slot index's, dropping what the
    // slot held before.
    void HoldString(int index, ostrac::Ref<ostrac::String> text);
    void ReleaseStrings() noexcept;

    // Slots below m_Count are set.
    Value m_Values[kMaxArguments];
    void* m_Pointers[kMaxArguments];
    int32_t m_Kinds[kMaxArguments];
    // Holds the strings the block made until the call is over: each of the
    // first m_StringSlots entries is null or owns one reference.
    ostrac::String* m_Strings[kMaxArguments];
    int m_StringSlots = 0;
    int m_Count = 0;
};
