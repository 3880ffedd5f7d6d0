// GUIElement: the base of screen-space elements placed by their transform in
// the viewport of the camera that draws them. Enabling one queues it for the
// element registry, which GUI layers apply when they render.
#pragma once

#include "Runtime/Numerics/Rect.h"
#include "Runtime/Numerics/Vector2.h"
#include "Runtime/Objects/Behaviour.h"

class GUIElement : public Behaviour
{
    DECLARE_OBJECT_CLASS(GUIElement, Behaviour, 133, true)
public:
    GUIElement(MemLabelIdentifier label, ObjectCreationMode mode) : Behaviour(label, mode) {}

    void AddToManager() override;
    void RemoveFromManager() override;

    // Draws the element into the camera's pixel rectangle (zero origin).
    virtual void RenderGUIElement(const Rectf& cameraRect) = 0;
    // Where the element lies in the camera's pixel space (y up).
    virtual Rectf GetScreenRect(const Rectf& cameraRect) const = 0;
    // Inside the screen rectangle: left and bottom edges included.
    bool HitTest(const Vector2f& screenPoint, const Rectf& cameraRect) const;
};

// The element of a registered instance ID; null when it is gone or no element.
GUIElement* ResolveGUIElement(int32_t instanceID);
// The z of the element's transform's local position (0 without a transform):
// larger is nearer the viewer.
float GUIElementDepth(const GUIElement& element);
