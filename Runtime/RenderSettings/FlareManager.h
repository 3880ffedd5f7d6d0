// FlareManager: the process's flare sources, one record per LensFlare
// component and per light with a flare, and per camera of a flare layer one
// visibility per record. Records are never removed: a deleted one is
// marked unused and its index is handed out again, so handles stay valid
// indices; every camera's list is as long as the record list.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "Runtime/Numerics/ColorRGBAf.h"
#include "Runtime/Numerics/Vector3.h"
#include "Runtime/RenderSettings/LightEffectHandles.h"

class Camera;
class Light;

struct FlareRecord
{
    ColorRGBAf color{0.0f, 0.0f, 0.0f, 0.0f};
    // A world position, or a forward direction for a directional source.
    Vector3f position{0.0f, 0.0f, 0.0f};
    int32_t flare = 0;
    uint32_t ignoreLayers = 0xFFFFFFFFu;
    float brightness = 0.0f;
    float fadeSpeed = 3.0f;
    bool directional = false;
    bool used = true;
};

class FlareManager
{
public:
    // The first unused index, its visibility restarted for every camera;
    // else a new record with a 0 appended to every camera's list.
    int AddFlare();
    void UpdateFlare(int handle, int32_t flare, const Vector3f& position, bool directional, const ColorRGBAf& color,
                     uint32_t ignoreLayers, float brightness, float fadeSpeed);
    void DeleteFlare(int handle);
    // Cameras by instance ID; each starts with one 0 per record.
    void AddCamera(int32_t camera);
    void RemoveCamera(int32_t camera);

    const std::vector<FlareRecord>& GetFlares() const { return m_Flares; }
    // Null for a camera without a list.
    const std::vector<float>* GetVisibilities(int32_t camera) const;

    // The light's record follows its flare and its activity: added the
    // first time, updated while it has a flare, deleted otherwise.
    void UpdateLightFlare(Light& light, bool activeAndEnabled);

    // Moves the camera's visibilities towards 1 for sources on screen and
    // unoccluded (by fade speed x delta per frame) and towards 0 for the
    // others (at half that rate); nothing for a camera without a list.
    void UpdateVisibility(const Camera& camera, float deltaTime);
    // Updates the current camera's visibilities and draws its visible
    // flares with "Hidden/Internal-Flare"; nothing without the shader.
    void RenderFlares();

private:
    std::vector<FlareRecord> m_Flares;
    std::map<int32_t, std::vector<float>> m_Visibilities;
    LightEffectHandles m_LightHandles;
};

// Made on first use, freed by ReleaseFlareManager at engine shutdown.
FlareManager& GetFlareManager();
void ReleaseFlareManager();

// The camera's flares when its game object has an enabled flare layer.
void RenderCameraFlares(Camera& camera);

// A light's halo and flare follow its settings and whether it is enabled
// on an active game object.
void UpdateLightHaloAndFlare(Light& light, bool activeAndEnabled);
