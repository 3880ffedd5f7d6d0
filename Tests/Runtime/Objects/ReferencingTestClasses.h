// Test classes that hold references: a component pointing anywhere, and an
// asset with one followed and one unfollowed reference.
#pragma once

#include "Runtime/Objects/Component.h"
#include "Runtime/Serialize/PPtr.h"

class LinkingComponent : public Moxel::Component
{
    DECLARE_OBJECT_CLASS(LinkingComponent, Moxel::Component, 291, false)
public:
    LinkingComponent(MemLabelIdentifier label, ObjectCreationMode mode) : Component(label, mode) {}
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    PPtr<Object> target;
    int32_t value = 0;
    int awakeCalls = 0;
    void AwakeFromLoad(int) override { ++awakeCalls; }
};

class LinkedAsset : public Object
{
    DECLARE_OBJECT_CLASS(LinkedAsset, Object, 292, false)
public:
    LinkedAsset(MemLabelIdentifier label, ObjectCreationMode mode) : Object(label, mode) {}
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    PPtr<Object> followed;
    PPtr<Object> unfollowed;
    int32_t value = 0;
};

void RegisterReferencingTestClasses();
