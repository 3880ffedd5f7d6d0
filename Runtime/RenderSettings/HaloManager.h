// HaloManager: the scene's level manager (manager slot 21) of the soft discs
// drawn around points: one record per Halo component and per light whose
// halo is on, in the order they were added, each under a handle that is
// never 0. Lights keep their handles here, by the light's instance ID.
// While it lives it is a camera renderable at queue 3000 and draws every
// camera's halos in one triangle strip with "Hidden/Internal-Halo".
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Camera/Renderable.h"
#include "Runtime/Numerics/ColorRGBA32.h"
#include "Runtime/Numerics/Vector3.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/RenderSettings/LightEffectHandles.h"

class Light;

struct HaloRecord
{
    Vector3f position{0.0f, 0.0f, 0.0f};
    ColorRGBA32 color{0, 0, 0, 255};
    float size = 1.0f;
    int32_t handle = 0;
    uint32_t layerBit = 1;
};

class HaloManager : public LevelGameManager, public Renderable
{
    DECLARE_OBJECT_CLASS(HaloManager, LevelGameManager, 127, false)
public:
    HaloManager(MemLabelIdentifier label, ObjectCreationMode mode) : LevelGameManager(label, mode) {}

    // The render queue the halos are drawn at, after the opaque objects.
    static constexpr int kRenderQueue = 3000;
    // 21 vertices a halo; the cap keeps one strip below 65536 vertices.
    static constexpr int kVerticesPerHalo = 21;
    static constexpr int kMaxDrawnHalos = 3120;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Registers with the render manager as a camera renderable, again on every call.
    void AwakeFromLoad(int awakeMode) override;
    // Drops every registration with the render manager.
    void CleanupBeforeDestroy() override;
    void Render(const CullResults& results, ShaderPassContext& context) override;
    // Draws the halos in front of the current camera; nothing for a camera
    // rendering with a replacement shader or without the halo shader.
    void RenderRenderable(const CullResults& results, ShaderPassContext& context);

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
}  // namespace Moxel
// 1 shifted left by the game object's layer; 0 for a layer outside 0..31.
uint32_t LayerBitOf(const Moxel::GameObject& gameObject);
