/*
 * Keeps script objects in last-in, first-out order, with the top at the back of m_Items. Pop reads
 * through Peek, so both share one empty check, and on an empty stack Pop raises before it removes
 * anything.
 */
#include "Managed/Engine/GenericStack.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Platform/ScriptRuntime/Exception.h"
#include "Platform/ScriptRuntime/ObjectAllocation.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngineInternal
{
namespace
{
constexpr char kEmptyStack[] = "Stack empty.";
}

ostrac::Ref<GenericStack> GenericStack::Create() { return ostrac::New<GenericStack>(); }

ostrac::Ref<ostrac::Object> GenericStack::Pop()
{
    ostrac::Ref<ostrac::Object> top = Peek();
    // The local reference taken above keeps the object alive once its slot is gone.
    m_Items.pop_back();
    return top;
}

ostrac::Ref<ostrac::Object> GenericStack::Peek() const
{
    if (m_Items.empty())
        ostrac::Raise<ostrac::InvalidOperationException>(kEmptyStack);
    return m_Items.back();
}
}  // namespace MoxelEngineInternal

OSTRAC_CLASS_IN(::MoxelEngine::kEngineInternalScope, MoxelEngineInternal::GenericStack, ostrac::Object)
{
    OSTRAC_METHOD(Push);
    OSTRAC_METHOD(Pop);
    OSTRAC_METHOD(Peek);
    OSTRAC_METHOD(get_Count);
}
