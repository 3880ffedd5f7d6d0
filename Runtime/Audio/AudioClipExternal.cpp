// Clips whose sound comes from a download, from queued bytes or from script
// code: the legacy record, the attachment of a download with its type
// checks, the choice of kit sound, and the kit callbacks that feed them.
#include <algorithm>
#include <cctype>
#include <cstring>

#include "Platform/AudioKit/Sound.h"
#include "Runtime/AssetBundles/WWW.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioClipLegacyData.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioResultCheck.h"
#include "Runtime/Audio/AudioScriptBufferManager.h"
#include "Runtime/Audio/AudioScriptingHooks.h"
#include "Runtime/Audio/sound/SoundManager.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Objects/ClassRegistration.h"

namespace
{
constexpr const char* kClipSourcePath = "Runtime/Audio/AudioClip";
constexpr char kNonLegacyClip[] = "Trying to call %s on non-legacy AudioClip!";
constexpr char kUnknownType[] = "Unable to determine the audio type from the URL (%s) . Please specify the type.";
constexpr char kTrackerStream[] = "Tracker files (XM/IT/MOD/S3M) cannot be streamed in realtime but must be fully "
                                  "downloaded before they can play.";
constexpr char kNoStreaming[] = "Streaming of '%s' on this platform is not supported";
constexpr FMOD_MODE kGeneratedStreamMode =
    FMOD_OPENUSER | FMOD_CREATESTREAM | FMOD_SOFTWARE | FMOD_3D | FMOD_LOOP_NORMAL;
constexpr FMOD_MODE kGeneratedSampleMode =
    FMOD_OPENUSER | FMOD_CREATESAMPLE | FMOD_SOFTWARE | FMOD_3D | FMOD_LOOP_NORMAL;
// Pins both flag sums at build time. They differ only in the creation bit: 0x80 for the stream and
// 0x100 for the sample.
static_assert(kGeneratedStreamMode == 0x4D2 && kGeneratedSampleMode == 0x552);

void LogClipError(const std::string& message, const AudioClip& clip)
{
    LogMessage(message.c_str(), 0, "", 0, kLogModeError, clip.GetInstanceID());
}

void LogNonLegacy(const char* signature, int32_t instanceID)
{
    LogMessage(FormatString(kNonLegacyClip, signature).c_str(), 0, "", 0, kLogModeError, instanceID);
}

// The clip of a script-generated sound made through the sound manager,
// found by the instance's record (trusted only by its tag); null when there
// is none, and, logged with the callback's signature, for a clip without a
// legacy record.
AudioClip* LegacyClipOfInstanceSound(FMOD::Sound* sound, const char* signature)
{
    void* userData = nullptr;
    if (sound == nullptr || sound->getUserData(&userData) != FMOD_OK)
        return nullptr;
    SoundHandle::Instance* instance = SoundUserDataGeneric::OwnerOf<SoundHandle::Instance>(userData);
    // The instance refers to a SampleClip, so the cast gives null when the object is not an
    // AudioClip or no longer exists.
    AudioClip* clip = instance != nullptr ? DynamicObjectCast<AudioClip>(instance->GetClip()) : nullptr;
    if (clip != nullptr && clip->GetLegacyData() == nullptr)
    {
        LogNonLegacy(signature, clip->GetInstanceID());
        return nullptr;
    }
    return clip;
}
}  // namespace

// Compares exactly and in lower case: "mp3" is found, while "MP3" or ".mp3" gives
// kAudioTypeUnknown. GetAudioExtensionOfURL delivers the form expected here.
AudioType GetAudioTypeFromExtension(const std::string& extension)
{
    struct Entry
    {
        const char* extension;
        AudioType type;
    };
    static constexpr Entry kTypes[] = {{"ogg", kAudioTypeOGGVORBIS}, {"mp2", kAudioTypeMPEG}, {"mp3", kAudioTypeMPEG},
                                       {"wav", kAudioTypeWAV},       {"it", kAudioTypeIT},    {"xm", kAudioTypeXM},
                                       {"s3m", kAudioTypeS3M},       {"mod", kAudioTypeMOD}};
    for (const Entry& entry : kTypes)
        if (extension == entry.extension)
            return entry.type;
    return kAudioTypeUnknown;
}

