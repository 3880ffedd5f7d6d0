// LightManager: every enabled light whose game object is active, in the order
// the lights were added. Created and freed with the render settings' class.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Objects/LinkedList.h"

class Light;

class LightManager
{
public:
    using Lights = List<Light>;

    // Unlinks the light when it is linked, then links it at the end.
    void AddLight(Light& light);
    void RemoveLight(Light& light);

    Lights& GetAllLights() { return m_Lights; }

    // The lights of that type whose culling mask holds the layer's bit, in
    // list order.
    std::vector<Light*> GetLightsOfTypeInLayer(int type, int layer);

private:
    Lights m_Lights;
};

void CreateLightManager();
void DestroyLightManager();
// Null outside the render settings' class lifetime.
LightManager* GetLightManager();
