// Moxel::Component: everything that can be attached to a game object. It
// holds the link to its game object, forwards its name and messages there and
// declares the hooks through which the game object informs it.
#pragma once

#include <cstdint>

#include "Runtime/Objects/DirectReference.h"
#include "Runtime/Objects/EditorExtension.h"
#include "Runtime/Objects/MessageDescriptor.h"

namespace Moxel
{
class GameObject;

class Component : public EditorExtension
{
    DECLARE_OBJECT_CLASS(Component, EditorExtension, 2, false)
public:
    Component(MemLabelIdentifier label, ObjectCreationMode mode) : EditorExtension(label, mode) {}

    const char* GetName() const override;
    void SetName(const char* name) override;
    void CheckConsistency() override;

    // The per-game-object notifications this component wants (its own bits).
    virtual uint32_t GetSupportedMessages() { return 0; }
    // The game object's combined mask, when it changed.
    virtual void SupportedMessagesDidChange(uint32_t /*mask*/) {}
    virtual void WillDestroyComponent() {}
    // Operation 0: its game object was deactivated; 1: it alone is destroyed;
    // 2: its game object's hierarchy is destroyed.
    virtual void Deactivate(int /*operation*/) {}

    GameObject* GetGameObjectPtr() const { return m_GameObject; }
    GameObject& GetGameObject() const { return *m_GameObject; }
    void SetGameObjectInternal(GameObject* gameObject) { m_GameObject = gameObject; }
    // Active in the hierarchy: attached to a game object that is.
    bool IsActive() const;

    // To its game object's components; nothing when detached.
    void SendMessageAny(const MessageDescriptor& message, MessageData& data);

    // Appends its game object's instance ID (0 when detached).
    void CollectRelatedObjects(InstanceIDList& output) const;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

private:
    DirectReference<GameObject> m_GameObject;
};
}  // namespace Moxel