bool IsTrackerAudioType(int32_t type)
{
    return type == kAudioTypeIT || type == kAudioTypeMOD || type == kAudioTypeS3M || type == kAudioTypeXM;
}

// A type without a case, such as an odd number given by a caller, becomes FMOD_SOUND_TYPE_UNKNOWN
// instead of an error.
FMOD_SOUND_TYPE GetFMODSoundTypeOfAudioType(int32_t type)
{
    switch (type)
    {
    case kAudioTypeIT:
        return FMOD_SOUND_TYPE_IT;
    case kAudioTypeMOD:
        return FMOD_SOUND_TYPE_MOD;
    case kAudioTypeMPEG:
        return FMOD_SOUND_TYPE_MPEG;
    case kAudioTypeOGGVORBIS:
        return FMOD_SOUND_TYPE_OGGVORBIS;
    case kAudioTypeS3M:
        return FMOD_SOUND_TYPE_S3M;
    case kAudioTypeWAV:
        return FMOD_SOUND_TYPE_WAV;
    case kAudioTypeXM:
        return FMOD_SOUND_TYPE_XM;
    default:
        return FMOD_SOUND_TYPE_UNKNOWN;
    }
}

// Ogg Vorbis has a type but counts as unsupported, in line with InitStream, which refuses it. So
// "wav" gives true, "ogg" and "txt" give false, and null is treated as no extension.
bool IsSupportedAudioExtension(const char* extension)
{
    const AudioType type = GetAudioTypeFromExtension(extension != nullptr ? extension : "");
    return type != kAudioTypeUnknown && type != kAudioTypeOGGVORBIS;
}

