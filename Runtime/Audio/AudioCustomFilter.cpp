// The script filter's unit, its read callback and the bypass flags kept
// across a kit restart.
#include "Runtime/Audio/AudioCustomFilter.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <vector>

#include "Platform/AudioKit/DSP.h"
#include "Platform/AudioKit/System.h"
#include "Runtime/Audio/AudioFilterUnits.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioResultCheck.h"
#include "Runtime/Audio/AudioScriptBufferManager.h"
#include "Runtime/Audio/AudioScriptingHooks.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Core/Assert.h"

namespace
{
// The lines the kit errors of creation and release name.
constexpr int kCreateDSPLine = 71;
constexpr int kReleaseDSPLine = 92;

// Live filters, made and destroyed on the main thread.
std::vector<AudioCustomFilter*>& LiveFilters()
{
    // Built on first use, so a filter constructed early still finds the list ready.
    static std::vector<AudioCustomFilter*> filters;
    return filters;
}

void PassThrough(const float* in, float* out, size_t samples)
{
    // Equal pointers mean the block is already in place; memmove also copes with buffers that
    // partly overlap.
    if (in != out)
        std::memmove(out, in, samples * sizeof(float));
}
}  // namespace

AudioCustomFilter::AudioCustomFilter(MonoBehaviour* behaviour) : m_Behaviour(behaviour)
{
    MOXEL_ASSERT_MSG(behaviour != nullptr, "A script filter needs its behaviour");
    // Listed even if Init makes no unit, so RestoreBypassStates can still reach this filter and
    // make one later.
    LiveFilters().push_back(this);
    Init();
}

AudioCustomFilter::~AudioCustomFilter()
{
    Cleanup();
    std::vector<AudioCustomFilter*>& filters = LiveFilters();
    filters.erase(std::remove(filters.begin(), filters.end(), this), filters.end());
}

void AudioCustomFilter::Init()
{
    // Leaving m_DSP null is not final: GetOrCreateDSP runs Init again on its next call.
    if (IsAudioUnavailable() || m_DSP != nullptr)
        return;
    AudioManager& manager = GetAudioManager();
    // Made here on the main thread, so the mixer thread only ever finds it.
    manager.GetScriptBufferManager();
    FMOD_DSP_DESCRIPTION dspdesc{};
    dspdesc.read = &AudioCustomFilter::ReadCallback;
    // The way back from the unit to its filter: ReadCallback and FromDSP both start from this
    // pointer.
    dspdesc.userdata = this;
    if (CheckFMODCall(manager.GetFMODSystem()->createDSP(&dspdesc, &m_DSP), kSourcePath, kCreateDSPLine,
                      "GetAudioManager().GetFMODSystem()->createDSP(&dspdesc, &m_DSP)") != FMOD_OK)
    {
        // Reset so that a failed creation reads as "no unit" everywhere and can be tried again.
        m_DSP = nullptr;
        return;
    }
    // A bypassed unit does not run its read callback, so the script gets no blocks until the flag
    // is cleared.
    m_DSP->setBypass(true);
}

FMOD::DSP* AudioCustomFilter::GetOrCreateDSP()
{
    if (m_DSP == nullptr)
        Init();
    return m_DSP;
}

void AudioCustomFilter::Cleanup()
{
    if (m_DSP == nullptr)
        return;
    // The source stops while the unit still exists; the links to the source and the listener are
    // cleared only after that, and the unit goes last.
    if (m_PlayingSource != nullptr)
        m_PlayingSource->Stop(true);
    m_PlayingSource = nullptr;
    m_HeldByListener = false;
    // The kit's release waits for the block being mixed, so no callback of
    // this unit outlives it.
    CheckFMODCall(m_DSP->release(), kSourcePath, kReleaseDSPLine, "m_DSP->release()");
    m_DSP = nullptr;
}

AudioCustomFilter* AudioCustomFilter::FromDSP(FMOD::DSP* unit)
{
    if (unit == nullptr)
        return nullptr;
    void* userData = nullptr;
    if (unit->getUserData(&userData) != FMOD_OK || userData == nullptr)
        return nullptr;
    const std::vector<AudioCustomFilter*>& filters = LiveFilters();
    // User data alone proves nothing, since other units carry their own (a plug-in's DSP holds an
    // AudioEffectState). The pointer is therefore only compared with the live filters and not
    // dereferenced until it is found among them; the m_DSP test then confirms that the unit is the
    // filter's current one.
    auto found = std::find(filters.begin(), filters.end(), static_cast<AudioCustomFilter*>(userData));
    return found != filters.end() && (*found)->m_DSP == unit ? *found : nullptr;
}

