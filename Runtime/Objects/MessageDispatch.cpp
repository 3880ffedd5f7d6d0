// Collecting the classes' message handlers at start-up, completing them by
// inheritance, and delivering messages to the components of a game object.
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageDispatch.h"
#include "Runtime/Objects/MessageRegistry.h"

namespace Moxel
{
namespace
{
MessageRegistry* g_Registry = nullptr;
DynamicArray<ClassMessageTable>* g_ClassTables = nullptr;
int g_MaxComponentClassID = 0;

int MaxComponentClassID()
{
    if (g_MaxComponentClassID == 0)
    {
        ClassIDList components;
        Object::FindAllDerivedClasses(Component::kClassID, components, false);
        for (int classID : components)
            g_MaxComponentClassID = classID > g_MaxComponentClassID ? classID : g_MaxComponentClassID;
    }
    return g_MaxComponentClassID;
}

ClassMessageTable* TableForRegistration(int classID)
{
    if (g_ClassTables == nullptr || classID < 0 || classID >= kClassCount)
        return nullptr;
    if (g_ClassTables->size() <= static_cast<size_t>(classID))
    {
        const int largest = classID > MaxComponentClassID() ? classID : MaxComponentClassID();
        g_ClassTables->resize_initialized(static_cast<size_t>(largest) + 1);
    }
    return &(*g_ClassTables)[static_cast<size_t>(classID)];
}
}  // namespace

void GameObject::CreateMessageRegistry()
{
    if (g_Registry != nullptr)
        return;
    g_Registry = LabelNewObject<MessageRegistry>(kMemNewDeleteId, kMemPermanentId);
    g_ClassTables = LabelNewObject<DynamicArray<ClassMessageTable>>(kMemNewDeleteId, kMemNewDeleteId);
    g_Registry->Initialize();
}

void GameObject::DestroyMessageRegistry()
{
    LabelDeleteObject(g_Registry, kMemNewDeleteId);
    LabelDeleteObject(g_ClassTables, kMemNewDeleteId);
    g_Registry = nullptr;
    g_ClassTables = nullptr;
    g_MaxComponentClassID = 0;
}

MessageRegistry* GameObject::GetMessageHandler() { return g_Registry; }

void GameObject::RegisterMessageHandler(int classID, const MessageDescriptor& message, MessageHandler handler,
                                        int parameterType)
{
    if (ClassMessageTable* table = TableForRegistration(classID))
        table->SetHandler(message.messageID, handler, parameterType);
}

void GameObject::RegisterAllMessagesHandler(int classID, MessageHandler handler, MessageCheck check)
{
    if (ClassMessageTable* table = TableForRegistration(classID))
        table->SetGeneralHandler(handler, check);
}

void GameObject::InitializeMessageHandlers()
{
    if (g_Registry == nullptr || g_ClassTables == nullptr)
        return;
    ClassIDList classes;
    Object::FindAllDerivedClasses(Object::kClassID, classes, false);
    const int largest = classes.empty() ? 0 : classes.back();
    g_ClassTables->resize_initialized(static_cast<size_t>(largest) + 1);

    // Parent first: the nearest ancestor's handler wins.
    for (int classID = 0; classID <= largest; ++classID)
    {
        if (Object::ClassIDToClassInfo(classID) == nullptr)
            continue;
        for (int ancestor = Object::GetBaseClassID(classID); ancestor != 0; ancestor = Object::GetBaseClassID(ancestor))
            (*g_ClassTables)[static_cast<size_t>(classID)].InheritFrom((*g_ClassTables)[static_cast<size_t>(ancestor)]);
    }
    g_Registry->BuildSupportBits(*g_ClassTables);
    g_ClassTables->clear();
}

// The count is read again after each call: a handler may add or remove components.
void GameObject::SendMessageAny(const MessageDescriptor& message, MessageData& data)
{
    if (g_Registry == nullptr)
        return;
    const int messageID = message.messageID;
    for (size_t i = 0; i < m_Component.size(); ++i)
    {
        const ComponentPair entry = m_Component[i];
        if (entry.component != nullptr && g_Registry->HasSupport(entry.classID, messageID))
            g_Registry->Dispatch(entry.component, entry.classID, messageID, data);
    }
}

bool GameObject::WillHandleMessage(const MessageDescriptor& message) const
{
    if (g_Registry == nullptr)
        return false;
    for (const ComponentPair& entry : m_Component)
    {
        if (entry.component != nullptr && g_Registry->HasSupport(entry.classID, message.messageID) &&
            g_Registry->WouldHandle(entry.component, entry.classID, message.messageID))
            return true;
    }
    return false;
}
}  // namespace Moxel

void SendMessageToObject(Object& object, const MessageDescriptor& message, MessageData& data)
{
    MessageRegistry* registry = Moxel::GameObject::GetMessageHandler();
    const int classID = object.GetCachedClassID();
    if (registry != nullptr && registry->HasSupport(classID, message.messageID))
        registry->Dispatch(&object, classID, message.messageID, data);
}
