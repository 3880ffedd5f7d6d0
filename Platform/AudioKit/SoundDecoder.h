// The decoders of the encoded sounds the kit reads: Ogg Vorbis through
// libvorbisfile, WAV, AIFF, FLAC and MPEG through libsndfile, tracker
// modules (IT, XM, S3M, MOD) through libopenmpt. The encoding is known by
// the bytes, never by a name. A decoder reads only the bytes it is given
// (the window of the file the sound was opened on), which must outlive it,
// and stops at the frame count and channel count the header promised.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "Platform/AudioKit/AudioKitMemory.h"
#include "Platform/AudioKit/AudioKitTypes.h"

using AudioKitSampleVector = std::vector<float, AudioKitAllocator<float, FMOD_MEMORY_SAMPLEDATA>>;

// What the first bytes say the data is; FMOD_SOUND_TYPE_UNKNOWN when none.
FMOD_SOUND_TYPE AudioKitDetectSoundType(const unsigned char* bytes, size_t size);

// At most this many channels are decoded.
constexpr int kAudioKitMaxSoundChannels = 8;
// Tracker modules render at this rate, in stereo, for at most this long
// (a module's song can loop forever).
constexpr int kAudioKitTrackerRate = 44100;
constexpr double kAudioKitTrackerMaxSeconds = 600.0;

// One decoding pass over a byte window: the whole-sound decode at creation
// and each voice of a compressed sample or stream own one.
class AudioKitSoundDecoder
{
public:
    virtual ~AudioKitSoundDecoder() = default;

    // A decoder for the bytes, or none (FMOD_ERR_FORMAT) for data no decoder
    // here reads or whose header is unusable.
    static std::unique_ptr<AudioKitSoundDecoder> Open(const unsigned char* bytes, size_t size);

    FMOD_SOUND_TYPE Type() const { return m_Type; }
    int Channels() const { return m_Channels; }
    int Rate() const { return m_Rate; }
    int Bits() const { return m_Bits; }
    // The frames the header promises; the bytes may hold fewer.
    uint64_t PromisedFrames() const { return m_PromisedFrames; }

    // Reads up to frames interleaved frames into out and answers how many it
    // read: fewer only at the end of the sound or of its bytes.
    virtual size_t Read(float* out, size_t frames) = 0;
    // Moves to a frame before PromisedFrames; false when the data cannot.
    virtual bool Seek(uint64_t frame) = 0;

protected:
    FMOD_SOUND_TYPE m_Type = FMOD_SOUND_TYPE_UNKNOWN;
    int m_Channels = 0;
    int m_Rate = 0;
    int m_Bits = 16;
    uint64_t m_PromisedFrames = 0;
};

struct AudioKitDecodedSound
{
    FMOD_SOUND_TYPE type = FMOD_SOUND_TYPE_UNKNOWN;
    int channels = 0;
    int rate = 0;
    int bits = 0;
    // Interleaved, frames × channels.
    AudioKitSampleVector samples;
};

// The whole sound: FMOD_ERR_FORMAT for data no decoder here reads or that
// breaks off before its first frame.
FMOD_RESULT AudioKitDecodeSound(const unsigned char* bytes, size_t size, AudioKitDecodedSound& decoded);
