// Screenshots: a process-wide request (a file and a supersampling factor)
// that the shell's present preparation captures while the finished frame is
// still readable; a writer thread converts the image and writes the PNG, so
// the main thread waits for the encoder only when a new capture arrives
// before the previous file is written.
#pragma once

#include <string>

// Places the request. The path names a file inside the persistent data
// folder: a relative path is taken from it, an absolute one must lie in it;
// ".." components and folders whose real place is outside it are refused,
// logged, with false. A superSize below 2 asks for a plain capture.
bool RequestScreenshot(const char* path, int superSize);
// The persistent data folder's place of the path, or empty when it is refused.
std::string ResolveScreenshotPath(const char* path);

bool IsScreenshotPending();
// Captures the pending request (nothing without one) and clears it. Main thread.
void CaptureScreenshotNow();
// Returns once the writer thread has written its current file.
void WaitForScreenshotWriter();
