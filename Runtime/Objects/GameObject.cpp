// GameObject: construction, the component list, layer, tag and name, and the
// active lists made by the class callbacks.
#include "Runtime/Objects/GameObject.h"

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Objects/ComponentTransfer.h"
#include "Runtime/Objects/EngineMessages.h"
#include "Runtime/Objects/GameObjectTransfer.h"
#include "Runtime/Objects/MessageRegistry.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Objects/Transform.h"

namespace Moxel
{
namespace
{
ActiveGameObjectLists* g_ActiveLists = nullptr;

bool IsTransformClassID(int classID)
{
    return classID == Transform::kClassID || classID == Transform::kRectTransformClassID;
}
}  // namespace

GameObject::GameObject(MemLabelIdentifier label, ObjectCreationMode mode)
    : EditorExtension(label, mode), m_Component(label), m_ActiveGONode(this)
{
}

GameObject::~GameObject() = default;

void GameObject::InitializeClass()
{
    if (g_ActiveLists == nullptr)
        g_ActiveLists = LabelNewObject<ActiveGameObjectLists>(kMemBaseObjectId);
}

void GameObject::CleanupClass()
{
    LabelDeleteObject(g_ActiveLists, kMemBaseObjectId);
    g_ActiveLists = nullptr;
    DestroyMessageRegistry();
}

ActiveGameObjectLists* GameObject::GetActiveLists() { return g_ActiveLists; }

void GameObject::AwakeFromLoad(int awakeMode)
{
    EditorExtension::AwakeFromLoad(awakeMode);
    UpdateSupportedMessages();
    UpdateActiveGONode();
}

void GameObject::Reset()
{
    EditorExtension::Reset();
    m_Layer = 0;
    m_Tag = 0;
}

void GameObject::SetName(const char* name) { m_Name.Assign(name, GetMemoryLabel()); }

void GameObject::SetHideFlags(uint32_t flags)
{
    EditorExtension::SetHideFlags(flags);
    for (const ComponentPair& entry : m_Component)
    {
        if (entry.component != nullptr)
            entry.component->SetHideFlags(flags);
    }
}

Component* GameObject::QueryComponentExactClassID(int classID) const
{
    for (const ComponentPair& entry : m_Component)
    {
        if (entry.classID == classID)
            return entry.component;
    }
    return nullptr;
}

Transform* GameObject::QueryTransform() const
{
    for (const ComponentPair& entry : m_Component)
    {
        if (IsTransformClassID(entry.classID))
            return static_cast<Transform*>(entry.component.Get());
    }
    return nullptr;
}

Component* GameObject::QueryComponentDerivedFrom(int classID) const
{
    for (const ComponentPair& entry : m_Component)
    {
        if (Object::ClassDerivesFrom(entry.classID, classID))
            return entry.component;
    }
    return nullptr;
}

int GameObject::CountDerivedComponents(int classID) const
{
    int count = 0;
    for (const ComponentPair& entry : m_Component)
        count += Object::ClassDerivesFrom(entry.classID, classID) ? 1 : 0;
    return count;
}

int GameObject::GetComponentIndex(const Component* component) const
{
    for (size_t i = 0; i < m_Component.size(); ++i)
    {
        if (m_Component[i].component == component)
            return static_cast<int>(i);
    }
    return -1;
}

void GameObject::AddComponentInternal(Component* component)
{
    m_Component.push_back(ComponentPair{component->GetCachedClassID(), component});
    component->SetHideFlags(GetHideFlags());
    component->SetGameObjectInternal(this);
    component->AwakeFromLoad(IsActive() ? 8 : 0);
    MessageData data = MessageData::ForObject(component, Component::kClassID);
    SendMessageAny(kOnDidAddComponent, data);
    UpdateSupportedMessages();
}

void GameObject::AttachComponentQuiet(Component* component)
{
    m_Component.push_back(ComponentPair{component->GetCachedClassID(), component});
    component->SetGameObjectInternal(this);
}

void GameObject::EraseEntry(int index) { m_Component.erase(m_Component.begin() + index); }

void GameObject::RemoveComponentAtIndex(int index)
{
    if (index < 0 || index >= GetComponentCount())
    {
        LogMessage("Component index out of range; nothing was removed.", 0, "", 0, kLogModeError, GetInstanceID());
        return;
    }
    Component* component = m_Component[static_cast<size_t>(index)].component;
    EraseEntry(index);
    if (component != nullptr)
        component->SetGameObjectInternal(nullptr);
    MessageData data = MessageData::ForObject(component, Component::kClassID);
    SendMessageAny(kOnDidRemoveComponent, data);
    UpdateSupportedMessages();
}

void GameObject::SetLayer(uint32_t layer)
{
    if (layer >= 32)
    {
        LogMessage("A game object can only be in one layer. The layer needs to be in the range [0...31]", 0, "", 874,
                   kLogModeError);
        return;
    }
    m_Layer = layer;
    MessageData data;
    SendMessageAny(kOnLayersChanged, data);
}

void GameObject::SetTag(uint16_t tag)
{
    m_Tag = tag;
    UpdateActiveGONode();
    MessageData data;
    SendMessageAny(kOnLayersChanged, data);
}

void GameObject::CopyBasicState(GameObject& target) const
{
    target.m_Layer = m_Layer;
    target.m_Tag = m_Tag;
    target.m_IsActive = m_IsActive;
    target.m_IsActiveCached = kActiveUnknown;
    target.m_Name = m_Name;
}

// The list is read again after each call: a component may change it.
void GameObject::UpdateSupportedMessages()
{
    const uint32_t old = m_SupportedMessages;
    m_SupportedMessages = 0;
    if (m_IsDestroying)
        return;
    for (const ComponentPair& entry : m_Component)
    {
        if (entry.component != nullptr)
            m_SupportedMessages |= entry.component->GetSupportedMessages();
    }
    if (m_SupportedMessages == old)
        return;
    for (size_t i = 0; i < m_Component.size(); ++i)
    {
        if (Component* component = m_Component[i].component)
            component->SupportedMessagesDidChange(m_SupportedMessages);
    }
}

void GameObject::CollectRelatedObjects(InstanceIDList& output) const
{
    for (const ComponentPair& entry : m_Component)
        output.push_back(entry.component != nullptr ? entry.component->GetInstanceID() : 0);
}
}  // namespace Moxel

namespace Moxel
{
IMPLEMENT_OBJECT_TRANSFERS(GameObject)
}  // namespace Moxel
