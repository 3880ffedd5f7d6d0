// MoxelEngine.TrackedReference's equality with null and with other references.
#include "Managed/Engine/TrackedReference.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Platform/ScriptRuntime/Cast.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine
{
// Compares references by the native address they hold, so two script objects with the same m_Ptr
// are equal. Equals goes through op_Equality, and GetHashCode uses the same address, so equal
// references hash alike.
bool TrackedReference::op_Equality(const TrackedReference* x, const TrackedReference* y)
{
    if (x == nullptr && y == nullptr)
        return true;
    if (x == nullptr)
        return y->m_Ptr == nullptr;
    if (y == nullptr)
        return x->m_Ptr == nullptr;
    return x->m_Ptr == y->m_Ptr;
}

bool TrackedReference::Equals(ostrac::Object* other) const
{
    return op_Equality(ostrac::As<TrackedReference>(other).Get(), this);
}

int32_t TrackedReference::GetHashCode() const
{
    // A 64-bit address keeps only its low 32 bits: 0x100000010 and 0x10 both give 16.
    return static_cast<int32_t>(reinterpret_cast<intptr_t>(m_Ptr));
}
}  // namespace MoxelEngine

MOXEL_ENGINE_CLASS(MoxelEngine::TrackedReference, ostrac::Object)
{
    // An address means nothing in another run, so it is not saved.
    klass.Field("m_Ptr", &MoxelEngine::TrackedReference::m_Ptr).NotSerialized();
    OSTRAC_METHOD(op_Equality);
    OSTRAC_METHOD(op_Inequality);
    OSTRAC_METHOD(Equals);
    OSTRAC_METHOD(GetHashCode);
}
