// The stored type name of a reference to a physic material, for the headers
// that hold one without the material's own.
#pragma once

#include "Runtime/Serialize/PPtr.h"

class PhysicMaterial;
template <>
inline const char* PPtr<PhysicMaterial>::GetTypeString()
{
    return "PPtr<PhysicMaterial>";
}
