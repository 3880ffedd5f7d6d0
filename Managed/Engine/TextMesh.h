// MoxelEngine.TextMesh: a component showing a text in the scene.
#pragma once

#include "Managed/Engine/Component.h"

namespace MoxelEngine
{
class TextMesh : public Component
{
public:
    void set_text(const ostrac::Ref<ostrac::String>& value);
};
}  // namespace MoxelEngine
