// The audio manager's kit start, output selection with its fallbacks, the
// channel-group tree, the master DSP, the reverb routing, the close in its
// order, and the kit's system callback.
#include <cstdlib>
#include <cstring>

#include "Platform/AudioKit/AudioKitMemory.h"
#include "Platform/AudioKit/ChannelGroup.h"
#include "Platform/AudioKit/DSP.h"
#include "Platform/AudioKit/System.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioCustomFilter.h"
#include "Runtime/Audio/AudioEffectPlugin.h"
#include "Runtime/Audio/AudioKitCallbacks.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioMixerHooks.h"
#include "Runtime/Audio/AudioPlayerQueries.h"
#include "Runtime/Audio/AudioResultCheck.h"
#include "Runtime/Audio/AudioReverbZone.h"
#include "Runtime/Audio/AudioScriptBufferManager.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Audio/GlobalDSPClock.h"
#include "Runtime/Audio/sound/SoundManager.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Support/CommandLine.h"

namespace
{
// CheckFMODResult appends the kit's error text straight after these prefixes, so each of them ends
// with a space. The two fallback texts are logged whole, and the device text takes the error
// through its %s.
constexpr char kFailedToInitialize[] = "FMOD failed to initialize ... ";
constexpr char kFailedSystemCallbacks[] = "FMOD failed to setup system callbacks ... ";
constexpr char kFailedChannelCallbacks[] = "FMOD failed to setup channel callbacks ... ";
constexpr char kFailedChannelGroups[] = "FMOD failed to setup channel groups ... ";
constexpr char kFailedDriverCount[] = "FMOD failed to get number of drivers ... ";
constexpr char kFailedNoSound[] = "FMOD failed to initialize nosound device ... ";
constexpr char kFailedDriverCaps[] = "FMOD failed to get driver capabilities ... ";
constexpr char kFailedSpeakerMode[] = "FMOD failed to set speaker mode ... ";
constexpr char kFailedGetBuffer[] = "FMOD failed to get DSP Buffer size ... ";
constexpr char kFailedSetBuffer[] = "FMOD failed to set DSP Buffer size ... ";
constexpr char kSpeakerModeFallback[] =
    "FMOD could not set speaker mode to the one specified in the project settings. Falling back to stereo.";
constexpr char kNullOutputFallback[] =
    "FMOD failed to initialize the output device, attempting to initialize the null output.";
// clang-format off
constexpr char kDefaultDeviceFailed[] = "Default audio device was changed, but the audio system failed to initialize it (%s). Attempting to reset sound system.";
// clang-format on
constexpr unsigned int kStreamBufferSize = 64000;
// Passed to setSoftwareFormat as the largest channel count an input sound may have; it does not
// limit how many voices play.
constexpr int kMaximumInputChannels = 8;
constexpr char kMasterDSPName[] = "MasterDSP";

// The session categories of the kit's phone output: recording-capable,
// silencing other audio, ambient.
constexpr int kSessionRecording = 4;
constexpr int kSessionSoloAmbient = 2;
constexpr int kSessionAmbient = 1;

// Pass-through unit at the head of the master group that drives the shared clock. The kit calls it
// for each mixed block, outside the main thread's control, so it must not block or allocate.
int MasterDSPProcess(AudioEffectState* state, float* in, float* out, unsigned int frames, int inChannels, int)
{
    // The unit keeps no state of its own: effectdata has to be the GlobalDSPClock that InitFMOD
    // hands to CreateDSP, and that clock must outlive the unit.
    auto* clock = static_cast<GlobalDSPClock*>(state->effectdata);
    // The tick counts frames, not single samples: a stereo block of 1024 frames adds 1024 here,
    // while the copy below moves 2048 floats. The add is atomic because other threads may read the
    // tick; relaxed order is enough, as no other data is published through it.
    clock->tick.fetch_add(frames, std::memory_order_relaxed);
    std::memcpy(out, in, sizeof(float) * frames * static_cast<size_t>(inChannels));
    return 0;
}

// Describes the master unit to AudioEffectPlugin. Only the sizes, the name and the process
// callback are set; the other fields stay zero from the value initialization.
AudioEffectDefinition MasterDSPDefinition()
{
    AudioEffectDefinition definition{};
    definition.structsize = AudioEffectDefinition::kStructureSize;
    definition.paramstructsize = AudioEffectDefinition::kParameterStructureSize;
    // Copying at most size - 1 characters keeps the last byte zero, so the name is terminated at
    // any length.
    std::strncpy(definition.name, kMasterDSPName, sizeof(definition.name) - 1);
    definition.process = &MasterDSPProcess;
    return definition;
}

// Follows a change of the device list by moving the kit to driver 0. The manager hears of the
// change with false first, and a second time with true if the switch failed, which asks for a
// reset.
FMOD_RESULT FMODSystemCallback(FMOD::System* system, FMOD_SYSTEM_CALLBACKTYPE type, void*, void*)
{
    if (type != FMOD_SYSTEM_CALLBACKTYPE_DEVICELISTCHANGED)
        return FMOD_OK;
    int drivers = 0;
    // FMOD_OK is zero, so the condition holds for errors only.
    if (FMOD_RESULT result = system->getNumDrivers(&drivers))
        return result;
    // With no driver left there is nothing to switch to: the output stays as it is and the manager
    // is not told.
    if (drivers == 0)
        return FMOD_OK;
    const FMOD_RESULT result = system->setDriver(0);
    // The manager can be absent; the driver switch and the warning do not depend on it.
    AudioManager* manager = GetAudioManagerPtr();
    if (manager != nullptr)
        manager->OnDeviceListChanged(false);
    if (result != FMOD_OK)
    {
        LogWarning(FormatString(kDefaultDeviceFailed, FMOD_ErrorString(result)).c_str());
        if (manager != nullptr)
            manager->OnDeviceListChanged(true);
        return result;
    }
    return FMOD_OK;
}

}  // namespace

