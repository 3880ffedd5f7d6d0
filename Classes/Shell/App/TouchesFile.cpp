/*
 * Turns a file of taps into a schedule ordered by frame, and writes the touch-downs of a run in
 * the same line form. Reading works on a list of its own and hands it over only when the whole
 * file has parsed. Recording runs through one file handle kept between calls: starting opens it,
 * each event appends to it, and finishing closes it and reports whether every write succeeded.
 */
#include "Classes/Shell/App/TouchesFile.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "Platform/Host/BoundedFileRead.h"
#include "Platform/Host/HostTouch.h"

namespace
{
constexpr char kCommentMark = '#';

FILE* g_Recording = nullptr;
bool g_RecordingFailed = false;

// The line without its comment and the blanks around it.
std::string TapText(const std::string& line)
{
    // Without a mark, find gives npos and substr takes the whole line. "  3,4@5 # x" is cut to "
    // 3,4@5 ", then characters 2 to 6 are kept: "3,4@5". Trimming "\r" lets files with CRLF line
    // ends parse too.
    const std::string text = line.substr(0, line.find(kCommentMark));
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(" \t\r") + 1 - first);
}
}  // namespace

bool ReadTouchesFile(const std::string& path, float screenWidth, float screenHeight, std::vector<ScheduledTap>& taps,
                     std::string& problem)
{
    std::string bytes;
    if (!ReadFileUpTo(path, kLargestTouchesFile, bytes))
    {
        problem = "it cannot be read as a file of at most " + std::to_string(kLargestTouchesFile) + " bytes";
        return false;
    }
    std::vector<ScheduledTap> parsed;
    std::istringstream lines(bytes);
    int number = 0;
    for (std::string line; std::getline(lines, line);)
    {
        // Counted before blank lines are skipped, so the number in a problem text is the line an
        // editor shows.
        ++number;
        const std::string text = TapText(line);
        if (text.empty())
            continue;
        // One tap a line: a second comma-separated tap is as wrong as a bad one.
        std::string errors;
        const HeadlessTapSchedule tap = ParseTapSchedule(text, screenWidth, screenHeight, &errors);
        if (!errors.empty() || tap.taps.size() != 1)
        {
            problem = "line " + std::to_string(number) + " is '" + text + "'";
            return false;
        }
        parsed.push_back(tap.taps.front());
    }
    // Stable, so taps of the same frame keep the order they have in the file.
    std::stable_sort(parsed.begin(), parsed.end(),
                     [](const ScheduledTap& a, const ScheduledTap& b) { return a.afterFrame < b.afterFrame; });
    // Reached only when every line parsed; on failure the caller's list is left as it was.
    taps = parsed;
    return true;
}

bool StartTouchRecording(const std::string& path)
{
    // Closes a recording still open, whose handle would otherwise be lost; its result is dropped.
    // Mode "w" then empties a file that already exists.
    FinishTouchRecording();
    g_Recording = std::fopen(path.c_str(), "w");
    g_RecordingFailed = false;
    return g_Recording != nullptr;
}

void RecordTouchDowns(const HostTouchEvent& event, int framesRun)
{
    if (g_Recording == nullptr)
        return;
    for (size_t i = 0; i < event.touchCount; ++i)
    {
        const HostTouch& touch = event.touches[i];
        if (touch.phase != kHostTouchBegan)
            continue;
        // Flushed per line, so a window closed any way keeps what was played.
        g_RecordingFailed = std::fprintf(g_Recording, "%g,%g@%d\n", touch.inView.x, touch.inView.y, framesRun) < 0 ||
                            std::fflush(g_Recording) != 0 || g_RecordingFailed;
    }
}

bool FinishTouchRecording()
{
    if (g_Recording == nullptr)
        return true;
    // Closing can fail as well, so its result counts. The handle is cleared either way, because it
    // is invalid after fclose, and a second call then returns true.
    const bool closed = std::fclose(g_Recording) == 0;
    g_Recording = nullptr;
    return closed && !g_RecordingFailed;
}
