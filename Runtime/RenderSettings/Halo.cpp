// The halo component's stored form and its record in the scene's halo manager.
#include "Runtime/RenderSettings/Halo.h"

#include "Runtime/Objects/BehaviourTransfer.h"
#include "Runtime/Objects/EngineMessages.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/RenderSettings/HaloManager.h"
#include "Runtime/Serialize/MathSerializeTraits.h"
#include "Runtime/Serialize/Transfer.h"

namespace
{
// Mirrors a halo component's colour and size, with its object's world position and layer bit, into
// a record of the halo manager. AddToManager obtains the handle; PushState then copies the values
// on registration, after loads and whenever the transform changes. Handle 0 means no record and
// makes PushState do nothing. The setters change only the component, so the record follows at the
// next push.
void HandleHaloTransformChanged(Object* receiver, int, MessageData&) { static_cast<Halo*>(receiver)->PushState(); }
}  // namespace

template <class TransferFunction>
void Halo::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Color, "m_Color", kMetaScriptVisible);
    transfer.Transfer(m_Size, "m_Size", kMetaScriptVisible);
}

IMPLEMENT_OBJECT_TRANSFERS(Halo)
INSTANTIATE_OBJECT_TRANSFER_TEMPLATE(Halo);

void Halo::InitializeClass()
{
    Moxel::GameObject::RegisterMessageHandler(kClassID, kOnTransformChanged, &HandleHaloTransformChanged,
                                              kMessageIntParameter);
}

void Halo::Reset()
{
    Super::Reset();
    m_Color = ColorRGBA32(128, 128, 128, 255);
    m_Size = 5.0f;
}

void Halo::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    // A mode with the lowest bit set skips the push. Otherwise freshly loaded values reach the
    // record of an already registered halo.
    if ((awakeMode & 1) == 0)
        PushState();
}

void Halo::AddToManager()
{
    HaloManager* manager = GetHaloManager();
    if (manager == nullptr)
        return;
    // The handle must be stored first, since PushState returns while it is 0.
    m_Handle = manager->AddHalo();
    PushState();
}

void Halo::RemoveFromManager()
{
    if (HaloManager* manager = GetHaloManager())
        manager->DeleteHalo(m_Handle);
    m_Handle = 0;
}

void Halo::PushState()
{
    HaloManager* manager = GetHaloManager();
    if (m_Handle == 0 || manager == nullptr)
        return;
    const Moxel::GameObject& gameObject = GetGameObject();
    const Transform* transform = gameObject.QueryTransform();
    const Vector3f position = transform != nullptr ? transform->GetPosition() : Vector3f(0.0f, 0.0f, 0.0f);
    manager->UpdateHalo(m_Handle, m_Color, LayerBitOf(gameObject), position, m_Size);
}
