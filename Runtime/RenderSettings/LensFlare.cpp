// The lens flare component's stored form and its record in the flare manager.
#include "Runtime/RenderSettings/LensFlare.h"

#include "Runtime/Camera/Camera.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Objects/BehaviourTransfer.h"
#include "Runtime/Objects/EngineMessages.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/RenderSettings/FlareManager.h"
#include "Runtime/Serialize/MathSerializeTraits.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Serialize/Transfer.h"

namespace
{
// Layers 1 and 2 (transparent effects and ignore-raycast) do not hide a flare.
constexpr uint32_t kDefaultIgnoreLayers = 6;

// The cast is unchecked; it holds because InitializeClass registers this handler under LensFlare's
// own class ID.
void HandleFlareTransformChanged(Object* receiver, int, MessageData&)
{
    static_cast<LensFlare*>(receiver)->PushState();
}
}  // namespace

template <class TransferFunction>
void LensFlare::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // The member is a plain instance ID, so a temporary PPtr stands in for it in the stored form
    // and is copied back only when reading.
    PPtr<Flare> flare(m_Flare);
    transfer.Transfer(flare, "m_Flare", kMetaScriptVisible);
    transfer.Transfer(m_Color, "m_Color", kMetaScriptVisible);
    TRANSFER(m_Brightness);
    TRANSFER(m_FadeSpeed);
    TRANSFER(m_IgnoreLayers);
    TRANSFER(m_Directional);
    if constexpr (TransferFunction::kIsReading)
        m_Flare = flare.GetInstanceID();
}

IMPLEMENT_OBJECT_TRANSFERS(LensFlare)
INSTANTIATE_OBJECT_TRANSFER_TEMPLATE(LensFlare);

void LensFlare::InitializeClass()
{
    Moxel::GameObject::RegisterMessageHandler(kClassID, kOnTransformChanged, &HandleFlareTransformChanged,
                                              kMessageIntParameter);
}

void LensFlare::Reset()
{
    Super::Reset();
    m_Color = ColorRGBAf{1.0f, 1.0f, 1.0f, 0.0f};
    m_Brightness = 1.0f;
    m_FadeSpeed = 3.0f;
    m_IgnoreLayers.m_Bits = kDefaultIgnoreLayers;
    m_Directional = false;
}

// With bit 0 of awakeMode set nothing is pushed here. Otherwise the values just loaded replace
// those in the record, if there is one.
void LensFlare::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    if ((awakeMode & 1) == 0)
        PushState();
}

// The handle has to be stored first, because PushState returns at once while it is -1.
void LensFlare::AddToManager()
{
    m_Handle = GetFlareManager().AddFlare();
    PushState();
}

// Setting the handle back to -1 makes a second call, or a transform change after removal, do
// nothing.
void LensFlare::RemoveFromManager()
{
    if (m_Handle != -1)
        GetFlareManager().DeleteFlare(m_Handle);
    m_Handle = -1;
}

// For a directional flare the position slot carries a world direction instead of a point: an
// unrotated object sends (0, 0, 1) wherever it stands. An object without a Transform sends the
// origin. The setters in the header do not call this, so a changed value reaches the record with
// the next push.
void LensFlare::PushState()
{
    if (m_Handle == -1)
        return;
    Vector3f position(0.0f, 0.0f, 0.0f);
    if (const Transform* transform = GetGameObject().QueryTransform())
        position = m_Directional ? transform->TransformDirection(Vector3f(0.0f, 0.0f, 1.0f)) : transform->GetPosition();
    GetFlareManager().UpdateFlare(m_Handle, m_Flare, position, m_Directional, m_Color, m_IgnoreLayers.m_Bits,
                                  m_Brightness, m_FadeSpeed);
}

template <class TransferFunction>
void FlareLayer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

IMPLEMENT_OBJECT_TRANSFERS(FlareLayer)

void FlareLayer::AddToManager()
{
    // The manager lists the camera by its instance ID; a game object without a Camera adds
    // nothing.
    if (const Camera* camera = GetGameObject().QueryComponent<Camera>())
        GetFlareManager().AddCamera(camera->GetInstanceID());
}

void FlareLayer::RemoveFromManager()
{
    if (const Camera* camera = GetGameObject().QueryComponent<Camera>())
        GetFlareManager().RemoveCamera(camera->GetInstanceID());
}
