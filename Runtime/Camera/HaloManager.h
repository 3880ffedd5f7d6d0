// HaloManager: the scene's level manager (manager slot 21) of the soft discs
// drawn around points: one record per Halo component and per light whose
// halo is on, in the order they were added, each under a handle that is
// never 0. Lights keep their handles here, by the light's instance ID.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Camera/LightEffectHandles.h"
#include "Runtime/Numerics/ColorRGBA32.h"
#include "Runtime/Numerics/Vector3.h"
#include "Runtime/Objects/GameManager.h"

class Light;

struct HaloRecord
{
    Vector3f position{0.0f, 0.0f, 0.0f};
    ColorRGBA32 color{0, 0, 0, 255};
    float size = 1.0f;
    int32_t handle = 0;
    uint32_t layerBit = 1;
};

class HaloManager : public LevelGameManager
{
    DECLARE_OBJECT_CLASS(HaloManager, LevelGameManager, 127, false)
public:
    HaloManager(MemLabelIdentifier label, ObjectCreationMode mode) : LevelGameManager(label, mode) {}

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    // 1 for the first record, else the last record's handle + 1.
    int AddHalo();
    // The first record with the handle; a handle without one is ignored.
    void UpdateHalo(int handle, const ColorRGBA32& color, uint32_t layerBit, const Vector3f& position, float size);
    void DeleteHalo(int handle);
    const std::vector<HaloRecord>& GetHalos() const { return m_Halos; }

    // The light's record follows its halo flag and its activity: added the
    // first time, updated while on, deleted when off.
    void UpdateLightHalo(Light& light, bool activeAndEnabled);

private:
    std::vector<HaloRecord> m_Halos;
    LightEffectHandles m_LightHandles;
};

// Null while the scene's managers do not exist.
HaloManager* GetHaloManager();

namespace Moxel
{
class GameObject;
}
// 1 shifted left by the game object's layer; 0 for a layer outside 0..31.
uint32_t LayerBitOf(const Moxel::GameObject& gameObject);
