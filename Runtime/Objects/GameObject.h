// Moxel::GameObject: the entity of a scene. It has a name, layer, tag, its own
// active flag and an ordered list of components whose first entry, after the
// load repairs, is its transform. It activates and deactivates whole
// hierarchies, keeps the active game objects in two lists and delivers
// messages to its components.
#pragma once

#include <cstdint>

#include "Runtime/Objects/ClassMessageTable.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/ConstantString.h"
#include "Runtime/Objects/DirectReference.h"
#include "Runtime/Objects/EditorExtension.h"
#include "Runtime/Objects/LinkedList.h"
#include "Runtime/Objects/MessageDescriptor.h"

class AwakeQueue;
class MessageRegistry;
class Transform;

namespace Moxel
{
class GameObject;

// The two lists of game objects active in the hierarchy: tagged first, then
// untagged; each in activation order.
struct ActiveGameObjectLists
{
    List<GameObject> tagged;
    List<GameObject> untagged;
};

class GameObject : public EditorExtension
{
    DECLARE_OBJECT_CLASS(GameObject, EditorExtension, 1, false)
public:
    struct ComponentPair
    {
        int32_t classID = 0;
        DirectReference<Component> component;

        static const char* GetTypeString() { return "pair"; }
        template <class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            transfer.Transfer(classID, "first");
            transfer.Transfer(component, "second");
        }
    };
    using ComponentList = DynamicArray<ComponentPair>;

    // The active-in-hierarchy cache.
    static constexpr uint8_t kActiveUnknown = 255;

    GameObject(MemLabelIdentifier label, ObjectCreationMode mode);
    ~GameObject() override;

    void AwakeFromLoad(int awakeMode) override;
    void CheckConsistency() override;
    void Reset() override;
    const char* GetName() const override { return m_Name.c_str(); }
    void SetName(const char* name) override;
    void SetHideFlags(uint32_t flags) override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Components.
    int GetComponentCount() const { return static_cast<int>(m_Component.size()); }
    Component* GetComponentPtrAtIndex(int index) const { return m_Component[static_cast<size_t>(index)].component; }
    int GetComponentClassIDAtIndex(int index) const { return m_Component[static_cast<size_t>(index)].classID; }
    const ComponentList& GetComponentList() const { return m_Component; }
    Component* QueryComponentExactClassID(int classID) const;
    Transform* QueryTransform() const;
    Component* QueryComponentDerivedFrom(int classID) const;
    // The first component that really is a T: a placeholder registered
    // under T's class ID passes the class test and is skipped.
    template <class T>
    T* QueryComponent() const
    {
        for (const ComponentPair& entry : m_Component)
        {
            if (Object::ClassDerivesFrom(entry.classID, T::kClassID))
            {
                Component* component = entry.component;
                if (T* typed = dynamic_cast<T*>(component))
                    return typed;
            }
        }
        return nullptr;
    }
    int CountDerivedComponents(int classID) const;
    int GetComponentIndex(const Component* component) const;
    void AddComponentInternal(Component* component);
    void AttachComponentQuiet(Component* component);
    void RemoveComponentAtIndex(int index);
    // True when exactly one transform was found.
    bool EnsureUniqueTransform(bool keepLater, bool force);
    // Moves what a surplus transform holds (parent slot, children, change
    // listening and, when asked, its local values) into the one that stays.
    static void MergeTransformInto(Transform& surplus, Transform& kept, bool copyValues);

    // Activity.
    bool IsActive() const;
    bool IsActiveUncached() const;
    bool IsSelfActive() const { return m_IsActive; }
    void SetActive(bool active);
    void Activate();
    void Deactivate(int operation);
    void SetActiveRecursively(bool active);
    void SetActiveFlagRecursively(bool active);
    // True when the activation walk ran (the active state was known).
    bool RefreshActivation();
    void WillDestroyGameObject();
    bool IsDestroying() const { return m_IsDestroying; }
    bool IsActivating() const { return m_IsActivating; }
    void UpdateActiveGONode();
    bool IsInActiveList() const { return m_ActiveGONode.IsInList(); }
    // Null outside the class's initialize and cleanup callbacks.
    static ActiveGameObjectLists* GetActiveLists();

    // Name, layer, tag.
    uint32_t GetLayer() const { return m_Layer; }
    void SetLayer(uint32_t layer);
    uint16_t GetTag() const { return m_Tag; }
    void SetTag(uint16_t tag);
    void CopyBasicState(GameObject& target) const;

    uint32_t GetSupportedMessages() const { return m_SupportedMessages; }
    void UpdateSupportedMessages();

    // Appends each component's instance ID.
    void CollectRelatedObjects(InstanceIDList& output) const;

    // Messages.
    void SendMessageAny(const MessageDescriptor& message, MessageData& data);
    bool WillHandleMessage(const MessageDescriptor& message) const;
    static void CreateMessageRegistry();
    static void RegisterMessageHandler(int classID, const MessageDescriptor& message, MessageHandler handler,
                                       int parameterType);
    static void RegisterAllMessagesHandler(int classID, MessageHandler handler, MessageCheck check);
    static void InitializeMessageHandlers();
    // Null before CreateMessageRegistry and after the class's cleanup.
    static MessageRegistry* GetMessageHandler();

    // Class callbacks: the active lists; the cleanup also frees the message registry.
    static void InitializeClass();
    static void CleanupClass();

private:
    static void DestroyMessageRegistry();
    void ActivateAwakeRecursively(int operation, AwakeQueue& queue);
    void ActivateAwakeRecursivelyWithQueue(int operation);
    bool BeginActivationStep();
    void EndActivationStep(int operation, AwakeQueue& queue);
    void RemoveDuplicateEntries();
    void RemoveUnloadableEntries();
    void RepairBackReferences();
    int MergeSurplusTransforms(bool keepLater, bool force);
    void EraseEntry(int index);

    ComponentList m_Component;
    uint32_t m_Layer = 0;
    uint16_t m_Tag = 0;
    bool m_IsActive = false;
    mutable uint8_t m_IsActiveCached = kActiveUnknown;
    bool m_IsDestroying = false;
    bool m_IsActivating = false;
    // Held by the activation walk between a game object's step down and its step back.
    bool m_ActivationNowActive = false;
    bool m_ActivationChanged = false;
    uint32_t m_SupportedMessages = 0;
    ConstantString m_Name;
    ListNode<GameObject> m_ActiveGONode;
};
}  // namespace Moxel
