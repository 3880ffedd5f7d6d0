// Shelf: a bookstore shelf placed in a scene. Its stock settings are given
// in the scene's text and reach the script through its serialized fields.
#pragma once

#include <cstdint>

#include "Managed/Engine/EngineObjects.h"
#include "Platform/ScriptRuntime/List.h"
#include "Platform/ScriptRuntime/Ref.h"
#include "Platform/ScriptRuntime/String.h"

namespace bookstore
{
class Shelf : public MoxelEngine::MonoBehaviour
{
public:
    int32_t capacity = 12;
    float pricePerBook = 4.5f;
    ostrac::Ref<ostrac::String> genre;
    ostrac::Ref<ostrac::List<ostrac::Ref<ostrac::String>>> titles;
    // The sign customers read the shelf's genre on.
    ostrac::Ref<MoxelEngine::Transform> sign;
};
}  // namespace bookstore
