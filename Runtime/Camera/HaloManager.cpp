// The scene's halo records: their handles, their upkeep for Halo components
// and for lights, and the manager's place in the manager context.
#include "Runtime/Camera/HaloManager.h"

#include <algorithm>

#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Numerics/ColorSpaceConversion.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Serialize/Transfer.h"

namespace
{
constexpr int kHaloManagerSlot = 21;
}  // namespace

template <class TransferFunction> void HaloManager::Transfer(TransferFunction& transfer) { Super::Transfer(transfer); }

IMPLEMENT_OBJECT_TRANSFERS(HaloManager)

int HaloManager::AddHalo()
{
    HaloRecord record;
    // Records are only appended and erasing keeps their order, so the last one has the highest
    // handle and the new one is unique among those present. A handle can come back: after 1, 2, 3,
    // deleting 3 makes the next one 3 again, while deleting 1 makes it 4.
    record.handle = m_Halos.empty() ? 1 : m_Halos.back().handle + 1;
    m_Halos.push_back(record);
    return record.handle;
}

void HaloManager::UpdateHalo(int handle, const ColorRGBA32& color, uint32_t layerBit, const Vector3f& position,
                             float size)
{
    auto found = std::find_if(m_Halos.begin(), m_Halos.end(),
                              [handle](const HaloRecord& record) { return record.handle == handle; });
    if (found == m_Halos.end())
        return;
    found->color = color;
    found->layerBit = layerBit;
    found->position = position;
    found->size = size;
}

void HaloManager::DeleteHalo(int handle)
{
    auto found = std::find_if(m_Halos.begin(), m_Halos.end(),
                              [handle](const HaloRecord& record) { return record.handle == handle; });
    // Erasing closes the gap in order; swapping the last record in would break the rule AddHalo
    // relies on.
    if (found != m_Halos.end())
        m_Halos.erase(found);
}

void HaloManager::UpdateLightHalo(Light& light, bool activeAndEnabled)
{
    if (!activeAndEnabled || !light.GetDrawHalo())
    {
        // The callback deletes the record along with the light's hold on its handle.
        m_LightHandles.Release(light.GetInstanceID(), [this](int handle) { DeleteHalo(handle); });
        return;
    }
    const int handle = m_LightHandles.Acquire(light.GetInstanceID(), [this] { return AddHalo(); });
    const RenderSettings* settings = GetRenderSettings();
    // Without render settings the record stays but has size 0 and a colour of all zeros.
    const float strength = settings != nullptr ? settings->GetHaloStrength() : 0.0f;
    const float scale = light.GetIntensity() * LinearToGammaSpace(strength);
    const ColorRGBAf& color = light.GetColor();
    const ColorRGBA32 haloColor =
        ColorRGBAf{color.r * scale, color.g * scale, color.b * scale, color.a * scale}.ToRGBA32();
    const Moxel::GameObject& gameObject = light.GetGameObject();
    const Transform* transform = gameObject.QueryTransform();
    const Vector3f position = transform != nullptr ? transform->GetPosition() : Vector3f(0.0f, 0.0f, 0.0f);
    // The size takes the strength as stored, while the colour takes it converted to gamma space
    // and times the intensity: strength 0.5 and range 10 give size 5 at any intensity.
    UpdateHalo(handle, haloColor, LayerBitOf(gameObject), position, strength * light.GetRange());
}

HaloManager* GetHaloManager() { return static_cast<HaloManager*>(GetManagerFromContext(kHaloManagerSlot)); }

uint32_t LayerBitOf(const Moxel::GameObject& gameObject)
{
    constexpr uint32_t kLayerCount = 32;
    const uint32_t layer = gameObject.GetLayer();
    // A shift by 32 or more is undefined for this type, hence the test first.
    return layer < kLayerCount ? 1u << layer : 0u;
}
