// NavMeshAgent: the component of a character on the navigation mesh, holding
// whether the agent turns its transform.
#pragma once

#include <cstdint>
#include <limits>

#include "Runtime/Objects/Behaviour.h"

class NavMeshAgent : public Behaviour
{
    DECLARE_OBJECT_CLASS(NavMeshAgent, Behaviour, 195, false)
public:
    NavMeshAgent(MemLabelIdentifier label, ObjectCreationMode mode) : Behaviour(label, mode) {}

    void AddToManager() override;
    void RemoveFromManager() override;
    int32_t GetRegistryHandle() const { return m_RegistryHandle; }
    int32_t& RegistryHandle() { return m_RegistryHandle; }

    bool GetUpdateRotation() const { return m_UpdateRotation; }
    // Switching it on forgets the last steering angle, so the next step
    // turns the agent from scratch.
    void SetUpdateRotation(bool updateRotation);
    float GetLastSteeringAngle() const { return m_LastSteeringAngle; }

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

private:
    float m_LastSteeringAngle = std::numeric_limits<float>::infinity();
    bool m_UpdateRotation = true;
    int32_t m_RegistryHandle = -1;
};
