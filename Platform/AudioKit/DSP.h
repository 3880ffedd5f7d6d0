// FMOD::DSP: one unit of the kit's mixing graph. A unit sums what its inputs
// produced in the current block and processes it: through its description's
// read callback, as a channel group's fader (the group's gains), or as a
// plain mixing unit. Units made by the system's owner are released by it;
// the kit's own units (faders, mixing units, the output unit, the reverb)
// belong to their group or system.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "Platform/AudioKit/AudioKitBlockBuffers.h"
#include "Platform/AudioKit/AudioKitMemory.h"
#include "Platform/AudioKit/AudioKitTypes.h"

// A description with only a name, for the kit's own units.
FMOD_DSP_DESCRIPTION AudioKitUnitDescription(const char* name);

namespace FMOD
{
// The link from one unit into another, with the gain its samples are mixed
// at. Made on first request and owned by the receiving unit; it ends with
// the link.
class DSPConnection : public AudioKitObject
{
public:
    DSPConnection(DSP* input, DSP* output) : m_Input(input), m_Output(output) {}

    // Gains below 0 or not finite are FMOD_ERR_INVALID_PARAM.
    FMOD_RESULT setMix(float volume);
    FMOD_RESULT getMix(float* volume);
    FMOD_RESULT getInput(DSP** input);
    FMOD_RESULT getOutput(DSP** output);

    // Kit side.
    DSP* InputUnit() const { return m_Input; }
    float Mix() const { return m_Mix; }

private:
    DSP* m_Input;
    DSP* m_Output;
    float m_Mix = 1.0f;
};

class DSP : public AudioKitObject
{
public:
    enum class Role
    {
        kEffect,
        kMixer,
        kFader,
        kSoundcard,
        kReverb,
    };

    DSP(System* system, Role role, const FMOD_DSP_DESCRIPTION& description);
    DSP(const DSP&) = delete;
    DSP& operator=(const DSP&) = delete;

    // Disconnects the unit, runs its release callback and frees it; only for
    // units made with System::createDSP.
    FMOD_RESULT release();
    // Takes the unit out of the graph (the chain closes over the gap) and
    // keeps it for a later addDSP; only for units made with System::createDSP.
    FMOD_RESULT remove();
    FMOD_RESULT getSystemObject(System** system);

    FMOD_RESULT addInput(DSP* input, DSPConnection** connection);
    FMOD_RESULT disconnectFrom(DSP* target);
    FMOD_RESULT disconnectAll(bool inputs, bool outputs);
    FMOD_RESULT getNumInputs(int* count);
    FMOD_RESULT getNumOutputs(int* count);
    FMOD_RESULT getInput(int index, DSP** input, DSPConnection** connection);
    FMOD_RESULT getOutput(int index, DSP** output, DSPConnection** connection);

    // An inactive unit produces silence and pulls nothing from its inputs.
    FMOD_RESULT setActive(bool active);
    FMOD_RESULT getActive(bool* active);
    // A bypassed unit passes its summed inputs on unprocessed.
    FMOD_RESULT setBypass(bool bypass);
    FMOD_RESULT getBypass(bool* bypass);
    // name takes at most 32 characters with the terminator.
    FMOD_RESULT getInfo(char* name, unsigned int* version, int* channels, int* configwidth, int* configheight);
    FMOD_RESULT setUserData(void* userdata);
    FMOD_RESULT getUserData(void** userdata);

    FMOD_RESULT getNumParameters(int* count);
    FMOD_RESULT getParameterInfo(int index, char* name, char* label, char* description, int descriptionLength,
                                 float* min, float* max);
    FMOD_RESULT setParameter(int index, float value);
    FMOD_RESULT getParameter(int index, float* value, char* valuestr, int valuestrlen);
    FMOD_RESULT reset();
    FMOD_RESULT setPosition(unsigned int position);

    // Kit side. The gain a fader applies; non-finite gains count as 0.
    void SetFaderGain(float gain) { m_FaderGain = gain; }
    Role GetRole() const { return m_Role; }
    // Runs the create callback; its failure is the creation's.
    FMOD_RESULT RunCreate();
    // One block of the mix: its number, length, channel count, the silence
    // every silent unit answers with (never written) and the scratch buffers.
    struct MixBlock
    {
        uint64_t index;
        unsigned int frames;
        int channels;
        size_t samples;
        float* silence;
        AudioKitBlockBuffers* buffers;
    };
    // The unit's output for the block (computed once per block), frames ×
    // channels floats: a scratch buffer, an input's it passes on, or the silence.
    float* Mix(const MixBlock& block);
    // Leaves the graph without running the release callback.
    void Detach();
    // The connection of input into this unit, made on first request; under the graph mutex.
    DSPConnection* ConnectionOf(DSP* input);
    // Graph edits for callers that hold the graph mutex.
    void Link(DSP* input);
    void Unlink(DSP* input);
    DSP* FirstInput() const { return m_Inputs.empty() ? nullptr : m_Inputs.front(); }
    std::vector<DSP*> OutputList() const { return std::vector<DSP*>(m_Outputs.begin(), m_Outputs.end()); }
    void Destroy();
    // Asks for this block's output to reach the room reverb's send at gain
    // (the loudest asked for wins); mixer thread, under the graph mutex.
    void SendOutputToRoom(float gain) { m_RoomSend = std::max(m_RoomSend, gain); }

private:
    using UnitList = std::vector<DSP*, AudioKitAllocator<DSP*>>;

    // The gain input is mixed at: its connection's, or 1 without one.
    float MixOf(const DSP* input) const;
    void DropConnection(const DSP* input);

    // held: the result is a scratch buffer this unit may give back or pass on.
    float* SumInputs(const MixBlock& block, bool& held);
    float* Produce(const MixBlock& block, bool& held);
    // The system's room reverb over the voices' send.
    float* ProduceRoom(const MixBlock& block, bool& held);
    // Runs the read callback over input, a scratch buffer it gives back.
    float* ReadOwned(const MixBlock& block, float* input, bool& held);

    System* m_System;
    Role m_Role;
    FMOD_DSP_DESCRIPTION m_Description;
    FMOD_DSP_STATE m_State;
    void* m_UserData;
    UnitList m_Inputs;
    UnitList m_Outputs;
    std::vector<DSPConnection*, AudioKitAllocator<DSPConnection*>> m_Connections;
    bool m_Active = true;
    bool m_Bypass = false;
    float m_FaderGain = 1.0f;
    uint64_t m_MixedBlock = UINT64_MAX;
    float* m_Result = nullptr;
    // The result is a scratch buffer that its one reader may give back.
    bool m_ResultGivable = false;
    // The gain the next output goes to the room reverb's send at; 0 for none.
    float m_RoomSend = 0.0f;
};
}  // namespace FMOD
