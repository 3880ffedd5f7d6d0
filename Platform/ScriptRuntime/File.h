// System.IO.File: whole-file reads and writes for scripts. A read takes a
// regular file only (opened without blocking, checked once open) and at
// most kMaxFileReadBytes, so a FIFO, a device or a huge file planted where a
// script reads costs nothing; a write replaces the file through
// "<path>.tmp" and a rename, so a kill at any moment leaves the old content
// or the new. Failures raise System.IO exceptions naming the path.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Platform/ScriptRuntime/Array.h"
#include "Platform/ScriptRuntime/Ref.h"
#include "Platform/ScriptRuntime/String.h"

namespace ostrac
{
constexpr size_t kMaxFileReadBytes = 16 * 1024 * 1024;

class File
{
public:
    // True when the path names a regular file; false for null, a folder or
    // anything missing.
    static bool Exists(const String* path);
    // Removes the file; a missing file is no error, a missing folder raises
    // DirectoryNotFoundException.
    static void Delete(const String* path);
    // Renames the file; a destination that exists already is never
    // replaced: that raises IOException, as any other failure does.
    static void Move(const String* sourceFileName, const String* destFileName);

    // A missing file raises FileNotFoundException; one that is no regular
    // file or is larger than the limit raises IOException.
    static Array<uint8_t> ReadAllBytes(const String* path);
    static Array<uint8_t> ReadAllBytes(const String* path, size_t limit);
    // The text as a byte-order mark names its encoding, UTF-8 without one.
    static Ref<String> ReadAllText(const String* path);
    static Ref<String> ReadAllText(const String* path, size_t limit);

    // A missing folder raises DirectoryNotFoundException, any other failure
    // IOException; the file keeps its old content then.
    static void WriteAllBytes(const String* path, const Array<uint8_t>& bytes);
    // UTF-8 without a byte-order mark.
    static void WriteAllText(const String* path, const String* contents);
};
}  // namespace ostrac
