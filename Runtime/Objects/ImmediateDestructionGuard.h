// Holds immediate destruction off while engine callbacks run that must not
// tear objects down under their caller (physics contact and trigger
// messages, animation events): DestroyImmediate then refuses and scripts
// use Destroy. Nested guards restore the state they found.
#pragma once

#include "Runtime/Objects/Object.h"

class ImmediateDestructionGuard
{
public:
    ImmediateDestructionGuard() : m_Previous(GetDisableImmediateDestruction()) { SetDisableImmediateDestruction(true); }
    ~ImmediateDestructionGuard() { SetDisableImmediateDestruction(m_Previous); }
    ImmediateDestructionGuard(const ImmediateDestructionGuard&) = delete;
    ImmediateDestructionGuard& operator=(const ImmediateDestructionGuard&) = delete;

private:
    bool m_Previous;
};
