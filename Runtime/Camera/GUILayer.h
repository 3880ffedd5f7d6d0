// GUILayer: the component that lets its game object's camera draw the screen
// elements after its scene, and finds the element under a screen point.
#pragma once

#include "Runtime/Numerics/Vector2.h"
#include "Runtime/Objects/Behaviour.h"

class Camera;
class GUIElement;

class GUILayer : public Behaviour
{
    DECLARE_OBJECT_CLASS(GUILayer, Behaviour, 92, false)
public:
    GUILayer(MemLabelIdentifier label, ObjectCreationMode mode) : Behaviour(label, mode) {}

    void AddToManager() override {}
    void RemoveFromManager() override {}

    // Applies the registry's queue, then draws the registered elements on
    // layers the camera draws, by ascending local z, into its pixel
    // rectangle. Without registered elements the device is not touched.
    void RenderGUILayer();
    // The registered element with the largest local z under the screen
    // point (pixels) on a layer the camera draws other than layer 2; null
    // outside the camera's viewport and on a layer without a camera. Sees
    // the registry as the last render left it.
    GUIElement* HitTest(const Vector2f& screenPosition) const;

    // The registry lives from the class's initialization to its clean-up.
    static void InitializeClass();
    static void CleanupClass();
};

// The camera's render step: its game object's enabled GUI layer renders.
void RenderCameraGUILayer(Camera& camera);
