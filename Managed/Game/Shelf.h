// Shelf: a bookstore shelf placed in a scene. Its stock settings are given
// in the scene's text and reach the script through its serialized fields.
#pragma once

#include <cstdint>

#include "Managed/Game/GameScript.h"

namespace bookstore
{
class Shelf : public MonoBehaviour
{
public:
    int32_t capacity = 12;
    float pricePerBook = 4.5f;
    Ref<String> genre;
    Ref<List<Ref<String>>> titles;
    // The sign customers read the shelf's genre on.
    Ref<Transform> sign;
};
}  // namespace bookstore