// A success leaves the stored error alone, so GetLastErrorString and GetLastFMODErrorResult
// describe the latest failure, not the latest call.
bool AudioManager::CheckFMODResult(FMOD_RESULT result, const char* message)
{
    if (result == FMOD_OK)
        return true;
    m_LastErrorString = FMOD_ErrorString(result);
    m_LastFMODErrorResult = result;
    LogMessage((std::string(message) + m_LastErrorString).c_str(), 0, kSourcePath, __LINE__, kLogModeError);
    return false;
}

// Starts the kit in a fixed order: system object, output, callbacks, clock, master unit, group
// tree, reverb routing. A failed step returns false at once and keeps what was already made. The
// system object survives CloseFMOD, so a later start reuses it and repeats only the rest.
bool AudioManager::InitFMOD()
{
    if (m_DisableAudio)
        return false;
    const std::string debugLevel = GetCommandLineOptionValue("fmoddebuglevel");
    // atoi gives 0 for text that does not begin with a number, so such a value sets level 0.
    FMOD::Debug_SetLevel(static_cast<unsigned int>(std::atoi(debugLevel.c_str())));
    if (m_FMODSystem == nullptr)
    {
        // The kit accepts its memory callbacks only before the first system is created, hence the
        // place of this call inside the null check.
        FMOD::Memory_Initialize(nullptr, 0, &AudioKitMemoryAlloc, &AudioKitMemoryRealloc, &AudioKitMemoryFree,
                                FMOD_MEMORY_ALL);
        if (!CheckFMODResult(FMOD::System_Create(&m_FMODSystem), kFailedToInitialize))
        {
            // Keeps the pointer null after a failed creation, so the next InitFMOD tries to create
            // the system again.
            m_FMODSystem = nullptr;
            return false;
        }
        m_FMODSystem->setFileSystem(&AudioKitFileOpen, &AudioKitFileClose, &AudioKitFileRead, &AudioKitFileSeek,
                                    nullptr, nullptr, -1);
    }
    // InitOutput ends with the kit's own init call. The master group and the DSP clock read below
    // need an initialized system.
    if (!InitOutput())
        return false;
    // The size is counted in raw bytes, that is in encoded file data before decoding.
    if (!CheckFMODResult(m_FMODSystem->setStreamBufferSize(kStreamBufferSize, FMOD_TIMEUNIT_RAWBYTES),
                         kFailedToInitialize))
        return false;
    if (!CheckFMODResult(m_FMODSystem->setCallback(&FMODSystemCallback), kFailedSystemCallbacks))
        return false;
    if (!CheckFMODResult(m_FMODSystem->set3DRolloffCallback(&AudioSource::RolloffCallback), kFailedChannelCallbacks))
        return false;
    // The kit owns this group; the manager only borrows the pointer, and CloseFMOD clears it
    // without a release.
    if (!CheckFMODResult(m_FMODSystem->getMasterChannelGroup(&m_ChannelGroup_FMODMaster), kFailedChannelGroups))
        return false;

    // The shared clock is seeded before the master unit exists, so that unit's first block adds to
    // the kit's current time.
    GlobalDSPClock& clock = GetGlobalDSPClock();
    int rate = 0;
    m_FMODSystem->getSoftwareFormat(&rate, nullptr, nullptr, nullptr, nullptr, nullptr);
    clock.sampleRate.store(static_cast<uint32_t>(rate), std::memory_order_relaxed);
    unsigned int high = 0;
    unsigned int low = 0;
    m_FMODSystem->getDSPClock(&high, &low);
    // The kit returns its 64-bit clock in two halves. For example, high = 1 and low = 5 give
    // 4294967296 + 5 = 4294967301. The cast before the shift matters, since shifting a 32-bit
    // value by 32 is undefined.
    clock.tick.store((static_cast<uint64_t>(high) << 32) | low, std::memory_order_relaxed);

    {
        const AudioEffectDefinition definition = MasterDSPDefinition();
        AudioEffectPlugin plugin(definition, false);
        FMOD::DSP* masterDSP = plugin.CreateDSP(m_FMODSystem, &clock, nullptr);
        // A null unit does not fail the start; the groups are still built, but nothing in this
        // sequence then advances the clock's tick.
        if (masterDSP != nullptr)
            FMOD_CHECK(m_ChannelGroup_FMODMaster->addDSP(masterDSP, nullptr), kSourcePath,
                       "m_ChannelGroup_FMODMaster->addDSP(masterDSP, NULL)");
    }

    // Holds the addresses of the members, so the loop below fills the members themselves.
    const struct
    {
        const char* name;
        FMOD::ChannelGroup** group;
    } groups[] = {
        {"FX_IgnoreVol", &m_ChannelGroup_FX_IgnoreVolume},
        {"FX_UseVol", &m_ChannelGroup_FX_UseVolume},
        {"NoFX_IgnoreVol", &m_ChannelGroup_NoFX_IgnoreVolume},
        {"NoFX_UseVol", &m_ChannelGroup_NoFX_UseVolume},
    };
    for (const auto& group : groups)
        if (!CheckFMODResult(m_FMODSystem->createChannelGroup(group.name, group.group), kFailedChannelGroups))
            return false;
    // Copies the group pointers by value, so this table must be built after the loop that creates
    // the groups. Each UseVol group hangs under its IgnoreVol group: a volume set on the child
    // leaves sounds played directly in the parent untouched, while a change on the parent reaches
    // both.
    const struct
    {
        FMOD::ChannelGroup* parent;
        FMOD::ChannelGroup* child;
    } tree[] = {
        {m_ChannelGroup_FMODMaster, m_ChannelGroup_FX_IgnoreVolume},
        {m_ChannelGroup_FX_IgnoreVolume, m_ChannelGroup_FX_UseVolume},
        {m_ChannelGroup_FMODMaster, m_ChannelGroup_NoFX_IgnoreVolume},
        {m_ChannelGroup_NoFX_IgnoreVolume, m_ChannelGroup_NoFX_UseVolume},
    };
    for (const auto& link : tree)
        if (!CheckFMODResult(link.parent->addGroup(link.child), kFailedChannelGroups))
            return false;

    // Runs after the tree is linked, because the routing finds its target by walking the inputs
    // below the master group's head.
    RerouteSFXReverb();
    m_AppliedConfiguration = m_RequestedConfiguration;
    m_SoundManager = LabelNewObject<SoundManager>(kMemAudioId);
    // Set last, so the flag is true only after a start in which each checked step succeeded.
    m_IsKitRunning = true;
    return true;
}

