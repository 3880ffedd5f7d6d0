// MoodHearts: the row of hearts over a customer's head. Every frame the row
// follows the customer through the main camera, its screen images side by
// side; the scene gives them one full heart per point of the customer's
// mood and empty ones for the rest.
#pragma once

#include <cstdint>

#include "Managed/Engine/GUITexture.h"
#include "Managed/Game/GameScript.h"

namespace bookstore
{
class MoodHearts : public MonoBehaviour
{
public:
    void LateUpdate();
    // "Customer 3/5".
    Ref<String> Describe() const;
    // The row an element of it belongs to, or null.
    static Ref<MoodHearts> OfElement(GUIElement* element);

    Ref<Transform> customer;
    // Points, of one per heart of the row.
    int32_t mood = 0;
    // Metres above the customer's feet.
    float headHeight = 2.1f;
    // Pixels of one heart and between two hearts' centres.
    float heartSize = 16.0f;
    float heartSpacing = 18.0f;
};
}  // namespace bookstore
