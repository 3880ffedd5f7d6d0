// Component: name and messages through its game object, and the repair of a
// component its game object does not list.
#include "Runtime/Objects/Component.h"

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/Objects/ComponentTransfer.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectTransfers.h"

namespace Moxel
{
// A detached component has no name of its own and answers with its class name.
const char* Component::GetName() const { return m_GameObject != nullptr ? m_GameObject->GetName() : GetClassName(); }

void Component::SetName(const char* name)
{
    // The name belongs to the game object, so this renames it for its other components too. On a
    // detached component the name is dropped.
    if (m_GameObject != nullptr)
        m_GameObject->SetName(name);
}

bool Component::IsActive() const { return m_GameObject != nullptr && m_GameObject->IsActive(); }

void Component::SendMessageAny(const MessageDescriptor& message, MessageData& data)
{
    if (m_GameObject != nullptr)
        m_GameObject->SendMessageAny(message, data);
}

void Component::CollectRelatedObjects(InstanceIDList& output) const
{
    // One ID is appended in either case, so the output grows by one even for a detached component.
    output.push_back(m_GameObject != nullptr ? m_GameObject->GetInstanceID() : 0);
}

void Component::CheckConsistency()
{
    EditorExtension::CheckConsistency();
    // A negative index means that the game object does not list this component, although the
    // component points to it.
    if (m_GameObject == nullptr || m_GameObject->GetComponentIndex(this) >= 0)
        return;
    LogMessage(
        FormatString("CheckConsistency: GameObject does not reference component %s. Fixing.", GetClassName()).c_str(),
        0, "", 1318, kLogModeError, m_GameObject->GetInstanceID());
    // Only the game object's side of the link is missing, so the component is entered there and
    // keeps its game object.
    m_GameObject->AddComponentInternal(this);
}
}  // namespace Moxel

namespace Moxel
{
IMPLEMENT_OBJECT_TRANSFERS(Component)
}  // namespace Moxel
