// The system's configuration, its start and close, and the block loop of the mix.
#include "Platform/AudioKit/System.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "Platform/AudioKit/AudioKitDevice.h"
#include "Platform/AudioKit/AudioKitFaults.h"
#include "Platform/AudioKit/BuiltInEffects.h"
#include "Platform/AudioKit/Channel.h"
#include "Platform/AudioKit/ChannelGroup.h"
#include "Platform/AudioKit/DSP.h"
#include "Platform/AudioKit/Reverb.h"
#include "Platform/AudioKit/Sound.h"

namespace
{
// The sample rates in hertz that setSoftwareFormat accepts and getDriverCaps reports, both ends
// included.
constexpr int kMinimumRate = 8000;
constexpr int kMaximumRate = 192000;
// The bounds of one mix block in frames, both ends included, checked by setDSPBufferSize.
constexpr unsigned int kMinimumBlock = 16;
constexpr unsigned int kMaximumBlock = 8192;

// Shared by every System in the process. They are atomic because the mix may read them while
// another thread sets them.
std::atomic<FMOD_OUTPUTTYPE> g_AutodetectOutput{FMOD_OUTPUTTYPE_HEADLESS};
std::atomic<FMOD_CAPTURE_CALLBACK> g_Capture{nullptr};
std::atomic<void*> g_CaptureUserData{nullptr};
std::atomic<unsigned int> g_DebugLevel{0};

// The names in the order the driver list gives them. CheckDeviceList compares two such lists, so a
// changed order counts as a change too.
std::vector<std::string> DriverNames(FMOD_OUTPUTTYPE output)
{
    std::vector<AudioKitDriverEntry> drivers;
    AudioKitListDrivers(output, drivers);
    std::vector<std::string> names;
    for (const AudioKitDriverEntry& driver : drivers)
        names.push_back(driver.name);
    return names;
}
}  // namespace

void FMOD_SetAutodetectOutput(FMOD_OUTPUTTYPE output) { g_AutodetectOutput = output; }

void FMOD_SetCaptureCallback(FMOD_CAPTURE_CALLBACK callback, void* userdata)
{
    // The user data goes in before the callback, and MixFrames loads the two in the opposite
    // order, so a mix that sees the new callback also sees its user data.
    g_CaptureUserData = userdata;
    g_Capture = callback;
}

