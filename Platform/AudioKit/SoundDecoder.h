// The decoders of the encoded sounds the kit reads: Ogg Vorbis through
// libvorbisfile, WAV, AIFF, FLAC and MPEG through libsndfile. The encoding
// is known by the bytes, never by a name. Decoding reads only the bytes it
// is given (the window of the file the sound was opened on) and stops at the
// frame count and channel count the stream's header promised.
#pragma once

#include <cstddef>
#include <vector>

#include "Platform/AudioKit/AudioKitMemory.h"
#include "Platform/AudioKit/AudioKitTypes.h"

using AudioKitSampleVector = std::vector<float, AudioKitAllocator<float, FMOD_MEMORY_SAMPLEDATA>>;

// What the first bytes say the data is; FMOD_SOUND_TYPE_UNKNOWN when none.
FMOD_SOUND_TYPE AudioKitDetectSoundType(const unsigned char* bytes, size_t size);

struct AudioKitDecodedSound
{
    FMOD_SOUND_TYPE type = FMOD_SOUND_TYPE_UNKNOWN;
    int channels = 0;
    int rate = 0;
    int bits = 0;
    // Interleaved, frames × channels.
    AudioKitSampleVector samples;
};

// At most this many channels are decoded.
constexpr int kAudioKitMaxSoundChannels = 8;

// FMOD_ERR_FORMAT for data no decoder here reads (the tracker modules
// included) or that breaks off before its first frame.
FMOD_RESULT AudioKitDecodeSound(const unsigned char* bytes, size_t size, AudioKitDecodedSound& decoded);
