// GUILayer: the component that lets its game object's camera draw the screen
// elements, and finds the element under a screen point.
#pragma once

#include "Runtime/Numerics/Vector2.h"
#include "Runtime/Objects/Behaviour.h"

class GUIElement;

class GUILayer : public Behaviour
{
    DECLARE_OBJECT_CLASS(GUILayer, Behaviour, 92, false)
public:
    GUILayer(MemLabelIdentifier label, ObjectCreationMode mode) : Behaviour(label, mode) {}

    void AddToManager() override {}
    void RemoveFromManager() override {}

    // The topmost (largest transform z) listed element on a layer the
    // camera draws, under the point in the camera's screen pixels; null
    // without a camera on the game object or without such an element.
    GUIElement* HitTest(const Vector2f& screenPosition) const;
};
