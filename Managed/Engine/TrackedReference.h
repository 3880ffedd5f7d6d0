// MoxelEngine.TrackedReference: a script object that stands for an engine
// object it does not own (an animation state), through the native address
// m_Ptr. The engine clears m_Ptr when the object goes, and such a reference
// then equals null.
#pragma once

#include <cstdint>

#include "Platform/ScriptRuntime/Ref.h"

namespace MoxelEngine
{
class TrackedReference : public ostrac::Object
{
public:
    // Both null: true; one null: whether the other's object is gone;
    // otherwise whether both stand for the same object.
    static bool op_Equality(const TrackedReference* x, const TrackedReference* y);
    static bool op_Inequality(const TrackedReference* x, const TrackedReference* y) { return !op_Equality(x, y); }
    // An object of another class compares as null.
    bool Equals(ostrac::Object* other) const;
    int32_t GetHashCode() const;

    void* m_Ptr = nullptr;
};
}  // namespace MoxelEngine
