// The stored layouts of older audio sources, as another program wrote
// them: version 1 with its legacy rolloff fields, version 2 with curves
// over distances. For the converting-read tests and the fuzz target's seeds.
#pragma once

#include <cstdint>

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Numerics/AnimationCurve.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Serialize/CurveTransfers.h"
#include "Runtime/Serialize/PPtr.h"

// The fields of an older source as another program stored them: version 1
// with its legacy rolloff, or version 2 with curves over distances.
struct StoredOldSource
{
    static const char* GetTypeString() { return "AudioSource"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(version);
        transfer.Transfer(gameObject, "m_GameObject");
        transfer.Transfer(enabled, "m_Enabled");
        transfer.Align();
        if (version == 1)
        {
            transfer.Transfer(clip, "m_audioClip");
            transfer.Transfer(playOnAwake, "m_PlayOnAwake");
            transfer.Align();
            transfer.Transfer(volume, "m_Volume");
            transfer.Transfer(pitch, "m_Pitch");
            transfer.Transfer(minVolume, "m_MinVolume");
            transfer.Transfer(maxVolume, "m_MaxVolume");
            transfer.Transfer(rolloffFactor, "m_RolloffFactor");
            transfer.Transfer(loop, "Loop");
            transfer.Align();
            return;
        }
        transfer.Transfer(clip, "m_audioClip");
        transfer.Transfer(playOnAwake, "m_PlayOnAwake");
        transfer.Align();
        transfer.Transfer(volume, "m_Volume");
        transfer.Transfer(maxDistance, "MaxDistance");
        transfer.Transfer(rolloff, "rolloffCustomCurve");
        transfer.Transfer(panLevel, "panLevelCustomCurve");
        transfer.Transfer(spread, "spreadCustomCurve");
        transfer.Transfer(reverbMix, "reverbZoneMixCustomCurve");
    }
    int16_t version = 2;
    PPtr<Moxel::GameObject> gameObject;
    uint8_t enabled = 1;
    PPtr<AudioClip> clip;
    bool playOnAwake = true;
    float volume = 1.0f, pitch = 1.0f;
    float minVolume = 0.0f, maxVolume = 1.0f, rolloffFactor = 0.1f;
    bool loop = false;
    float maxDistance = 100.0f;
    AnimationCurve rolloff, panLevel, spread, reverbMix;
};
