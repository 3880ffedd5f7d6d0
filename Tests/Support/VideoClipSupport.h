// Short clips made at test time with libavcodec's lossless FFV1 encoder in a
// Matroska file: each frame one flat, known colour, so a decoded frame can be
// checked exactly, optionally with a silent audio track. No clip is kept in
// the repository.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ClipColor
{
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
};

// The flat colours the tests' clips are made of.
inline constexpr ClipColor kClipRed{255, 0, 0};
inline constexpr ClipColor kClipGreen{0, 255, 0};
inline constexpr ClipColor kClipBlue{0, 0, 255};
inline constexpr ClipColor kClipGrey{128, 64, 32};

struct ClipSpec
{
    int width = 8;
    int height = 6;
    int framesPerSecond = 10;
    // One frame per colour, in order.
    std::vector<ClipColor> frames;
    // A second track of silence (PCM) as long as the pictures.
    bool silentAudio = false;
};

// Writes the clip; false (with `error` set) when the encoder or muxer fails.
bool WriteFlatColorClip(const std::string& path, const ClipSpec& spec, std::string* error = nullptr);
// Twenty frames of rising red, two seconds at 10 frames a second.
ClipSpec TwoSecondClip();
// The clip's bytes.
std::vector<uint8_t> FlatColorClipBytes(const ClipSpec& spec);

// A clip in a temporary folder, removed with the object.
class TemporaryClip
{
public:
    explicit TemporaryClip(const ClipSpec& spec, const std::string& name = "clip.mkv");
    ~TemporaryClip();
    TemporaryClip(const TemporaryClip&) = delete;
    TemporaryClip& operator=(const TemporaryClip&) = delete;

    bool Written() const { return m_Written; }
    // Keeps only that fraction of the file's bytes, as a copy or download
    // that broke off would; false when the file cannot be cut.
    bool CutTo(double keptFraction);
    const std::string& Path() const { return m_Path; }
    // "file://" and the path.
    std::string FileURL() const { return "file://" + m_Path; }

private:
    std::string m_Folder;
    std::string m_Path;
    bool m_Written = false;
};