// Chooses the driver, speaker mode, buffer, rate and voice counts, then initializes the kit. The
// kit takes these settings only before init, so a new setting belongs above that call.
bool AudioManager::InitOutput()
{
    int driverCount = 0;
    if (!CheckFMODResult(m_FMODSystem->getNumDrivers(&driverCount), kFailedDriverCount))
        return false;
    // A machine without a sound device is not an error: the kit runs on the silent output, and
    // only a failure to select that output stops the start.
    if (driverCount == 0 && !CheckFMODResult(m_FMODSystem->setOutput(FMOD_OUTPUTTYPE_NOSOUND), kFailedNoSound))
        return false;

    int driver = 0;
    m_FMODSystem->getDriver(&driver);
    FMOD_CAPS caps = FMOD_CAPS_NONE;
    FMOD_SPEAKERMODE controlPanelMode = FMOD_SPEAKERMODE_STEREO;
    if (!CheckFMODResult(m_FMODSystem->getDriverCaps(driver, &caps, nullptr, nullptr, &controlPanelMode),
                         kFailedDriverCaps))
        return false;
    m_ControlPanelSpeakerMode = controlPanelMode;

    m_AppliedConfiguration = m_RequestedConfiguration;
    // Lowers the requested mode to what the device reports. A 5.1 request on a stereo device
    // becomes stereo, while a stereo request on a 5.1 device stays stereo.
    // FMOD_SPEAKERMODE_STEREO_LAYOUT is exempt from the comparison and is passed on as requested.
    int speakerMode = m_RequestedConfiguration.speakerMode;
    if (m_ControlPanelSpeakerMode < speakerMode && speakerMode != FMOD_SPEAKERMODE_STEREO_LAYOUT)
        speakerMode = m_ControlPanelSpeakerMode;

    FMOD_IPHONE_EXTRADRIVERDATA session{};
    // Recording wins when both settings are on. Mixing with other audio is the exact opposite of
    // the override setting, whichever category was picked.
    session.sessionCategory = AudioPrepareIOSForRecording() ? kSessionRecording
                              : AudioOverrideIPodMusic()    ? kSessionSoloAmbient
                                                            : kSessionAmbient;
    session.forceSpeakerOutput = false;
    session.forceMixWithOthers = !AudioOverrideIPodMusic();

    FMOD_RESULT result = m_FMODSystem->setSpeakerMode(static_cast<FMOD_SPEAKERMODE>(speakerMode));
    if (result != FMOD_OK)
    {
        LogWarning(kSpeakerModeFallback);
        result = m_FMODSystem->setSpeakerMode(FMOD_SPEAKERMODE_STEREO);
    }
    // Checks whichever call came last: the first one if it succeeded, else the stereo fallback.
    // Only a refused fallback ends the start.
    if (!CheckFMODResult(result, kFailedSpeakerMode))
        return false;

    // A size of 0 keeps the kit's own buffer length. Otherwise only the length changes and the
    // count is read and handed back: with 4 buffers of 1024, a request for 256 gives 4 buffers of
    // 256.
    if (m_RequestedConfiguration.dspBufferSize != 0)
    {
        unsigned int length = 0;
        int bufferCount = 0;
        if (!CheckFMODResult(m_FMODSystem->getDSPBufferSize(&length, &bufferCount), kFailedGetBuffer))
            return false;
        if (!CheckFMODResult(m_FMODSystem->setDSPBufferSize(
                                 static_cast<unsigned int>(m_RequestedConfiguration.dspBufferSize), bufferCount),
                             kFailedSetBuffer))
            return false;
    }

    int currentRate = 0;
    FMOD_SOUND_FORMAT format = FMOD_SOUND_FORMAT_NONE;
    FMOD_DSP_RESAMPLER resampler = FMOD_DSP_RESAMPLER_LINEAR;
    // setSoftwareFormat replaces all its values together, so the current format and resampler are
    // read here to be passed back unchanged.
    if (!CheckFMODResult(m_FMODSystem->getSoftwareFormat(&currentRate, &format, nullptr, nullptr, &resampler, nullptr),
                         kFailedDriverCaps))
        return false;
    // A rate of 0 means the kit's current one: with the kit at 48000, a request of 0 gives 48000,
    // and a request of 44100 gives 44100 unless the kit rejects it, in which case the next call
    // returns to 48000.
    const int rate = m_RequestedConfiguration.sampleRate != 0 ? m_RequestedConfiguration.sampleRate : currentRate;
    result = m_FMODSystem->setSoftwareFormat(rate, format, 0, kMaximumInputChannels, resampler);
    if (result == FMOD_ERR_INVALID_PARAM)
        result = m_FMODSystem->setSoftwareFormat(currentRate, format, 0, kMaximumInputChannels, resampler);
    if (!CheckFMODResult(result, kFailedDriverCaps))
        return false;

    // Real voices are the ones mixed at a time; the virtual count given to init limits how many
    // channels can exist. With the defaults, 512 sounds may play while 32 are mixed.
    m_FMODSystem->setSoftwareChannels(m_RequestedConfiguration.realVoiceCount);

    const FMOD_INITFLAGS flags = IsCommandLineOptionSet("fmodprofiler") ? FMOD_INIT_ENABLE_PROFILE : FMOD_INIT_NORMAL;
    result = m_FMODSystem->init(m_RequestedConfiguration.virtualVoiceCount, flags, &session);
    // The profiler opens a network socket. When that fails, the kit is started once more without
    // it, so a busy port does not cost the program its audio.
    if (result == FMOD_ERR_NET_SOCKET_ERROR)
        result = m_FMODSystem->init(m_RequestedConfiguration.virtualVoiceCount, FMOD_INIT_NORMAL, &session);
    // Last resort for a device that cannot be opened. If the silent output starts, the method
    // still returns true, so a true result does not mean that anything can be heard.
    if (result != FMOD_OK)
    {
        LogMessage(kNullOutputFallback, 0, kSourcePath, __LINE__, kLogModeError);
        m_FMODSystem->setOutput(FMOD_OUTPUTTYPE_NOSOUND);
        result = m_FMODSystem->init(m_RequestedConfiguration.virtualVoiceCount, flags, &session);
        if (!CheckFMODResult(result, kFailedToInitialize))
            return false;
    }
    return true;
}

