// The stored type name of a reference to a physic material, before the
// material class itself exists.
#pragma once

#include "Runtime/Serialize/PPtr.h"

class PhysicMaterial;
template <>
inline const char* PPtr<PhysicMaterial>::GetTypeString()
{
    return "PPtr<PhysicMaterial>";
}
