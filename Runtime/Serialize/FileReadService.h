// FileReadService: the background file reads that FileCacherRead needs.
// The engine's asynchronous read manager provides them; tests use a
// synchronous stand-in.
#pragma once

#include <cstddef>
#include <cstdint>

// One reusable read: a request runs in the background until waited for.
class FileReadCommand
{
public:
    virtual ~FileReadCommand() = default;

    // Starts reading size bytes at offset of the file into buffer.
    virtual void Request(const char* path, uint64_t offset, uint64_t size, void* buffer) = 0;
    virtual bool IsPending() const = 0;
    // Blocks until the last request is over. True when every requested byte
    // arrived (and for a command never requested); false for a failed or
    // short read, whose buffer holds nothing usable.
    virtual bool WaitForCompletion() = 0;
};

class FileReadService
{
public:
    virtual ~FileReadService() = default;

    virtual FileReadCommand* CreateCommand() = 0;
    virtual void DestroyCommand(FileReadCommand* command) = 0;
    // The file's size in bytes; false when the file cannot be examined.
    virtual bool GetFileSize(const char* path, uint64_t& size) = 0;
    // Closes the service's handle on the file; returns once it is closed.
    virtual void CloseFile(const char* path) = 0;
};
