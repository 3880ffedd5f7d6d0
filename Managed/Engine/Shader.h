// MoxelEngine.Shader: shaders found by name, and the engine-wide IDs of
// shader property names that the ID-based material members take.
#pragma once

#include <cstdint>

#include "Managed/Engine/Object.h"

namespace MoxelEngine
{
class Shader : public Object
{
public:
    // Null when no shader has the name.
    static ostrac::Ref<Shader> Find(const ostrac::Ref<ostrac::String>& name);
    // The same name always gives the same ID.
    static int32_t PropertyToID(const ostrac::Ref<ostrac::String>& name);
};
}  // namespace MoxelEngine
