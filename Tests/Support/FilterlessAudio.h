// An audio module for tests that care about the frame's audio calls only:
// it makes no custom filters, as a module without a DSP graph would.
#pragma once

#include "Runtime/Interfaces/IAudio.h"

class FilterlessAudio : public IAudio
{
public:
    AudioCustomFilter* CreateAudioCustomFilter(MonoBehaviour*) override { return nullptr; }
    AudioDSP* GetOrCreateDSPFromCustomFilter(AudioCustomFilter*) override { return nullptr; }
    AudioDSP* GetDSPFromAudioCustomFilter(AudioCustomFilter*) override { return nullptr; }
    void DestroyAudioCustomFilter(AudioCustomFilter*) override {}
    void SetBypassOnDSP(AudioDSP*, bool) override {}
};
