// Opens a clip (a file or http(s) URL, or bytes in memory) with libavformat
// and decodes its first video track into BGRA frames. Only the file, http
// and https protocols are reachable (with the sockets and TLS under them),
// TLS peers are verified, and a picture larger than the caller's limit, or
// one whose pixel buffer size would overflow, is refused. Errors carry what
// FFmpeg said about the failure, and FFmpeg's own lines go to the engine's
// log (MediaLibraryLog).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Media/CMTime.h"

enum class MediaTrackKind
{
    kVideo,
    kAudio,
    kOther,
};

struct MediaTrackInfo
{
    int32_t trackID = 0;
    MediaTrackKind kind = MediaTrackKind::kOther;
    // Video tracks only.
    uint32_t naturalWidth = 0;
    uint32_t naturalHeight = 0;
};

struct MediaFrame
{
    uint32_t width = 0;
    uint32_t height = 0;
    // width × height pixels, B, G, R, A, top row first.
    std::vector<uint8_t> bgra;
    CMTime presentationTime;
};

struct MediaLimits
{
    // Largest width or height accepted (the device's largest texture).
    uint32_t maxDimension = 4096;
};

// The protocols a clip may be read over; the sockets and TLS they stand on are
// allowed only beneath them.
extern const char* const kMediaProtocolWhitelist;

// Whether the URL names a local file ("file:" scheme or a plain path).
bool MediaURLIsFile(const std::string& url);
// Whether the URL's scheme is one the layer opens (file, http, https, or none).
bool MediaURLSchemeAllowed(const std::string& url);

class MediaDecoder
{
public:
    ~MediaDecoder();
    MediaDecoder(const MediaDecoder&) = delete;
    MediaDecoder& operator=(const MediaDecoder&) = delete;

    // Null with `error` set when the clip cannot be opened or has no
    // decodable video track within the limits.
    static std::unique_ptr<MediaDecoder> OpenURL(const std::string& url, const MediaLimits& limits,
                                                 std::string* error);
    // The bytes are copied; no protocol is reachable from them.
    static std::unique_ptr<MediaDecoder> OpenMemory(const uint8_t* data, size_t size, const MediaLimits& limits,
                                                    std::string* error);

    const std::vector<MediaTrackInfo>& Tracks() const { return m_Tracks; }
    // Natural size of the first video track.
    uint32_t VideoWidth() const { return m_VideoWidth; }
    uint32_t VideoHeight() const { return m_VideoHeight; }
    // Invalid when the container does not tell.
    CMTime Duration() const { return m_Duration; }

    // The next frame in decoding order; false at the end or on an error. The
    // `error` (when given) stays empty at the clip's own end and otherwise
    // says what went wrong: a read or decoding error, or frames that stop
    // before the end the clip announces (a cut file).
    bool ReadFrame(MediaFrame& frame, std::string* error = nullptr);
    // Repositions to the key frame at or before the time; frames before the
    // time are skipped by the next reads.
    bool SeekTo(const CMTime& time);

private:
    struct Impl;
    explicit MediaDecoder(std::unique_ptr<Impl> impl);
    static std::unique_ptr<MediaDecoder> Open(std::unique_ptr<Impl> impl, const std::string& url,
                                              const MediaLimits& limits, std::string* error);

    std::unique_ptr<Impl> m_Impl;
    std::vector<MediaTrackInfo> m_Tracks;
    uint32_t m_VideoWidth = 0;
    uint32_t m_VideoHeight = 0;
    CMTime m_Duration;
};

// Bytes of a BGRA image of that size; false when either side is 0 or the
// size does not fit.
bool MediaCheckedPixelBytes(uint32_t width, uint32_t height, size_t& bytes);