// Moves the kit's reverb units from beside the master group to below it, so their output passes
// through the master group's units. The target is the first input of the first input of the
// group's head; the units are looked for among the inputs of the head's parent.
void AudioManager::RerouteSFXReverb()
{
    if (m_FMODSystem == nullptr)
        return;
    FMOD_CHECK(m_FMODSystem->update(), kSourcePath, "m_FMODSystem->update()");
    if (m_ChannelGroup_FMODMaster == nullptr)
        return;
    FMOD::DSP* dspMaster = nullptr;
    FMOD_CHECK(m_ChannelGroup_FMODMaster->getDSPHead(&dspMaster), kSourcePath,
               "m_ChannelGroup_FMODMaster->getDSPHead(&dspMaster)");
    if (dspMaster == nullptr)
        return;
    FMOD::DSP* dspMasterParent = nullptr;
    FMOD_CHECK(dspMaster->getOutput(0, &dspMasterParent, nullptr), kSourcePath,
               "dspMaster->getOutput(0, &dspMasterParent, NULL)");
    FMOD::DSP* dspTarget = nullptr;
    FMOD_CHECK(dspMaster->getInput(0, &dspTarget, nullptr), kSourcePath, "dspMaster->getInput(0, &dspTarget, NULL)");
    // The same variable serves as object and result: it steps from the head's first input to that
    // unit's own first input, and may end up null.
    if (dspTarget != nullptr)
        FMOD_CHECK(dspTarget->getInput(0, &dspTarget, nullptr), kSourcePath,
                   "dspTarget->getInput(0, &dspTarget, NULL)");
    if (dspMasterParent == nullptr)
        return;
    int numInputs = 0;
    FMOD_CHECK(dspMasterParent->getNumInputs(&numInputs), kSourcePath, "dspMasterParent->getNumInputs(&numInputs)");
    for (int n = 0; n < numInputs; ++n)
    {
        FMOD::DSP* dspToBeRerouted = nullptr;
        FMOD_CHECK(dspMasterParent->getInput(n, &dspToBeRerouted, nullptr), kSourcePath,
                   "dspMasterParent->getInput(n, &dspToBeRerouted, NULL)");
        if (dspToBeRerouted == nullptr)
            continue;
        char namebuf[32] = {};
        FMOD_CHECK(dspToBeRerouted->getInfo(namebuf, nullptr, nullptr, nullptr, nullptr), kSourcePath,
                   "dspToBeRerouted->getInfo(namebuf, NULL, NULL, NULL, NULL)");
        // The null target is tested before anything is disconnected; otherwise a reverb would lose
        // its output with nowhere to go.
        if (std::strcmp(namebuf, "SFX Reverb") != 0 || dspTarget == nullptr)
            continue;
        // The arguments are inputs, then outputs: the unit drops its outputs and keeps whatever
        // feeds it.
        FMOD_CHECK(dspToBeRerouted->disconnectAll(false, true), kSourcePath,
                   "dspToBeRerouted->disconnectAll(false, true)");
        FMOD_CHECK(dspTarget->addInput(dspToBeRerouted, nullptr), kSourcePath,
                   "dspTarget->addInput(dspToBeRerouted, NULL)");
        // The parent lost an input: the next one moved to this index.
        --n;
        // With 3 inputs and the reverb at index 1, n goes back to 0 and the count to 2; the loop
        // then looks at index 1 again, which now holds the former third input.
        --numInputs;
    }
}