// A filter without a unit keeps the flag it saved before, which is false at first.
void AudioCustomFilter::SaveBypassStates()
{
    for (AudioCustomFilter* filter : LiveFilters())
        if (filter->m_DSP != nullptr)
            filter->m_DSP->getBypass(&filter->m_SavedBypassState);
}

// Init makes each new unit bypassed, so the saved flag has to be set after the unit is made.
// Expects SaveBypassStates to have run while the old units still existed.
void AudioCustomFilter::RestoreBypassStates()
{
    for (AudioCustomFilter* filter : LiveFilters())
        if (FMOD::DSP* unit = filter->GetOrCreateDSP())
            unit->setBypass(filter->m_SavedBypassState);
}

// Only the units go. The filters stay listed, which is what lets RestoreBypassStates make their
// units again.
void AudioCustomFilter::ReleaseAll()
{
    for (AudioCustomFilter* filter : LiveFilters())
        filter->Cleanup();
}

void AudioCustomFilter::InstallFilterUnitQueries()
{
    // Starts from the queries already installed and replaces only the ones set here, so the rest
    // of the table survives.
    AudioFilterUnitQueries queries = GetAudioFilterUnitQueries();
    queries.scriptFilterOf = +[](FMOD::DSP* unit) -> void* {
        return FromDSP(unit);
    };
    queries.isPlayedBySource = +[](void* filter) {
        // The queries pass filters as untyped pointers and cast them back unchecked, so the
        // argument must be a non-null result of scriptFilterOf.
        return static_cast<AudioCustomFilter*>(filter)->m_PlayingSource != nullptr;
    };
    queries.isHeldByListener = +[](void* filter) {
        return static_cast<AudioCustomFilter*>(filter)->m_HeldByListener;
    };
    queries.setPlayedBySource = +[](void* filter, AudioSource* source) {
        static_cast<AudioCustomFilter*>(filter)->m_PlayingSource = source;
    };
    queries.setHeldByListener = +[](void* filter, bool held) {
        static_cast<AudioCustomFilter*>(filter)->m_HeldByListener = held;
    };
    SetAudioFilterUnitQueries(queries);
}

FMOD_RESULT AudioCustomFilter::ReadCallback(FMOD_DSP_STATE* state, float* inBuffer, float* outBuffer,
                                            unsigned int length, int inChannels, int)
{
    // Samples count every channel: 512 frames of 2 channels are 1024 floats. A negative channel
    // count is taken as 0, so the cast cannot turn it into a huge size.
    const size_t samples = static_cast<size_t>(length) * static_cast<size_t>(std::max(inChannels, 0));
    void* userData = nullptr;
    if (state == nullptr || state->instance == nullptr || state->instance->getUserData(&userData) != FMOD_OK ||
        userData == nullptr)
    {
        PassThrough(inBuffer, outBuffer, samples);
        return FMOD_OK;
    }
    auto* filter = static_cast<AudioCustomFilter*>(userData);
    const AudioScriptingHooks& hooks = GetAudioScriptingHooks();
    AudioManager* manager = GetAudioManagerPtr();
    // Asked again for every block, so disabling the component takes effect at the next block
    // without any change to the graph.
    if (hooks.isBehaviourEnabled == nullptr || hooks.invokeFilterRead == nullptr || manager == nullptr ||
        !hooks.isBehaviourEnabled(*filter->m_Behaviour))
    {
        PassThrough(inBuffer, outBuffer, samples);
        return FMOD_OK;
    }
    // The three guards end in reverse order: the lease first, then the mutex, then the thread
    // scope. The array is thus given up while the lock is still held.
    AudioScriptThreadScope attached;
    AudioScriptBufferManager& buffers = manager->GetScriptBufferManager();
    // Held through the script call as well, because the leased array must not be used for another
    // block until the output has been copied out of it.
    std::lock_guard<std::mutex> lock(buffers.GetDSPFilterArrayMutex());
    const AudioScriptBufferManager::Lease lease = buffers.GetDSPFilterArray(static_cast<int32_t>(samples));
    const AudioScriptArray& array = lease.Get();
    // Both copies below move exactly this many floats, so an array of any other length is refused.
    if (!array || static_cast<size_t>(array.length) != samples)
    {
        PassThrough(inBuffer, outBuffer, samples);
        return FMOD_OK;
    }
    std::memcpy(array.elements, inBuffer, samples * sizeof(float));
    // The output is written from the array only on success; whatever a failed call left in the
    // array is discarded and the input goes out instead.
    if (hooks.invokeFilterRead(*filter->m_Behaviour, array, inChannels))
        std::memcpy(outBuffer, array.elements, samples * sizeof(float));
    else
        PassThrough(inBuffer, outBuffer, samples);
    return FMOD_OK;
}