std::string GetAudioExtensionOfURL(const std::string& url)
{
    // Query and fragment go first, because they may hold dots and slashes of their own. From
    // "a.b/Song.MP3?v=1/2.0" this leaves "a.b/Song.MP3", then "Song.MP3", and the result is "mp3".
    // Cutting at the last slash keeps the dot of a folder from counting, so "a.b/song" has no
    // extension.
    const std::string path = url.substr(0, url.find_first_of("?#"));
    const size_t slash = path.find_last_of('/');
    const std::string last = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = last.find_last_of('.');
    std::string extension = dot == std::string::npos ? std::string() : last.substr(dot + 1);
    // The cast to unsigned char is needed because tolower is undefined for negative values other
    // than EOF, which bytes above 127 can be where char is signed.
    for (char& c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension;
}

// One mutex serves the queues of all clips and is made on first use. It is not recursive, so code
// that holds it must not call QueueAudioData, GetQueuedAudioData, ReleaseLegacyData or InitStream
// with a download.
std::mutex& AudioClipQueueMutex()
{
    static std::mutex mutex;
    return mutex;
}

// Making the record has an effect of its own: from then on CreateSound goes through
// CreateExternalSound.
AudioClipLegacyData& AudioClip::GetOrCreateLegacyData()
{
    if (m_LegacyData == nullptr)
        m_LegacyData = LabelNewObject<AudioClipLegacyData>(kMemAudioId);
    return *m_LegacyData;
}

void AudioClip::ReleaseLegacyData()
{
    if (m_LegacyData == nullptr)
        return;
    if (WWW* download = m_LegacyData->download)
    {
        // The back pointer is cleared before the release, because the release may delete the
        // download, and a download that others still hold must not point to this clip.
        download->SetAudioClip(nullptr);
        download->Release();
    }
    {
        // The queue lives inside the record, so deleting it waits for a copy that is under way
        // under the same mutex.
        std::lock_guard<std::mutex> lock(AudioClipQueueMutex());
        LabelDeleteObject(m_LegacyData, kMemAudioId);
        m_LegacyData = nullptr;
    }
}

// Attaches the sources and remakes the sound. The checks come before anything of the download is
// attached, so a refusal keeps an earlier download, though the record's audio type has changed by
// then. True means only that the sources were accepted: the result of ReloadSound is not passed
// on, and a download still arriving may have no sound yet.
bool AudioClip::InitStream(WWW* download, void* memoryData, bool stream, bool compressed, int audioType)
{
    AudioClipLegacyData& legacy = GetOrCreateLegacyData();
    if (download != nullptr)
    {
        const std::string url = download->GetURL();
        const std::string extension = GetAudioExtensionOfURL(url);
        // A type given by the caller wins over the extension. With audioType 0 and a URL ending in
        // "song.wav" the type is kAudioTypeWAV.
        const int32_t type = audioType == kAudioTypeUnknown ? GetAudioTypeFromExtension(extension) : audioType;
        legacy.audioType = type;
        if (type == kAudioTypeUnknown)
        {
            LogClipError(FormatString(kUnknownType, url.c_str()), *this);
            return false;
        }
        if (stream && IsTrackerAudioType(type))
        {
            LogClipError(kTrackerStream, *this);
            return false;
        }
        if (type == kAudioTypeOGGVORBIS)
        {
            LogClipError(FormatString(kNoStreaming, extension.c_str()), *this);
            return false;
        }
        // The record holds exactly one reference to its download. Attaching the same one again
        // takes no second reference, since ReleaseLegacyData gives back only one.
        if (legacy.download != download)
        {
            download->Retain();
            if (legacy.download != nullptr)
                legacy.download->Release();
        }
        legacy.download = download;
        download->SetAudioClip(this);
        legacy.externalSource = true;
        legacy.streamDownload = stream;
        legacy.compressedDownload = compressed;
        {
            // Reserving may move the queue's storage, which must not happen while another thread
            // copies from it.
            std::lock_guard<std::mutex> lock(AudioClipQueueMutex());
            legacy.queue.reserve(AudioClipLegacyData::kQueueReserve);
        }
        // Comes after the fields above, because CreateExternalSound reads them to choose and make
        // the sound.
        ReloadSound();
    }
    // Stored even when null, so a call without memory data clears an earlier pointer. When both
    // sources are given, CreateExternalSound prefers the download.
    legacy.memoryData = memoryData;
    if (memoryData != nullptr)
    {
        legacy.externalSource = true;
        ReloadSound();
    }
    return true;
}

void AudioClip::InitGenerated(int32_t lengthFrames, int32_t channels, int32_t frequency, bool stream)
{
    AudioClipLegacyData& legacy = GetOrCreateLegacyData();
    legacy.generated = true;
    // A negative length becomes 0, which also keeps the unsigned byte count in CreateExternalSound
    // from wrapping to a huge value.
    legacy.generatedLength = std::max(lengthFrames, 0);
    legacy.generatedStream = stream;
    legacy.sampleFormat = FMOD_SOUND_FORMAT_PCMFLOAT;
    m_Channels = channels;
    m_Frequency = frequency;
    // 22050 frames at 44100 Hz give 0.5 s. A frequency of 0 or less gives a length of 0 instead of
    // a division by zero.
    m_Length = frequency > 0 ? static_cast<float>(legacy.generatedLength) / static_cast<float>(frequency) : 0.0f;
    // Made here on the main thread: the reader runs on the mixer's.
    if (!IsAudioUnavailable())
        GetAudioManager().GetScriptBufferManager();
    ReloadSound();
}

// Tries the sources in a fixed order: download, memory data, script-generated samples, and last
// the clip's resource. The legacy record must exist, which CreateSound checks before calling.
SoundHandle AudioClip::CreateExternalSound()
{
    AudioClipLegacyData& legacy = *m_LegacyData;
    AudioManager& manager = GetAudioManager();
    SoundManager* sounds = GetSoundManager();
    if (legacy.externalSource && legacy.download != nullptr)
    {
        // A download that is not to be streamed must be complete first. At a progress of 0.99 the
        // handle stays empty, and the sound has to be made again after completion.
        if (!legacy.streamDownload && legacy.download->GetProgress() != 1.0f)
            return SoundHandle();
        FMOD::Sound* sound = manager.CreateFMODSoundFromStream(
            legacy.download, GetFMODSoundTypeOfAudioType(legacy.audioType), legacy.sampleFormat, m_Frequency,
            m_Channels, legacy.streamDownload, legacy.compressedDownload);
        return sounds != nullptr ? sounds->GetHandleFromFMODSound(sound, 0, PPtr<SampleClip>(GetInstanceID()))
                                 : SoundHandle();
    }
    // Marked as external, but with neither a download nor memory data: there is nothing to make a
    // sound from, so the current handle is kept.
    if (legacy.externalSource && legacy.memoryData == nullptr)
        return m_Sound;
    if (legacy.externalSource)
    {
        FMOD::Sound* sound = manager.CreateFMODPCMStream(this);
        return sounds != nullptr ? sounds->GetHandleFromFMODSound(sound, 0, PPtr<SampleClip>(GetInstanceID()))
                                 : SoundHandle();
    }
    if (legacy.generated)
    {
        if (sounds == nullptr)
            return SoundHandle();
        FMOD_CREATESOUNDEXINFO exinfo{};
        exinfo.cbsize = sizeof(FMOD_CREATESOUNDEXINFO);
        // The length is in bytes, at 4 bytes per float sample: 2 channels of 22050 frames make
        // 176400.
        exinfo.length = static_cast<unsigned int>(m_Channels) * static_cast<unsigned int>(legacy.generatedLength) * 4u;
        exinfo.numchannels = m_Channels;
        exinfo.defaultfrequency = m_Frequency;
        exinfo.format = legacy.sampleFormat;
        exinfo.suggestedsoundtype = static_cast<FMOD_SOUND_TYPE>(legacy.audioType);
        // Both callbacks find their clip through the sound instance's record, so this sound has to
        // be made through the sound manager, with the clip's PPtr.
        exinfo.pcmreadcallback = &AudioClip::ScriptPCMReadCallback;
        exinfo.pcmsetposcallback = &AudioClip::ScriptPCMSetPositionCallback;
        const FMOD_MODE mode = legacy.generatedStream ? kGeneratedStreamMode : kGeneratedSampleMode;
        FMOD_CHECK(sounds->createSound(GetName(), mode, &exinfo, m_Sound, 0, PPtr<SampleClip>(GetInstanceID())),
                   kClipSourcePath, "GetSoundManager()->createSound(GetName(), mode, &exinfo, m_Sound, 0, this)");
        return m_Sound;
    }
    // Reached by a record with no source set, for example one that QueueAudioData made on a clip
    // of the data files.
    LoadSoundFromResource();
    return m_Sound;
}

bool AudioClip::GetQueuedAudioData(void* destination, unsigned int length)
{
    if (IsAudioOff())
        return false;
    if (m_LegacyData == nullptr)
    {
        LogNonLegacy("bool AudioClip::GetQueuedAudioData(void **, unsigned int)", GetInstanceID());
        return false;
    }
    std::lock_guard<std::mutex> lock(AudioClipQueueMutex());
    DynamicArray<uint8_t>& queue = m_LegacyData->queue;
    // All or nothing: with 100 bytes queued, a request for 128 fails and leaves all 100, while a
    // request for 64 succeeds and leaves 36.
    if (queue.size() < length)
        return false;
    // An empty queue may have a null data pointer, which memcpy must not get even for zero bytes.
    // A request for nothing still succeeds.
    if (length != 0)
        std::memcpy(destination, queue.data(), length);
    queue.erase(queue.begin(), queue.begin() + length);
    return true;
}

void AudioClip::QueueAudioData(const void* bytes, size_t length)
{
    AudioClipLegacyData& legacy = GetOrCreateLegacyData();
    std::lock_guard<std::mutex> lock(AudioClipQueueMutex());
    // The old size is where the new bytes go: 28 bytes added to 100 grow the queue to 128 and are
    // copied to offset 100. The data pointer is read after the resize, which may move the storage.
    const size_t old = legacy.queue.size();
    legacy.queue.resize_uninitialized(old + length);
    if (length != 0)
        std::memcpy(legacy.queue.data() + old, bytes, length);
}

FMOD_RESULT AudioClip::pcmread(FMOD::Sound* sound, void* data, unsigned int datalen)
{
    void* userData = nullptr;
    if (sound == nullptr || sound->getUserData(&userData) != FMOD_OK || userData == nullptr)
        return FMOD_ERR_FILE_NOTFOUND;
    // Here the sound's user data is the clip itself, unlike in the script callbacks, where it is
    // an instance record. This callback therefore belongs only on sounds set up that way.
    auto* clip = static_cast<AudioClip*>(userData);
    if (clip->m_LegacyData == nullptr)
    {
        LogNonLegacy("static FMOD_RESULT AudioClip::pcmread(FMOD_SOUND *, void *, unsigned int)",
                     clip->GetInstanceID());
        return FMOD_ERR_FILE_NOTFOUND;
    }
    // A short queue is reported as not ready and keeps its bytes, so a later read can succeed once
    // more have been queued.
    return clip->GetQueuedAudioData(data, datalen) ? FMOD_OK : FMOD_ERR_NOTREADY;
}

FMOD_RESULT AudioClip::ScriptPCMReadCallback(FMOD::Sound* sound, void* data, unsigned int datalen)
{
    AudioClip* clip = LegacyClipOfInstanceSound(
        sound, "static FMOD_RESULT AudioClip::ScriptPCMReadCallback(FMOD_SOUND *, void *, unsigned int)");
    if (clip == nullptr)
        return FMOD_ERR_FILE_EOF;
    const AudioScriptingHooks& hooks = GetAudioScriptingHooks();
    if (hooks.invokeClipReader == nullptr)
        return FMOD_OK;
    // Declared before the lock and the lease, so it is destroyed after them: the lease ends first,
    // then the mutex is released, and the thread scope closes last.
    AudioScriptThreadScope attached;
    AudioScriptBufferManager& buffers = GetAudioManager().GetScriptBufferManager();
    // Held until the samples are copied out, so a read for another sound cannot use the array in
    // between.
    std::lock_guard<std::mutex> lock(buffers.GetPCMReadArrayMutex());
    // Whole floats only: a length that is no multiple of 4 must not read
    // past the array; the bytes no float covers are zeroed.
    const int32_t floats = static_cast<int32_t>(datalen / 4);
    const size_t copied = static_cast<size_t>(floats) * 4;
    const AudioScriptBufferManager::Lease lease = buffers.GetPCMReadArray(floats);
    const AudioScriptArray& array = lease.Get();
    // The tests run from left to right, so the script is called only with an array of exactly the
    // requested length.
    if (!array || array.length != floats || !hooks.invokeClipReader(*clip, array))
        return FMOD_OK;
    if (copied != 0)
        std::memcpy(data, array.elements, copied);
    // For a request of 10 bytes, 2 floats fill the first 8 and the last 2 are zeroed.
    std::memset(static_cast<uint8_t*>(data) + copied, 0, datalen - copied);
    return FMOD_OK;
}

FMOD_RESULT AudioClip::ScriptPCMSetPositionCallback(FMOD::Sound* sound, int, unsigned int position, FMOD_TIMEUNIT)
{
    AudioClip* clip = LegacyClipOfInstanceSound(sound, "static FMOD_RESULT AudioClip::ScriptPCMSetPositionCallback("
                                                       "FMOD_SOUND *, int, unsigned int, FMOD_TIMEUNIT)");
    if (clip == nullptr)
        return FMOD_ERR_FILE_COULDNOTSEEK;
    const AudioScriptingHooks& hooks = GetAudioScriptingHooks();
    if (hooks.invokeClipSetPosition == nullptr)
        return FMOD_OK;
    AudioScriptThreadScope attached;
    // The position is handed on as it came. Its time unit is ignored, as is the subsound index.
    hooks.invokeClipSetPosition(*clip, static_cast<int>(position));
    return FMOD_OK;
}

AudioClip* AudioClip::CreateFromWWW(WWW* download, bool stream, bool compressed, int audioType)
{
    AudioClip* clip = ProduceObject<AudioClip>();
    if (clip == nullptr)
        return nullptr;
    // An incomplete download may return a clip without a sound, and so may a null download,
    // because InitStream accepts it.
    clip->GetOrCreateLegacyData();
    // A complete download that gives no sound holds data no decoder reads.
    if (!clip->InitStream(download, nullptr, stream, compressed, audioType) ||
        (download != nullptr && download->GetProgress() == 1.0f && !clip->m_Sound.IsValid()))
    {
        // The clip's cleanup gives back the reference that InitStream took and clears the
        // download's pointer to the clip. The caller's own reference is untouched.
        DestroySingleObject(clip);
        return nullptr;
    }
    return clip;
}