// Takes the kit down from its users inwards: components and mixers, then groups, then clip sounds,
// then the kit itself. It searches the loaded objects by class rather than walking the registries,
// so unregistered ones release their kit objects too.
void AudioManager::CloseFMOD()
{
    if (m_FMODSystem == nullptr)
        return;
    // Must stay ahead of the releases below, which take away the units whose bypass states are
    // saved.
    AudioCustomFilter::SaveBypassStates();
    ObjectPointerList sources;
    Object::FindAllDerivedObjects(AudioSource::kClassID, &sources, false);
    for (Object* source : sources)
        static_cast<AudioSource*>(source)->Cleanup();
    ObjectPointerList listeners;
    Object::FindAllDerivedObjects(AudioListener::kClassID, &listeners, false);
    for (Object* listener : listeners)
        static_cast<AudioListener*>(listener)->ReleaseFilterDSPs();
    // Script filters outside every chain release their units too.
    AudioCustomFilter::ReleaseAll();
    ObjectPointerList zones;
    Object::FindAllDerivedObjects(AudioReverbZone::kClassID, &zones, false);
    for (Object* zone : zones)
        static_cast<AudioReverbZone*>(zone)->ReleaseReverb();
    // The hooks are null until a mixer implementation is installed; then there are no runtimes to
    // release.
    if (IAudioMixers* mixers = GetAudioMixerHooks())
        mixers->ReleaseAllRuntimes();
    // Addresses of the members again, so each one is cleared as its group is released. After a
    // start that failed midway some can still be null, and the loop skips their release.
    FMOD::ChannelGroup** groups[] = {&m_ChannelGroup_FX_IgnoreVolume, &m_ChannelGroup_NoFX_IgnoreVolume,
                                     &m_ChannelGroup_FX_UseVolume, &m_ChannelGroup_NoFX_UseVolume};
    for (FMOD::ChannelGroup** group : groups)
    {
        if (*group != nullptr)
            FMOD_CHECK((*group)->release(), kSourcePath, "channelGroup->release()");
        *group = nullptr;
    }
    m_ChannelGroup_FMODMaster = nullptr;
    // The sounds go after the sources have been cleaned up, so no source is left holding a channel
    // on a released sound.
    ObjectPointerList clips;
    Object::FindAllDerivedObjects(AudioClip::kClassID, &clips, false);
    for (Object* clip : clips)
        static_cast<AudioClip*>(clip)->ReleaseSound();
    LabelDeleteObject(m_SoundManager, kMemAudioId);
    m_SoundManager = nullptr;
    FMOD_CHECK(m_FMODSystem->close(), kSourcePath, "m_FMODSystem->close()");
    // After the close: a script reader may run on the kit's thread until then.
    LabelDeleteObject(m_ScriptBufferManager, kMemAudioId);
    m_ScriptBufferManager = nullptr;
    // m_FMODSystem stays set, so a non-null system does not prove that the kit runs; this flag
    // tells the two states apart.
    m_IsKitRunning = false;
}
