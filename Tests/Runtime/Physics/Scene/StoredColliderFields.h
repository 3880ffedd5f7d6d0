// The fields every collider stores before its own, for stored forms the
// tests write, and reading such a form into a placed collider.
#pragma once

#include <gtest/gtest.h>

#include "Runtime/Objects/GameObject.h"
#include "Runtime/Serialize/PPtr.h"
#include "Tests/Runtime/Player/ManagerTestSupport.h"

// The fields every collider stores before its own.
struct StoredColliderFields
{
    template <class TransferFunction> void TransferColliderFields(TransferFunction& transfer)
    {
        transfer.Transfer(gameObject, "m_GameObject");
        transfer.Transfer(material, "m_Material");
        transfer.Transfer(isTrigger, "m_IsTrigger");
        transfer.Transfer(enabled, "m_Enabled");
        transfer.Align();
    }
    PPtr<Object> gameObject;
    PPtr<Object> material;
    bool isTrigger = false;
    bool enabled = true;
};

// Reads stored fields into a placed collider, which keeps its game object.
template <class Stored, class T> void ReadStored(Stored stored, T& collider)
{
    Moxel::GameObject* gameObject = collider.GetGameObjectPtr();
    ASSERT_TRUE(ReadSingleObjectFile(WriteSingleObjectFile(stored, T::kClassID), collider).read);
    collider.SetGameObjectInternal(gameObject);
    collider.AwakeFromLoad(0);
}
