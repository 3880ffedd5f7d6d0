// PointsPopup: the points a customer earns, shown over its head. When the
// customer steps into the queue before the counter, its label shows the
// points and floats up for a moment, turned to the camera, then clears.
#pragma once

#include "Managed/Engine/TextMesh.h"
#include "Managed/Game/GameScript.h"

namespace bookstore
{
class PointsPopup : public MonoBehaviour
{
public:
    void Start();
    void Update();
    void OnTriggerEnter(Collider* other);

    // The text mesh over the customer's head, and what it shows.
    Ref<TextMesh> label;
    Ref<String> points;
    // How far the text rises, in metres, over how many seconds.
    float rise = 0.35f;
    float duration = 1.0f;

private:
    void Hide();

    Vector3 m_RestPosition{};
    // Seconds since the points showed; below zero while hidden.
    float m_Shown = -1.0f;
};
}  // namespace bookstore
