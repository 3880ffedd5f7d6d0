// A game object with a transform and a network view that observes it, in the
// lists of the manager the test names; destroyed with the helper.
#pragma once

#include <gtest/gtest.h>

#include "Runtime/Networking/NetworkManager.h"
#include "Runtime/Networking/NetworkView.h"
#include "Runtime/ObjectOperations/GameObjectUtility.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"

class ViewObject
{
public:
    ViewObject(NetworkManager& manager, const NetworkViewID& id, int32_t mode = NetworkView::kSyncReliableDelta)
        : m_GameObject(&CreateGameObjectWithHideFlags("Networked", false, 0, "Transform", "NetworkView", nullptr))
    {
        m_GameObjectID = m_GameObject->GetInstanceID();
        m_View = m_GameObject->QueryComponent<NetworkView>();
        EXPECT_NE(nullptr, m_View);
        m_View->SetManager(&manager);
        m_View->SetStateSynchronization(mode);
        m_View->Reset();
        m_View->SetViewID(id);
        m_GameObject->Activate();
    }
    // A test may have had the object destroyed already.
    ~ViewObject()
    {
        if (Object* alive = Object::IDToPointer(m_GameObjectID))
            DestroyObjectWithChecks(alive, false);
    }
    ViewObject(const ViewObject&) = delete;
    ViewObject& operator=(const ViewObject&) = delete;

    NetworkView& View() const { return *m_View; }
    Transform& GetTransform() const { return *m_GameObject->QueryTransform(); }
    Moxel::GameObject& GetGameObject() const { return *m_GameObject; }

private:
    Moxel::GameObject* m_GameObject;
    NetworkView* m_View = nullptr;
    int32_t m_GameObjectID = 0;
};
