// UIBehaviour: the base of every component of the UI library. Its engine
// messages are virtual and empty, so a component overrides only those it
// needs; IsActive is the test the event system uses for modules and
// raycasters.
#pragma once

#include "Managed/Engine/MonoBehaviour.h"

namespace MoxelEngine::EventSystems
{
class UIBehaviour : public MonoBehaviour
{
public:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // Enabled, active and enabled, and on an object active in the hierarchy.
    virtual bool IsActive() const;
    virtual void OnRectTransformDimensionsChange() {}
    virtual void OnBeforeTransformParentChanged() {}
    virtual void OnTransformParentChanged() {}
    virtual void OnDidApplyAnimationProperties() {}
    virtual void OnCanvasGroupChanged() {}
    virtual void OnCanvasHierarchyChanged() {}

    // The native component is gone.
    bool IsDestroyed() const { return MoxelEngine::Object::EqualsNull(this); }
};
}  // namespace MoxelEngine::EventSystems
