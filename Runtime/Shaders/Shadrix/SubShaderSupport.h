// The check that removes from a subshader the passes the device cannot run,
// by light mode: a pass alone, its whole rendering path, or the subshader;
// and the default pass put in front of subshaders left with shadow passes.
#pragma once

#include "Runtime/Memory/DynamicArray.h"

namespace Shadrix
{
class Pass;
class SubShader;

// True when the subshader stays. `shadowPassSeen` is shared by one run over
// a shader's subshaders (last to first) and starts false.
bool CheckSubShaderSupport(SubShader& subShader, bool& shadowPassSeen);
// LightMode ShadowCaster or ShadowCollector.
bool IsShadowPass(const Pass& pass);
// In front of the others, with a reference of its own.
void InsertDefaultPass(SubShader& subShader, Pass* pass);
// The target's pass pointers become a copy of the source's; the caller adds
// the references.
void CopyPassArray(SubShader& target, const DynamicArray<Pass*>& source);
}  // namespace Shadrix
