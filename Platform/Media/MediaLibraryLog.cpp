/*
 * Hands FFmpeg a log callback that joins the pieces of a line in a per-thread buffer and passes
 * the finished line to LogMessage. Lines at error level or worse are also stored in the innermost
 * MediaLibraryErrorCapture living on the same thread. The buffer and the capture pointer are both
 * thread-local, so threads neither mix their text nor see each other's errors, and neither needs a
 * lock.
 */
#include "Platform/Media/MediaLibraryLog.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

#include "Runtime/Core/LogMessage.h"

extern "C"
{
#include <libavutil/log.h>
}

// Keeps an error line in the capture of this thread, when there is one.
void RecordMediaLibraryError(const std::string& line);

namespace
{
constexpr const char* kLinePrefix = "FFmpeg: ";
constexpr size_t kLargestPiece = 1024;
// A line that never ends goes out once it is this long.
constexpr size_t kLargestLine = 4 * kLargestPiece;

// Top of this thread's stack of captures, linked through m_Outer; null while none lives.
thread_local MediaLibraryErrorCapture* t_Capture = nullptr;

// FFmpeg may write one line in several calls; the pieces gather here until
// its line feed arrives.
struct PendingLine
{
    std::string text;
    std::string source;
    int level = AV_LOG_QUIET;
};
thread_local PendingLine t_Pending;

std::string SourceName(void* context)
{
    if (context == nullptr)
        return std::string();
    // An FFmpeg logging context is a struct whose first member points to its AVClass, hence the
    // double indirection.
    const AVClass* type = *static_cast<const AVClass**>(context);
    if (type == nullptr || type->item_name == nullptr)
        return std::string();
    const char* name = type->item_name(context);
    return name != nullptr ? name : std::string();
}

void EmitLine(const PendingLine& line)
{
    // FFmpeg's levels fall as severity rises, so "at most" means "at least as severe".
    if (line.level <= AV_LOG_ERROR)
        RecordMediaLibraryError(line.source.empty() ? line.text : line.source + ": " + line.text);
    const std::string entry =
        kLinePrefix + (line.source.empty() ? std::string() : "[" + line.source + "] ") + line.text;
    const int mode = line.level <= AV_LOG_WARNING ? kLogModeWarning : kLogModeLog;
    LogMessage(entry.c_str(), 0, "", 0, mode);
}

void ForwardLine(void* context, int level, const char* format, va_list arguments)
{
    if (level > av_log_get_level())
        return;
    char piece[kLargestPiece];
    std::vsnprintf(piece, sizeof(piece), format, arguments);
    PendingLine& pending = t_Pending;
    if (pending.text.empty())
    {
        pending.source = SourceName(context);
        pending.level = level;
    }
    // The most severe piece decides: a line begun as information and continued as an error goes
    // out as an error.
    pending.level = std::min(pending.level, level);
    pending.text += piece;
    if (pending.text.empty() || (pending.text.back() != '\n' && pending.text.size() < kLargestLine))
        return;
    while (!pending.text.empty() && (pending.text.back() == '\n' || pending.text.back() == '\r'))
        pending.text.pop_back();
    if (!pending.text.empty())
        EmitLine(pending);
    pending = PendingLine();
}
}  // namespace

void RecordMediaLibraryError(const std::string& line)
{
    if (t_Capture != nullptr)
        t_Capture->m_LastError = line;
}

void RouteMediaLibraryLog()
{
    static std::once_flag s_Routed;
    std::call_once(s_Routed, [] { av_log_set_callback(&ForwardLine); });
}

// m_Outer takes the old top before it is replaced, so captures must end in reverse order of
// creation.
MediaLibraryErrorCapture::MediaLibraryErrorCapture() : m_Outer(t_Capture) { t_Capture = this; }

MediaLibraryErrorCapture::~MediaLibraryErrorCapture() { t_Capture = m_Outer; }
