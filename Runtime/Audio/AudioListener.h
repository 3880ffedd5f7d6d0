// AudioListener: the component that hears. While active and enabled it
// places the kit's 3D listener at its game object every update, it is the
// point audio sources measure their distance to (the one added last), and
// the filter units of its game object sit in the audio manager's
// "FX_IgnoreVol" group, so they act on everything heard.
#pragma once

#include <cstdint>

#include "Runtime/Audio/AudioBehaviour.h"
#include "Runtime/Numerics/Vector3.h"
#include "Runtime/Objects/LinkedList.h"

class AudioListener : public AudioBehaviour
{
    DECLARE_OBJECT_CLASS(AudioListener, AudioBehaviour, 81, false)
public:
    // The source path kit errors name.
    static constexpr const char* kSourcePath = "Runtime/Audio/AudioListener";

    AudioListener(MemLabelIdentifier label, ObjectCreationMode mode) : AudioBehaviour(label, mode) {}

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    // Class callback: a component added to the game object brings its filter unit into the chain.
    static void InitializeClass();

    void AddToManager() override;
    void RemoveFromManager() override;
    void Update() override;
    void FixedUpdate() override;

    void Apply3DAttributes();
    void ApplyFilters();
    // The filter units of the game object, released before the kit closes.
    void ReleaseFilterDSPs();

    const Vector3f& GetLastPosition() const { return m_LastPosition; }
    int GetVelocityUpdateMode() const { return m_VelocityUpdateMode; }
    // The velocity the last Apply3DAttributes gave the kit.
    const Vector3f& GetLastVelocity() const { return m_LastVelocity; }

    // The audio manager's listener registry links this node.
    ListNode<AudioListener>& GetManagerNode() { return m_ManagerNode; }

private:
    void ChooseVelocityUpdateMode();

    Vector3f m_LastPosition{0.0f, 0.0f, 0.0f};
    int32_t m_VelocityUpdateMode = 0;
    ListNode<AudioListener> m_ManagerNode{this};
    Vector3f m_LastVelocity{0.0f, 0.0f, 0.0f};
};
