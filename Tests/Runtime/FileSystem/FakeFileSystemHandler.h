// Test support: a handler for paths beginning with "fake:" whose files
// misbehave on request (opens that fail a number of times, a size that does
// not match the bytes it reads), mounted for the life of the object.
#pragma once

#include <algorithm>
#include <cstring>
#include <string>

#include "Runtime/FileSystem/FileEntry.h"
#include "Runtime/FileSystem/FileSystem.h"
#include "Runtime/FileSystem/FileSystemHandler.h"

class FakeFileSystemHandler : public FileSystemHandler
{
public:
    FakeFileSystemHandler() { GetFileSystem()->Mount(this); }
    ~FakeFileSystemHandler() override { GetFileSystem()->Unmount(this); }

    // Opens fail this many times before they succeed.
    int failingOpens = 0;
    int openAttempts = 0;
    // Size reports this; reads hand out the content, then nothing.
    uint64_t reportedSize = 0;
    std::string content;

    bool Open(FileEntry& entry, int32_t) override
    {
        ++openAttempts;
        if (openAttempts <= failingOpens)
            return false;
        entry.SetHandle(&m_Position);
        entry.BindHandler(this);
        m_Position = 0;
        return true;
    }
    bool Close(FileEntry& entry) override
    {
        entry.SetHandle(nullptr);
        return true;
    }
    bool Read(FileEntry&, uint64_t size, void* buffer, uint64_t& count) override
    {
        count = std::min<uint64_t>(size, content.size() - m_Position);
        memcpy(buffer, content.data() + m_Position, count);
        m_Position += count;
        return true;
    }
    uint64_t Size(FileEntry&) override { return reportedSize; }
    bool Exists(FileEntry&) override { return true; }
    bool OwnsPath(const char* path) override { return strncmp(path, "fake:", 5) == 0; }
    void InitEntry(FileEntry& entry) override { entry.BindHandler(this); }
    const char* GetName() override { return "Fake"; }

private:
    uint64_t m_Position = 0;
};
