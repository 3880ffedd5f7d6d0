// Replacing a file's content whole: the bytes go to a temporary file beside
// it, which is flushed to disk and renamed over the file, and then the
// folder is flushed too, so a kill or a power cut at any moment leaves the
// old content or the new, never a mix or an empty file. The preferences
// file and the script runtime's file writes both go through here.
#pragma once

#include <string>
#include <string_view>

enum class TemporaryNaming
{
    // "<path>.XXXXXX", a fresh name each time (see TemporaryFiles.h): for a
    // file that several processes may replace at once.
    kUnique,
    // "<path>.tmp", reused by the next write, so a killed write leaves at
    // most one temporary file per target behind.
    kTmpSuffix,
};

// False with a text naming the path and the system's reason in error when
// the file could not be replaced; the old content is kept then and the
// temporary file removed. The folder must exist; the new file has mode 0600.
bool ReplaceFileContent(const std::string& path, std::string_view bytes, TemporaryNaming naming, std::string& error);
