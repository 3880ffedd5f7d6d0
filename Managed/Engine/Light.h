// MoxelEngine.Light: a light, reduced to its colour.
#pragma once

#include "Managed/Engine/Behaviour.h"
#include "Managed/Engine/Color.h"

namespace MoxelEngine
{
class Light : public Behaviour
{
public:
    Color color() const;
    // The light recomputes its final colour from it.
    void set_color(Color value);
};
}  // namespace MoxelEngine
