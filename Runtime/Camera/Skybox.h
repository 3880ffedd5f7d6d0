// Skybox: the camera component that gives its camera a sky material of its
// own in place of the scene's.
#pragma once

#include <cstdint>

#include "Runtime/Objects/Behaviour.h"

class Skybox : public Behaviour
{
    DECLARE_OBJECT_CLASS(Skybox, Behaviour, 45, false)
public:
    Skybox(MemLabelIdentifier label, ObjectCreationMode mode) : Behaviour(label, mode) {}

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    void AddToManager() override {}
    void RemoveFromManager() override {}

    // The material (an instance ID) when it resolves; 0 otherwise.
    int32_t GetMaterial() const;
    void SetMaterial(int32_t material) { m_CustomSkybox = material; }

private:
    int32_t m_CustomSkybox = 0;
};
