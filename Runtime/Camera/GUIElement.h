// GUIElement: the base of screen-space elements placed by their transform in
// the viewport of the camera that draws them, listed while enabled on active
// game objects for the GUI layers' hit tests.
#pragma once

#include <span>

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

    // Where the element lies on the screen when drawn into the camera
    // rectangle (pixels).
    virtual Rectf GetScreenRect(const Rectf& cameraRect) const = 0;
    // Inside the screen rectangle: left and bottom edges included.
    bool HitTest(const Vector2f& screenPoint, const Rectf& cameraRect) const;

    // The listed elements, in the order they were listed.
    static std::span<GUIElement* const> GetListedElements();
};
