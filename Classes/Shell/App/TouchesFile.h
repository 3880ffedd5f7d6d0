// A file of taps: "-touches-file <file>" replays one, "-record-touches <file>"
// writes one. Each line is one tap in "-touches"' own form,
// "<x>,<y>@<frame>" (screen points, origin top-left, after that many
// frame-timer ticks); "#" starts a comment and blank lines are skipped. A
// day played in a window is recorded as such a file and replayed headless.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Platform/Host/HeadlessTouches.h"

struct HostTouchEvent;

// The largest touches file read.
constexpr size_t kLargestTouchesFile = 4u << 20;

// The file's taps on a screen of that size, in frame order. False, with the
// problem in words ("line 3 is '12,x@4'", "it cannot be read"), when the
// file cannot be read or a line does not parse.
bool ReadTouchesFile(const std::string& path, float screenWidth, float screenHeight, std::vector<ScheduledTap>& taps,
                     std::string& problem);

// Starts writing every touch-down of the run to the file; false when it
// cannot be opened for writing.
bool StartTouchRecording(const std::string& path);
// Writes the touches of the event that begin, at the frame-timer ticks run.
void RecordTouchDowns(const HostTouchEvent& event, int framesRun);
// Closes the file; false when a line could not be written.
bool FinishTouchRecording();
