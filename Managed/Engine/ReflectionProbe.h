// The reflection probe component as scripts hold it, and
// Rendering.ReflectionProbeBlendInfo: one probe a renderer is lit by, with
// its weight in the blend.
#pragma once

#include "Managed/Engine/Behaviour.h"

namespace MoxelEngine
{
class ReflectionProbe : public Behaviour
{
};

namespace Rendering
{
struct ReflectionProbeBlendInfo
{
    ostrac::Ref<ReflectionProbe> probe;
    float weight = 0.0f;
};
}  // namespace Rendering
}  // namespace MoxelEngine
