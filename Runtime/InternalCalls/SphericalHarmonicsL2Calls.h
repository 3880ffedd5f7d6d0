// The internal calls of SphericalHarmonicsL2.
#pragma once

#include "Platform/ScriptRuntime/InternalCall.h"
#include "Runtime/InternalCalls/ScriptValueTypes.h"

namespace MoxelEngine::Calls::SphericalHarmonicsL2
{
using ostrac::DeclaredCall;

// Gives typed C++ handles for clearing a set of spherical harmonics and for adding ambient or
// directional light to it. The harmonics are the last argument of each call and go by pointer,
// matching the by-reference parameter in the name, so the calls change the caller's value and
// return nothing.
inline const DeclaredCall<void(MoxelEngine::Rendering::SphericalHarmonicsL2*)> INTERNAL_CALL_ClearInternal{
    ""
    "MoxelEngine.Rendering.SphericalHarmonicsL2::INTERNAL_CALL_ClearInternal(MoxelEngine.Rendering."
    "SphericalHarmonicsL2&)"};
inline const DeclaredCall<void(MoxelEngine::Color*, MoxelEngine::Rendering::SphericalHarmonicsL2*)>
    INTERNAL_CALL_AddAmbientLightInternal{
        ""
        "MoxelEngine.Rendering.SphericalHarmonicsL2::INTERNAL_CALL_AddAmbientLightInternal(MoxelEngine.Color&,"
        "MoxelEngine.Rendering.SphericalHarmonicsL2&)"};
// Direction comes before colour, in the order of the name's parameter list.
inline const DeclaredCall<void(MoxelEngine::Vector3*, MoxelEngine::Color*,
                               MoxelEngine::Rendering::SphericalHarmonicsL2*)>
    INTERNAL_CALL_AddDirectionalLightInternal{
        ""
        "MoxelEngine.Rendering.SphericalHarmonicsL2::INTERNAL_CALL_AddDirectionalLightInternal(MoxelEngine.Vector3&,"
        "MoxelEngine.Color&,MoxelEngine.Rendering.SphericalHarmonicsL2&)"};
}  // namespace MoxelEngine::Calls::SphericalHarmonicsL2