namespace FMOD
{
FMOD_RESULT System_Create(System** system)
{
    // FMOD_OK is zero, so the branch is taken only for a real failure. The test comes before any
    // argument check or change of state, here and in the calls below, so a call failed this way
    // leaves the system as it was.
    if (FMOD_RESULT failure = FMOD_TakeFailure(FMOD_KITCALL::System_Create))
        return failure;
    if (system == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *system = new System();
    return FMOD_OK;
}

FMOD_RESULT Debug_SetLevel(unsigned int level)
{
    g_DebugLevel = level;
    return FMOD_OK;
}

System::System() = default;

FMOD_RESULT System::release()
{
    // Does nothing on a system that was never started or is already closed, so release may follow
    // close. The object deletes itself here, and the caller's pointer is dead afterwards.
    close();
    delete this;
    return FMOD_OK;
}

// m_Output keeps FMOD_OUTPUTTYPE_AUTODETECT as it was set, and each call turns it into the
// process-wide choice, which is headless until FMOD_SetAutodetectOutput changes it.
FMOD_OUTPUTTYPE System::ResolvedOutput() const
{
    return m_Output == FMOD_OUTPUTTYPE_AUTODETECT ? g_AutodetectOutput.load() : m_Output;
}

FMOD_RESULT System::setOutput(FMOD_OUTPUTTYPE output)
{
    if (FMOD_RESULT failure = FMOD_TakeFailure(FMOD_KITCALL::System_setOutput))
        return failure;
    if (m_Initialized)
        return FMOD_ERR_INITIALIZED;
    // This range test relies on the order of the enumerators: an output type has to lie between
    // AUTODETECT and SDL to be accepted.
    if (output < FMOD_OUTPUTTYPE_AUTODETECT || output > FMOD_OUTPUTTYPE_SDL)
        return FMOD_ERR_INVALID_PARAM;
    m_Output = output;
    // A driver number is an index into the list of one output, so the old one means nothing for
    // the new output.
    m_Driver = 0;
    return FMOD_OK;
}

FMOD_RESULT System::getOutput(FMOD_OUTPUTTYPE* output)
{
    if (output == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *output = ResolvedOutput();
    return FMOD_OK;
}

FMOD_RESULT System::getNumDrivers(int* count)
{
    if (FMOD_RESULT failure = FMOD_TakeFailure(FMOD_KITCALL::System_getNumDrivers))
        return failure;
    if (count == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    std::vector<AudioKitDriverEntry> drivers;
    AudioKitListDrivers(ResolvedOutput(), drivers);
    *count = static_cast<int>(drivers.size());
    return FMOD_OK;
}

FMOD_RESULT System::getDriverInfo(int id, char* name, int namelen, void*)
{
    std::vector<AudioKitDriverEntry> drivers;
    AudioKitListDrivers(ResolvedOutput(), drivers);
    if (id < 0 || id >= static_cast<int>(drivers.size()))
        return FMOD_ERR_INVALID_PARAM;
    if (name != nullptr && namelen > 0)
    {
        // One byte is kept for the terminator: with namelen 5 the name "Headset" comes out as
        // "Head". A null name or a namelen of zero or less skips the copy, and the call still
        // succeeds if the id is valid.
        const size_t count = std::min(drivers[id].name.size(), static_cast<size_t>(namelen - 1));
        std::memcpy(name, drivers[id].name.data(), count);
        name[count] = '\0';
    }
    return FMOD_OK;
}

FMOD_RESULT System::getDriver(int* driver)
{
    if (driver == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *driver = m_Driver;
    return FMOD_OK;
}

FMOD_RESULT System::setDriver(int driver)
{
    if (FMOD_RESULT failure = FMOD_TakeFailure(FMOD_KITCALL::System_setDriver))
        return failure;
    std::vector<AudioKitDriverEntry> drivers;
    AudioKitListDrivers(ResolvedOutput(), drivers);
    if (driver < 0 || driver >= static_cast<int>(drivers.size()))
        return FMOD_ERR_INVALID_PARAM;
    // Before init the number is only remembered, and OpenDevice uses it later.
    m_Driver = driver;
    if (!m_Initialized)
        return FMOD_OK;
    // On a running system the same device object is closed and opened again on the new driver. The
    // graph, the channels and the clock are not touched, and the caller gets the result of the new
    // opening.
    m_Device->Close();
    return m_Device->Open(*this, m_Driver);
}

FMOD_RESULT System::getDriverCaps(int id, FMOD_CAPS* caps, int* minfrequency, int* maxfrequency,
                                  FMOD_SPEAKERMODE* controlpanelspeakermode)
{
    if (FMOD_RESULT failure = FMOD_TakeFailure(FMOD_KITCALL::System_getDriverCaps))
        return failure;
    std::vector<AudioKitDriverEntry> drivers;
    AudioKitListDrivers(ResolvedOutput(), drivers);
    if (id < 0 || id >= static_cast<int>(drivers.size()))
        return FMOD_ERR_INVALID_PARAM;
    // Multichannel means more than two speakers: a stereo driver reports FMOD_CAPS_NONE, one with
    // six channels FMOD_CAPS_OUTPUT_MULTICHANNEL. Each out pointer may be null when the caller
    // does not want that value.
    const FMOD_SPEAKERMODE mode = drivers[id].speakerMode;
    if (caps != nullptr)
        *caps = FMOD_SpeakerModeChannels(mode) > 2 ? FMOD_CAPS_OUTPUT_MULTICHANNEL : FMOD_CAPS_NONE;
    if (minfrequency != nullptr)
        *minfrequency = kMinimumRate;
    if (maxfrequency != nullptr)
        *maxfrequency = kMaximumRate;
    if (controlpanelspeakermode != nullptr)
        *controlpanelspeakermode = mode;
    return FMOD_OK;
}

FMOD_RESULT System::setSpeakerMode(FMOD_SPEAKERMODE mode)
{
    if (FMOD_RESULT failure = FMOD_TakeFailure(FMOD_KITCALL::System_setSpeakerMode))
        return failure;
    // init sizes the silence buffer and fixes m_MixChannels from this mode, so it may not change
    // while the system runs.
    if (m_Initialized)
        return FMOD_ERR_INITIALIZED;
    // A mode with no channels would give the mix blocks of no samples.
    if (FMOD_SpeakerModeChannels(mode) == 0)
        return FMOD_ERR_INVALID_PARAM;
    m_SpeakerMode = mode;
    return FMOD_OK;
}

FMOD_RESULT System::getSpeakerMode(FMOD_SPEAKERMODE* mode)
{
    if (mode == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *mode = m_SpeakerMode;
    return FMOD_OK;
}

FMOD_RESULT System::setDSPBufferSize(unsigned int bufferlength, int numbuffers)
{
    if (FMOD_RESULT failure = FMOD_TakeFailure(FMOD_KITCALL::System_setDSPBufferSize))
        return failure;
    // m_Silence is allocated in init for exactly this block length, and MixFrames never mixes a
    // longer block, so the length is fixed until close.
    if (m_Initialized)
        return FMOD_ERR_INITIALIZED;
    if (bufferlength < kMinimumBlock || bufferlength > kMaximumBlock || numbuffers < 1)
        return FMOD_ERR_INVALID_PARAM;
    m_BlockLength = bufferlength;
    m_BlockCount = numbuffers;
    return FMOD_OK;
}

FMOD_RESULT System::getDSPBufferSize(unsigned int* bufferlength, int* numbuffers)
{
    if (FMOD_RESULT failure = FMOD_TakeFailure(FMOD_KITCALL::System_getDSPBufferSize))
        return failure;
    if (bufferlength != nullptr)
        *bufferlength = m_BlockLength;
    if (numbuffers != nullptr)
        *numbuffers = m_BlockCount;
    return FMOD_OK;
}

FMOD_RESULT System::setSoftwareFormat(int samplerate, FMOD_SOUND_FORMAT format, int, int maxinputchannels,
                                      FMOD_DSP_RESAMPLER resamplemethod)
{
    if (FMOD_RESULT failure = FMOD_TakeFailure(FMOD_KITCALL::System_setSoftwareFormat))
        return failure;
    if (m_Initialized)
        return FMOD_ERR_INITIALIZED;
    // The mix works in floats only, so any other format is refused rather than converted.
    if (samplerate < kMinimumRate || samplerate > kMaximumRate || format != FMOD_SOUND_FORMAT_PCMFLOAT)
        return FMOD_ERR_INVALID_PARAM;
    m_SampleRate = samplerate;
    m_Resampler = resamplemethod;
    // A count outside 1 to kDefaultMaxInputChannels is not an error: the earlier value stays and
    // the call still answers FMOD_OK. The caller learns the value in force from getSoftwareFormat.
    if (maxinputchannels >= 1 && maxinputchannels <= kDefaultMaxInputChannels)
        m_MaxInputChannels = maxinputchannels;
    return FMOD_OK;
}

FMOD_RESULT System::getSoftwareFormat(int* samplerate, FMOD_SOUND_FORMAT* format, int* numoutputchannels,
                                      int* maxinputchannels, FMOD_DSP_RESAMPLER* resamplemethod, int* bits)
{
    if (FMOD_RESULT failure = FMOD_TakeFailure(FMOD_KITCALL::System_getSoftwareFormat))
        return failure;
    if (samplerate != nullptr)
        *samplerate = m_SampleRate;
    if (format != nullptr)
        *format = FMOD_SOUND_FORMAT_PCMFLOAT;
    if (numoutputchannels != nullptr)
        *numoutputchannels = FMOD_SpeakerModeChannels(m_SpeakerMode);
    if (maxinputchannels != nullptr)
        *maxinputchannels = m_MaxInputChannels;
    if (resamplemethod != nullptr)
        *resamplemethod = m_Resampler;
    if (bits != nullptr)
        *bits = 32;
    return FMOD_OK;
}

FMOD_RESULT System::setSoftwareChannels(int count)
{
    if (m_Initialized)
        return FMOD_ERR_INITIALIZED;
    if (count < 0)
        return FMOD_ERR_INVALID_PARAM;
    // The number of voices mixed at once, applied in ChooseRealVoices. It is separate from
    // m_MaxChannels, which limits how many channels may exist. Zero is allowed and leaves every
    // voice unheard.
    m_SoftwareChannels = count;
    return FMOD_OK;
}

FMOD_RESULT System::getSoftwareChannels(int* count)
{
    if (count == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *count = m_SoftwareChannels;
    return FMOD_OK;
}

FMOD_RESULT System::setStreamBufferSize(unsigned int size, FMOD_TIMEUNIT)
{
    if (FMOD_RESULT failure = FMOD_TakeFailure(FMOD_KITCALL::System_setStreamBufferSize))
        return failure;
    // The size is checked but not kept, so no later call depends on it.
    return size == 0 ? FMOD_ERR_INVALID_PARAM : FMOD_OK;
}

// Creates the device for the resolved output and opens it on m_Driver. Every output other than SDL
// gets the silent device. After a failure m_Device is null again, which close relies on when init
// has to back out.
FMOD_RESULT System::OpenDevice()
{
    const FMOD_OUTPUTTYPE output = ResolvedOutput();
    m_Device = output == FMOD_OUTPUTTYPE_SDL ? CreateAudioKitSDLDevice() : CreateAudioKitSilentDevice();
    FMOD_RESULT result = m_Device->Open(*this, m_Driver);
    if (result != FMOD_OK)
    {
        delete m_Device;
        m_Device = nullptr;
    }
    return result;
}

FMOD_RESULT System::init(int maxchannels, FMOD_INITFLAGS, void*)
{
    if (FMOD_RESULT failure = FMOD_TakeFailure(FMOD_KITCALL::System_init))
        return failure;
    if (m_Initialized)
        return FMOD_ERR_INITIALIZED;
    if (maxchannels < 0)
        return FMOD_ERR_INVALID_PARAM;
    std::vector<AudioKitDriverEntry> drivers;
    AudioKitListDrivers(ResolvedOutput(), drivers);
    // The list may be empty or may have shrunk since setDriver checked the number. With no drivers
    // at all even the default 0 fails here, before anything has been allocated.
    if (m_Driver >= static_cast<int>(drivers.size()))
        return FMOD_ERR_OUTPUT_INIT;
    // Zero is a valid limit: the system starts, but playSound and playDSP then answer
    // FMOD_ERR_CHANNEL_ALLOC.
    m_MaxChannels = maxchannels;
    m_MixChannels = FMOD_SpeakerModeChannels(m_SpeakerMode);
    // Zeros for one full block, frames times channels: 1024 frames in stereo take 2048 floats.
    // Shorter blocks use the front part of it.
    m_Silence.assign(static_cast<size_t>(m_BlockLength) * static_cast<size_t>(m_MixChannels), 0.0f);
    m_Master = new ChannelGroup(this, "master");
    m_Soundcard = new DSP(this, DSP::Role::kSoundcard, AudioKitUnitDescription("Soundcard"));
    m_Reverb = CreateRoomReverb();
    // The soundcard unit is the root that MixFrames pulls from. Its inputs are the head of the
    // master group and the room reverb, so whatever is to be heard must reach one of these two.
    m_Soundcard->Link(m_Master->GetHead());
    m_Soundcard->Link(m_Reverb);
    m_DSPClock = 0;
    // The starting point for CheckDeviceList. Without these two values the first update could
    // report a device change that never happened.
    m_HeadlessGeneration = AudioKitHeadlessGeneration();
    m_KnownDevices = DriverNames(ResolvedOutput());
    // The device may start mixing at once.
    m_Initialized = true;
    // m_Initialized has to be true before this call, because MixFrames returns without writing
    // anything while it is false. It also lets close do the full teardown if the opening fails, as
    // close returns at once on a system that is not initialized.
    if (FMOD_RESULT result = OpenDevice())
    {
        close();
        return result;
    }
    return FMOD_OK;
}

FMOD_RESULT System::close()
{
    if (!m_Initialized)
        return FMOD_OK;
    // The device goes first so that it asks for no more blocks while the graph is taken apart. It
    // is null here when init failed to open it.
    if (m_Device != nullptr)
    {
        m_Device->Close();
        delete m_Device;
        m_Device = nullptr;
    }
    // From here on playSound, createDSP and the other creating calls refuse with
    // FMOD_ERR_INITIALIZATION, so a callback that runs during the teardown cannot refill the lists
    // being emptied below.
    m_Initialized = false;
    m_PendingOpens.clear();
    // This loop and the ones after it end only because finishing or releasing an object takes it
    // off its list, through ForgetChannel, ForgetGroup, ForgetUnit and ForgetReverb. An object
    // that stayed listed would keep its loop running forever.
    while (!m_Channels.empty())
        m_Channels.back()->Finish();
    while (!m_Groups.empty())
        m_Groups.back()->release();
    // Units the owner left behind are released with their callbacks.
    while (!m_Units.empty())
        m_Units.back()->release();
    while (!m_Reverbs.empty())
        m_Reverbs.back()->release();
    // The master outlives the lists above, since ForgetGroup hands channels to it and UnhookUnit
    // calls it. It is set to null at once, which UnhookUnit tests for.
    m_Master->Destroy();
    m_Master = nullptr;
    m_Soundcard->Detach();
    m_Soundcard->Destroy();
    m_Reverb->Detach();
    m_Reverb->Destroy();
    m_Soundcard = nullptr;
    m_Reverb = nullptr;
    return FMOD_OK;
}

// Polls for a change on each update: the headless output compares a generation counter, SDL the
// list of names. Comparing names rather than counts also catches one device replaced by another,
// as when "A", "B" becomes "A", "C". The new state is stored before the callback, so one change is
// reported once.
void System::CheckDeviceList()
{
    const FMOD_OUTPUTTYPE output = ResolvedOutput();
    bool changed = false;
    if (output == FMOD_OUTPUTTYPE_HEADLESS)
    {
        const int generation = AudioKitHeadlessGeneration();
        changed = generation != m_HeadlessGeneration;
        m_HeadlessGeneration = generation;
    }
    else if (output == FMOD_OUTPUTTYPE_SDL)
    {
        std::vector<std::string> names = DriverNames(output);
        changed = names != m_KnownDevices;
        m_KnownDevices = std::move(names);
    }
    if (changed && m_Callback != nullptr)
        m_Callback(this, FMOD_SYSTEM_CALLBACKTYPE_DEVICELISTCHANGED, nullptr, nullptr);
}

FMOD_RESULT System::update()
{
    if (!m_Initialized)
        return FMOD_ERR_INITIALIZATION;
    // Positions are published before the device is pumped, so whatever Pump mixes already uses
    // them. Ended channels are collected after it, so a voice that ran out during this pump is
    // finished in the same update.
    Place3DChannels();
    PlaceReverbs();
    m_Device->Pump();
    FinishPendingOpens();
    FinishEndedChannels();
    CheckDeviceList();
    return FMOD_OK;
}

// Produces the requested frames in blocks of at most m_BlockLength: with a block length of 512, a
// request for 1000 frames becomes blocks of 512 and 488. The graph mutex is held for the whole
// call, so edits to the graph wait until all the blocks are done. A null out still mixes, feeds
// the capture callback and advances the clock.
void System::MixFrames(unsigned int frames, float* out)
{
    std::lock_guard<std::mutex> lock(m_GraphMutex);
    if (!m_Initialized)
        return;
    // Read once for the whole call, so a callback set meanwhile takes effect with the next call.
    const FMOD_CAPTURE_CALLBACK capture = g_Capture.load();
    void* captureUserData = g_CaptureUserData.load();
    while (frames > 0)
    {
        const unsigned int length = std::min(frames, m_BlockLength);
        const size_t samples = static_cast<size_t>(length) * static_cast<size_t>(m_MixChannels);
        // The block buffers are sized in samples over all channels, the reverb send in frames: 512
        // frames in six channels are 3072 samples.
        m_BlockBuffers.BeginBlock(samples);
        m_ReverbSend.BeginBlock(length);
        const DSP::MixBlock block{m_Block++, length, m_MixChannels, samples, m_Silence.data(), &m_BlockBuffers};
        // The choice has to be made before the graph is mixed, because MixVoices walks
        // m_RealVoices.
        ChooseRealVoices(length);
        const float* mixed = m_Soundcard->Mix(block);
        if (out != nullptr)
        {
            std::memcpy(out, mixed, samples * sizeof(float));
            out += samples;
        }
        // The callback runs with the graph mutex held, which is not recursive, so it must not call
        // methods that lock it, such as getDSPClock or playSound. The samples are only good for
        // the duration of the call, as the next block reuses the buffers.
        if (capture != nullptr)
            capture(mixed, length, m_MixChannels, m_SampleRate, captureUserData);
        // The clock moves after the block, so voices mixed in it see the clock of its first frame.
        m_DSPClock += length;
        frames -= length;
    }
}

FMOD_RESULT System::setCallback(FMOD_SYSTEM_CALLBACK callback)
{
    if (FMOD_RESULT failure = FMOD_TakeFailure(FMOD_KITCALL::System_setCallback))
        return failure;
    m_Callback = callback;
    return FMOD_OK;
}

FMOD_RESULT System::set3DRolloffCallback(FMOD_3D_ROLLOFFCALLBACK callback)
{
    if (FMOD_RESULT failure = FMOD_TakeFailure(FMOD_KITCALL::System_set3DRolloffCallback))
        return failure;
    m_RolloffCallback = callback;
    return FMOD_OK;
}

FMOD_RESULT System::set3DSettings(float dopplerscale, float distancefactor, float rolloffscale)
{
    // The distance factor must be above zero, while the other two may be zero. All three are
    // checked before any is stored, so a refused call changes nothing.
    if (dopplerscale < 0.0f || distancefactor <= 0.0f || rolloffscale < 0.0f)
        return FMOD_ERR_INVALID_PARAM;
    m_Doppler = dopplerscale;
    m_DistanceFactor = distancefactor;
    m_Rolloff = rolloffscale;
    return FMOD_OK;
}

FMOD_RESULT System::get3DSettings(float* dopplerscale, float* distancefactor, float* rolloffscale)
{
    if (dopplerscale != nullptr)
        *dopplerscale = m_Doppler;
    if (distancefactor != nullptr)
        *distancefactor = m_DistanceFactor;
    if (rolloffscale != nullptr)
        *rolloffscale = m_Rolloff;
    return FMOD_OK;
}

FMOD_RESULT System::set3DListenerAttributes(int listener, const FMOD_VECTOR* pos, const FMOD_VECTOR* vel,
                                            const FMOD_VECTOR* forward, const FMOD_VECTOR* up)
{
    if (listener != 0)
        return FMOD_ERR_INVALID_PARAM;
    // The order position, velocity, forward, up is the layout of m_Listener, which
    // get3DListenerAttributes and Place3DChannels index the same way. A null pointer leaves that
    // part as it was.
    const FMOD_VECTOR* given[] = {pos, vel, forward, up};
    for (int i = 0; i < 4; ++i)
        if (given[i] != nullptr)
            m_Listener[i] = *given[i];
    return FMOD_OK;
}

FMOD_RESULT System::get3DListenerAttributes(int listener, FMOD_VECTOR* pos, FMOD_VECTOR* vel, FMOD_VECTOR* forward,
                                            FMOD_VECTOR* up)
{
    if (listener != 0)
        return FMOD_ERR_INVALID_PARAM;
    FMOD_VECTOR* wanted[] = {pos, vel, forward, up};
    for (int i = 0; i < 4; ++i)
        if (wanted[i] != nullptr)
            *wanted[i] = m_Listener[i];
    return FMOD_OK;
}

FMOD_RESULT System::setFileSystem(FMOD_FILE_OPENCALLBACK useropen, FMOD_FILE_CLOSECALLBACK userclose,
                                  FMOD_FILE_READCALLBACK userread, FMOD_FILE_SEEKCALLBACK userseek, void*, void*, int)
{
    // Used by sounds created from now on. A sound already waiting to open keeps the callbacks
    // copied into its pending entry.
    m_Files = {useropen, userclose, userread, userseek};
    return FMOD_OK;
}

FMOD_RESULT System::setUserData(void* userdata)
{
    m_UserData = userdata;
    return FMOD_OK;
}

FMOD_RESULT System::getUserData(void** userdata)
{
    if (userdata == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *userdata = m_UserData;
    return FMOD_OK;
}

FMOD_RESULT System::getMasterChannelGroup(ChannelGroup** group)
{
    if (FMOD_RESULT failure = FMOD_TakeFailure(FMOD_KITCALL::System_getMasterChannelGroup))
        return failure;
    if (group == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    if (!m_Initialized)
        return FMOD_ERR_INITIALIZATION;
    *group = m_Master;
    return FMOD_OK;
}

FMOD_RESULT System::createChannelGroup(const char* name, ChannelGroup** group)
{
    if (FMOD_RESULT failure = FMOD_TakeFailure(FMOD_KITCALL::System_createChannelGroup))
        return failure;
    if (group == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    if (!m_Initialized)
        return FMOD_ERR_INITIALIZATION;
    *group = new ChannelGroup(this, name);
    std::lock_guard<std::mutex> lock(m_GraphMutex);
    m_Groups.push_back(*group);
    return FMOD_OK;
}

void System::ForgetGroup(ChannelGroup* group)
{
    // Removing the group and moving its channels happen under one lock, so no block is mixed while
    // a channel still points to a group that has left the list.
    std::lock_guard<std::mutex> lock(m_GraphMutex);
    auto found = std::find(m_Groups.begin(), m_Groups.end(), group);
    if (found != m_Groups.end())
        m_Groups.erase(found);
    // Channels of a released group go on in the master group.
    for (Channel* channel : m_Channels)
        if (channel->Group() == group)
            channel->SetGroup(m_Master);
}

int System::CountChannelsOfGroup(const ChannelGroup* group)
{
    std::lock_guard<std::mutex> lock(m_GraphMutex);
    return static_cast<int>(
        std::count_if(m_Channels.begin(), m_Channels.end(), [group](Channel* c) { return c->Group() == group; }));
}

Channel* System::ChannelOfGroup(const ChannelGroup* group, int index)
{
    std::lock_guard<std::mutex> lock(m_GraphMutex);
    // The index counts only channels of this group, since the decrement runs only after the group
    // matches. It follows the order of m_Channels, so it can name another channel once one has
    // finished. An index past the end gives null.
    for (Channel* channel : m_Channels)
        if (channel->Group() == group && index-- == 0)
            return channel;
    return nullptr;
}

void System::ForgetUnit(DSP* unit)
{
    auto found = std::find(m_Units.begin(), m_Units.end(), unit);
    if (found != m_Units.end())
        m_Units.erase(found);
    UnhookUnit(unit);
}

void System::UnhookUnit(DSP* unit)
{
    // Taken before the groups are told, so that each gets the unit below the leaving one along
    // with it. The master is told separately because it is not in m_Groups, and it is null before
    // init and late in close.
    DSP* below = unit->FirstInput();
    if (m_Master != nullptr)
        m_Master->ForgetUnit(unit, below);
    for (ChannelGroup* group : m_Groups)
        group->ForgetUnit(unit, below);
}

FMOD_RESULT System::createDSP(const FMOD_DSP_DESCRIPTION* description, DSP** dsp)
{
    if (FMOD_RESULT failure = FMOD_TakeFailure(FMOD_KITCALL::System_createDSP))
        return failure;
    if (description == nullptr || dsp == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    if (!m_Initialized)
        return FMOD_ERR_INITIALIZATION;
    DSP* unit = new DSP(this, DSP::Role::kEffect, *description);
    // The create callback runs before the unit is listed and outside the graph mutex. A unit that
    // fails here was never in m_Units, so a plain delete is enough.
    if (FMOD_RESULT result = unit->RunCreate())
    {
        delete unit;
        *dsp = nullptr;
        return result;
    }
    std::lock_guard<std::mutex> lock(m_GraphMutex);
    m_Units.push_back(unit);
    *dsp = unit;
    return FMOD_OK;
}

FMOD_RESULT System::createDSPByType(FMOD_DSP_TYPE type, DSP** dsp)
{
    // The plain mixer description is complete as it stands; for any other type
    // AudioKitBuiltInEffect has to supply the description, and a type it does not know is
    // unsupported.
    FMOD_DSP_DESCRIPTION description = AudioKitUnitDescription("Mixer");
    if (type != FMOD_DSP_TYPE_MIXER && !AudioKitBuiltInEffect(type, description))
        return FMOD_ERR_UNSUPPORTED;
    return createDSP(&description, dsp);
}

FMOD_RESULT System::createReverb(Reverb** reverb)
{
    if (reverb == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *reverb = nullptr;
    if (!m_Initialized)
        return FMOD_ERR_INITIALIZATION;
    *reverb = new Reverb(this);
    m_Reverbs.push_back(*reverb);
    return FMOD_OK;
}

void System::ForgetReverb(Reverb* reverb) { std::erase(m_Reverbs, reverb); }

FMOD_RESULT System::createSound(const char* name, FMOD_MODE mode, FMOD_CREATESOUNDEXINFO* exinfo, Sound** sound)
{
    if (FMOD_RESULT failure = FMOD_TakeFailure(FMOD_KITCALL::System_createSound))
        return failure;
    // cbsize must match exactly, which rejects a structure that was not filled in or was built
    // from a different layout, before any other field is read.
    if (sound == nullptr || (exinfo != nullptr && exinfo->cbsize != sizeof(FMOD_CREATESOUNDEXINFO)))
        return FMOD_ERR_INVALID_PARAM;
    if (!m_Initialized)
        return FMOD_ERR_INITIALIZATION;
    *sound = nullptr;
    auto* created = new Sound(this, mode, exinfo);
    if ((mode & FMOD_OPENUSER) == 0)
    {
        // useropen alone decides whose callbacks are used, and all four come from the same source.
        // An exinfo with other callbacks but no useropen gets those of setFileSystem, with null
        // user data.
        const bool own = exinfo != nullptr && exinfo->useropen != nullptr;
        const Sound::FileAccess access =
            own ? Sound::FileAccess{exinfo->useropen, exinfo->userclose, exinfo->userread, exinfo->userseek,
                                    exinfo->userdata}
                : Sound::FileAccess{m_Files.open, m_Files.close, m_Files.read, m_Files.seek, nullptr};
        // A non-blocking open is only queued here and done by a later update, on the thread that
        // calls it. The name and the callbacks are copied into the entry, so the caller may drop
        // its own at once.
        if ((mode & FMOD_NONBLOCKING) != 0)
        {
            created->SetOpenState(FMOD_OPENSTATE_LOADING);
            m_PendingOpens.push_back({created, name != nullptr ? name : "", access});
            *sound = created;
            return FMOD_OK;
        }
        if (FMOD_RESULT result = created->Open(name, access))
        {
            created->release();
            return result;
        }
    }
    else
        created->OpenUser();
    *sound = created;
    return FMOD_OK;
}

void System::FinishPendingOpens()
{
    // While loads are held the queue stays as it is, and its sounds remain in the loading state.
    if (FMOD_LoadsHeld())
        return;
    // An open may create sounds of its own (through the file callbacks): take the list first.
    std::vector<PendingOpen> opens;
    // Entries added during the loop land in the emptied member and wait for the next update;
    // appending to the vector being walked could invalidate the loop. The result of Open is not
    // passed on, and playSound consults the open state instead.
    opens.swap(m_PendingOpens);
    for (PendingOpen& open : opens)
        open.sound->Open(open.name.c_str(), open.access);
}

FMOD_RESULT System::playSound(FMOD_CHANNELINDEX, Sound* sound, bool paused, Channel** channel)
{
    if (FMOD_RESULT failure = FMOD_TakeFailure(FMOD_KITCALL::System_playSound))
        return failure;
    if (channel == nullptr || sound == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *channel = nullptr;
    if (!m_Initialized)
        return FMOD_ERR_INITIALIZATION;
    FMOD_OPENSTATE state = FMOD_OPENSTATE_READY;
    sound->getOpenState(&state, nullptr, nullptr, nullptr);
    // A failed open is told apart from an unfinished one: FMOD_ERR_FORMAT will not go away, while
    // FMOD_ERR_NOTREADY asks the caller to try again later.
    if (state == FMOD_OPENSTATE_ERROR)
        return FMOD_ERR_FORMAT;
    if (state != FMOD_OPENSTATE_READY)
        return FMOD_ERR_NOTREADY;
    FMOD_MODE mode = 0;
    sound->getMode(&mode);
    // A stream plays on one channel at a time, so playing it again ends the earlier channel. This
    // comes before the limit check, so the freed place counts: with m_MaxChannels 1, replaying the
    // same stream succeeds.
    if ((mode & FMOD_CREATESTREAM) != 0)
    {
        Channel* previous = nullptr;
        for (Channel* playing : m_Channels)
            if (playing->PlayedSound() == sound)
                previous = playing;
        if (previous != nullptr)
            previous->Finish();
    }
    if (static_cast<int>(m_Channels.size()) >= m_MaxChannels)
        return FMOD_ERR_CHANNEL_ALLOC;
    return KeepPlayingChannel(new Channel(this, sound, m_Master, paused), channel);
}

// Finishes every channel that matches, one per pass. Finish is called after the lock is released,
// because ForgetChannel takes the same non-recursive mutex, and the search starts afresh since the
// list may have changed meanwhile. The predicate runs under the lock and must not take it. It must
// also stop matching once a channel is finished, which leaving the list ensures.
template <class Matches> void System::FinishChannelsWhere(Matches matches)
{
    for (;;)
    {
        Channel* found = nullptr;
        {
            std::lock_guard<std::mutex> lock(m_GraphMutex);
            for (Channel* channel : m_Channels)
                if (matches(*channel))
                    found = channel;
        }
        if (found == nullptr)
            return;
        found->Finish();
    }
}

FMOD_RESULT System::KeepPlayingChannel(Channel* created, Channel** channel)
{
    {
        // The channel is built before the lock is taken, so the mix waits only for the push and
        // never meets a half-built channel.
        std::lock_guard<std::mutex> lock(m_GraphMutex);
        m_Channels.push_back(created);
    }
    *channel = created;
    return FMOD_OK;
}

FMOD_RESULT System::playDSP(FMOD_CHANNELINDEX, DSP* dsp, bool paused, Channel** channel)
{
    if (FMOD_RESULT failure = FMOD_TakeFailure(FMOD_KITCALL::System_playDSP))
        return failure;
    // Only effect units can be played. The soundcard unit, for one, has another role and is
    // refused.
    if (channel == nullptr || dsp == nullptr || dsp->GetRole() != DSP::Role::kEffect)
        return FMOD_ERR_INVALID_PARAM;
    *channel = nullptr;
    if (!m_Initialized)
        return FMOD_ERR_INITIALIZATION;
    if (static_cast<int>(m_Channels.size()) >= m_MaxChannels)
        return FMOD_ERR_CHANNEL_ALLOC;
    return KeepPlayingChannel(new Channel(this, dsp, m_Master, paused), channel);
}

FMOD_RESULT System::getChannelsPlaying(int* channels)
{
    if (channels == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    std::lock_guard<std::mutex> lock(m_GraphMutex);
    *channels = static_cast<int>(m_Channels.size());
    return FMOD_OK;
}

void System::ForgetChannel(Channel* channel)
{
    std::lock_guard<std::mutex> lock(m_GraphMutex);
    auto found = std::find(m_Channels.begin(), m_Channels.end(), channel);
    if (found != m_Channels.end())
        m_Channels.erase(found);
    // m_RealVoices keeps raw pointers from the last block until the next choice, so the channel
    // has to leave both lists under the same lock.
    auto real = std::find(m_RealVoices.begin(), m_RealVoices.end(), channel);
    if (real != m_RealVoices.end())
        m_RealVoices.erase(real);
}

void System::ForgetSound(Sound* sound)
{
    // Queued opens go first, so that FinishPendingOpens does not open a sound that is gone. The
    // i-- steps back onto the entry that moved into the gap; at index 0 the unsigned value wraps
    // and the ++i brings it back to 0.
    for (size_t i = 0; i < m_PendingOpens.size(); ++i)
        if (m_PendingOpens[i].sound == sound)
            m_PendingOpens.erase(m_PendingOpens.begin() + static_cast<long>(i--));
    FinishChannelsWhere([sound](const Channel& channel) { return channel.PlayedSound() == sound; });
}

// Works in three steps: collect the 3D channels under the lock, compute without it, publish under
// it again. The collected pointers must stay valid throughout, so no channel may be finished in
// between.
void System::Place3DChannels()
{
    struct Placed
    {
        Channel* channel;
        Channel3DMix mix;
    };
    std::vector<Placed, AudioKitAllocator<Placed>> placed;
    {
        std::lock_guard<std::mutex> lock(m_GraphMutex);
        placed.reserve(m_Channels.size());
        for (Channel* channel : m_Channels)
            if (channel->Is3D())
                placed.emplace_back().channel = channel;
    }
    // On the main thread, outside the graph mutex: the rolloff callback reads
    // the engine's objects, which only this thread edits. The mix takes every
    // result under one lock.
    const Channel3DContext context{m_Listener[0], m_Listener[1], Listener3DRight(m_Listener[2], m_Listener[3]),
                                   m_Doppler, m_RolloffCallback};
    for (Placed& each : placed)
        each.channel->Compute3D(context, each.mix);
    // One lock around all the results means a block sees either the old placement of every channel
    // or the new one, never a mixture.
    std::lock_guard<std::mutex> lock(m_GraphMutex);
    for (const Placed& each : placed)
        each.channel->Publish3D(each.mix);
}

void System::EndChannelsOfUnit(DSP* unit)
{
    FinishChannelsWhere([unit](const Channel& channel) { return channel.PlayedUnit() == unit; });
}

// An ended channel stays in m_Channels until this runs, so it still counts in getChannelsPlaying
// and against m_MaxChannels up to the next update. The first one found is finished outside the
// lock, then the search starts again.
void System::FinishEndedChannels()
{
    for (;;)
    {
        Channel* ended = nullptr;
        {
            std::lock_guard<std::mutex> lock(m_GraphMutex);
            for (Channel* channel : m_Channels)
                if (channel->Ended())
                {
                    ended = channel;
                    break;
                }
        }
        if (ended == nullptr)
            break;
        ended->Finish();
    }
}

// Picks the voices to be heard in this block; MixFrames calls it with the graph mutex held. A
// lower priority number wins, then the louder voice. With two software channels, A (priority 0,
// loudness 0.1), B (128, 0.5) and C (128, 0.9) sort as A, C, B, and B is left out.
void System::ChooseRealVoices(unsigned int frames)
{
    m_RealVoices.clear();
    for (Channel* channel : m_Channels)
        if (channel->Audible())
            m_RealVoices.push_back(channel);
    // A stable sort keeps equal voices in the order of m_Channels, so which of them are heard does
    // not flip from block to block.
    std::stable_sort(m_RealVoices.begin(), m_RealVoices.end(), [](const Channel* a, const Channel* b) {
        if (a->Priority() != b->Priority())
            return a->Priority() < b->Priority();
        return a->Loudness() > b->Loudness();
    });
    const size_t real = static_cast<size_t>(std::max(0, m_SoftwareChannels));
    // Voices over the limit are still run for the block's frames and clock, only with no buffer to
    // mix into. They must be handled before the resize drops them from the list.
    for (size_t i = real; i < m_RealVoices.size(); ++i)
        m_RealVoices[i]->MixInto(nullptr, frames, m_MixChannels, m_SampleRate, m_DSPClock);
    if (m_RealVoices.size() > real)
        m_RealVoices.resize(real);
}

// Adds the real voices whose group mixes in this unit to its input. With no such voice the input
// comes back as it was, without a copy.
float* System::MixVoices(const DSP* unit, const DSP::MixBlock& block, float* input, bool& held)
{
    float* out = input;
    for (Channel* channel : m_RealVoices)
    {
        if (channel->Group() == nullptr || channel->Group()->GetMixUnit() != unit)
            continue;
        // The first voice needs a buffer of its own, since until held is set the input is not the
        // unit's to write on and may be the shared silence. Later voices add to the same copy, and
        // held tells the caller that it now owns the result.
        if (!held)
        {
            out = block.buffers->TakeCopy(input, block.silence, block.samples);
            held = true;
        }
        MixVoice(channel, block, out);
    }
    return out;
}

FMOD_RESULT System::getDSPClock(unsigned int* hi, unsigned int* lo)
{
    if (hi == nullptr || lo == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    // The lock keeps both halves from the same moment, as the mix advances the clock under it. A
    // clock of 4294967301 frames gives hi 1 and lo 5.
    std::lock_guard<std::mutex> lock(m_GraphMutex);
    *hi = static_cast<unsigned int>(m_DSPClock >> 32);
    *lo = static_cast<unsigned int>(m_DSPClock & 0xFFFFFFFFu);
    return FMOD_OK;
}
}  // namespace FMOD
