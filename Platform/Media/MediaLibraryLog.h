// FFmpeg's own diagnostics, through the engine's log instead of raw on
// standard error: each line one entry, prefixed "FFmpeg: " and the name of
// the part that spoke ("FFmpeg: [tls] Peer certificate failed
// verification"); warnings and worse as warnings (the media layer turns a
// failure into its own error), information as plain lines, the rest
// dropped at FFmpeg's own level. While a MediaLibraryErrorCapture lives on
// a thread, the error lines FFmpeg writes on that thread are kept too, so
// that a failure can say what FFmpeg saw.
#pragma once

#include <string>

// Routes FFmpeg's lines to the engine's log; safe to call again, from any thread.
void RouteMediaLibraryLog();

class MediaLibraryErrorCapture
{
public:
    MediaLibraryErrorCapture();
    ~MediaLibraryErrorCapture();
    MediaLibraryErrorCapture(const MediaLibraryErrorCapture&) = delete;
    MediaLibraryErrorCapture& operator=(const MediaLibraryErrorCapture&) = delete;

    // The last error line as "<part>: <text>" ("tls: Peer certificate
    // failed verification"); empty while FFmpeg reported none.
    const std::string& LastError() const { return m_LastError; }

private:
    friend void RecordMediaLibraryError(const std::string& line);

    MediaLibraryErrorCapture* m_Outer;
    std::string m_LastError;
};
