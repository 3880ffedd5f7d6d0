// The preferences file on disk: a bounded read that never blocks, an atomic
// private replacement, and keeping a bad file aside. Failures come back as a
// text in *error (when the caller passes one).
#pragma once

#include <string>

enum class PrefsFileRead
{
    kRead,
    kMissing,
    kTooLarge,
    kFailed,
};

// Reads the whole file. It is opened without blocking and anything but a
// regular file (a FIFO, a device, a folder) is refused, so no call waits on
// a writer or reads without end; a file past kMaxPlayerPrefsFileSize is not
// read at all.
PrefsFileRead ReadPrefsFile(const std::string& path, std::string& bytes, std::string* error);

// Replaces the file through a temporary file and a rename, so a crash never
// leaves half a file behind. Missing folders are made with mode 0700, the
// file has mode 0600.
bool ReplacePrefsFile(const std::string& path, const std::string& bytes, std::string* error);

// Renames the file to "<path>.malformed", or ".malformed.2", ".malformed.3"
// and so on, never over an existing file. The name used goes to keptPath;
// it is empty when the file is gone already.
bool SetPrefsFileAside(const std::string& path, std::string& keptPath, std::string* error);

void SetPrefsError(std::string* error, const std::string& text);
