// AudioClipLegacyData: the record of a clip whose sound comes from outside
// the data files: a download (played while it arrives or once complete),
// bytes queued in memory, or samples script code generates. The audio
// types by file extension, and the one mutex over every clip's queue.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>

#include "Platform/AudioKit/AudioKitTypes.h"
#include "Runtime/Memory/DynamicArray.h"

class WWW;

// The engine's audio types of downloaded data.
enum AudioType : int32_t
{
    kAudioTypeUnknown = 0,
    kAudioTypeIT = 10,
    kAudioTypeMOD = 12,
    kAudioTypeMPEG = 13,
    kAudioTypeOGGVORBIS = 14,
    kAudioTypeS3M = 17,
    kAudioTypeWAV = 20,
    kAudioTypeXM = 21,
};

// The type of a lower-case extension ("ogg", "mp2", "mp3", "wav", "it",
// "xm", "s3m", "mod"); kAudioTypeUnknown for any other.
AudioType GetAudioTypeFromExtension(const std::string& extension);
bool IsTrackerAudioType(int32_t type);
// The kit's sound type that reads data of the audio type.
FMOD_SOUND_TYPE GetFMODSoundTypeOfAudioType(int32_t type);
// A known type other than Ogg Vorbis, whose downloads this platform cannot stream.
bool IsSupportedAudioExtension(const char* extension);
// The lower-cased (ASCII) text after the last "." of the URL's last path
// component, query and fragment aside; empty when there is none.
std::string GetAudioExtensionOfURL(const std::string& url);

// Guards every clip's queue.
std::mutex& AudioClipQueueMutex();

struct AudioClipLegacyData
{
    // Bytes reserved in the queue when a download is attached.
    static constexpr size_t kQueueReserve = 65536;

    AudioClipLegacyData() : queue(kMemAudioDataId) {}

    int32_t audioType = kAudioTypeUnknown;
    FMOD_SOUND_FORMAT sampleFormat = FMOD_SOUND_FORMAT_NONE;
    // Under AudioClipQueueMutex.
    DynamicArray<uint8_t> queue;
    bool generated = false;
    // In sample frames.
    int32_t generatedLength = 0;
    bool generatedStream = true;
    // Retained while attached.
    WWW* download = nullptr;
    bool externalSource = false;
    void* memoryData = nullptr;
    bool streamDownload = false;
    bool compressedDownload = false;
};
