// Audio clips' sounds from WAV and Ogg Vorbis sources under the content
// folder. An AudioClip's content text names its source as the clip's
// "sound" and gives its load settings beside it:
//   sound: {source: Sounds/Bell.wav}
//   m_LoadType: 0
//   m_PreloadAudioData: true
// The builder decodes the source whole with libsndfile, so a source that
// does not decode never ships, fills the clip's format from it
// (m_Frequency, m_Channels, m_BitsPerSample, m_Length, m_CompressionFormat
// 0 for PCM and kVorbisCompressionFormat for Vorbis) and appends the
// source's bytes, as they are, to the resource file beside the clip's data
// file, which m_Resource then names with their offset and size.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <yaml-cpp/node/node.h>

class AudioClip;

// The object key that holds the description.
inline constexpr const char* kAudioClipSoundKey = "sound";
// The compression format the builder gives a Vorbis source.
inline constexpr int kVorbisCompressionFormat = 1;

// The clip's fields a description replaces.
bool IsFieldOfAudioClipSound(const std::string& field);

// What the builder reads from a source's bytes.
struct DecodedSoundFormat
{
    int frequency = 0;
    int channels = 0;
    int bitsPerSample = 0;
    int64_t frames = 0;
    int compressionFormat = 0;
};
// False, with the reason, when the bytes are no WAV or Ogg Vorbis sound
// that decodes to its end.
bool ReadSoundSourceFormat(const std::vector<uint8_t>& bytes, DecodedSoundFormat& format, std::string& reason);

// Fills the clip from the description and appends the source's bytes to
// `resource`, whose file the data folder holds at `resourcePath`; false,
// reported at the place in `part`, when the description is refused or its
// source does not decode. The source path is relative to contentFolder and
// stays inside it.
bool FillAudioClipFromSoundSource(const std::string& part, const YAML::Node& sound, const std::string& contentFolder,
                                  const std::string& resourcePath, std::vector<uint8_t>& resource, AudioClip& clip);
