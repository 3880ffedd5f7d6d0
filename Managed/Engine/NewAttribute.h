// The attributes' constructors with arguments: a new instance, filled in
// when it could be made.
#pragma once

#include <utility>

#include "Platform/ScriptRuntime/ObjectAllocation.h"

namespace MoxelEngine
{
template <class A, class Fill>
ostrac::Ref<A> NewAttribute(Fill&& fill)
{
    ostrac::Ref<A> attribute = ostrac::New<A>();
    if (attribute)
        std::forward<Fill>(fill)(*attribute);
    return attribute;
}
}  // namespace MoxelEngine
