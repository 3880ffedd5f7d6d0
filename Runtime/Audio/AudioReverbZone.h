// AudioReverbZone: a region of the scene with its own reverberation. While
// enabled it owns one kit 3D reverb at its game object's position with an
// inner and an outer radius, moved every frame by the audio manager. A
// preset 0 … 26 always wins over the stored properties; any other preset
// is the user's, and the stored properties reach the kit as they are.
#pragma once

#include <cstdint>

#include "Platform/AudioKit/AudioKitTypes.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/LinkedList.h"

class AudioReverbZone : public Behaviour
{
    DECLARE_OBJECT_CLASS(AudioReverbZone, Behaviour, 167, false)
public:
    // The source path kit errors name.
    static constexpr const char* kSourcePath = "Runtime/Audio/AudioReverbZone";

    AudioReverbZone(MemLabelIdentifier label, ObjectCreationMode mode);

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    void CleanupBeforeDestroy() override;
    void AwakeFromLoad(int awakeMode) override;
    void CheckConsistency() override;
    void Reset() override;
    // Moves the kit reverb to the game object.
    void Update() override;
    void AddToManager() override;
    void RemoveFromManager() override;

    // Creates the kit reverb when missing, activates it and applies it.
    void Init();
    void ApplyToReverb();
    FMOD_REVERB_PROPERTIES GetReverbProperties(int preset) const;
    // Writes the preset's properties into the fields; the rolloff factor reads 0.
    void ApplyPreset();
    void ReleaseReverb();
    FMOD::Reverb* GetReverb() const { return m_FMODReverb; }

    ListNode<AudioReverbZone>& GetManagerNode() { return m_ManagerNode; }

    float m_MinDistance = 10.0f;
    float m_MaxDistance = 15.0f;
    int32_t m_ReverbPreset = 1;
    int32_t m_Room = 0;
    int32_t m_RoomHF = 0;
    int32_t m_RoomLF = 0;
    float m_DecayTime = 0.0f;
    float m_DecayHFRatio = 0.0f;
    int32_t m_Reflections = 0;
    float m_ReflectionsDelay = 0.0f;
    int32_t m_Reverb = 0;
    float m_ReverbDelay = 0.0f;
    float m_HFReference = 0.0f;
    float m_LFReference = 0.0f;
    float m_RoomRolloffFactor = 0.0f;
    float m_Diffusion = 0.0f;
    float m_Density = 0.0f;

private:
    void PlaceReverb();

    ListNode<AudioReverbZone> m_ManagerNode{this};
    FMOD::Reverb* m_FMODReverb = nullptr;
};
