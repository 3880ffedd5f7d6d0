// VfsFile: the engine's file object. It owns an entry and an accessor on the
// heap, keeps its own position and can retry an open that fails.
#pragma once

#include <cstdint>

class FileAccessor;
class FileEntry;

enum VfsFileOpenFlags : uint32_t
{
    // Retry a failed open (five attempts, 0.2 seconds apart).
    kVfsFileRetryOpen = 2,
};

class VfsFile
{
public:
    VfsFile() = default;
    ~VfsFile();
    VfsFile(const VfsFile&) = delete;
    VfsFile& operator=(const VfsFile&) = delete;

    bool OpenPath(const char* path, int32_t permission, uint32_t flags);
    // Drops whatever is open first; a failed open leaves the file closed.
    bool Open(const FileEntry& entry, int32_t permission, uint32_t flags);
    bool IsOpen() const { return m_Entry != nullptr && m_Accessor != nullptr; }
    // Logs "Closing file <path>" when the handler cannot close it.
    bool Close();

    // The bytes read; the position moves past them.
    uint64_t Read(void* buffer, uint64_t size);
    uint64_t ReadAt(uint64_t position, void* buffer, uint64_t size);
    // True only when every byte was written.
    bool Write(const void* buffer, uint64_t size);
    bool WriteAt(uint64_t position, const void* buffer, uint64_t size);

    uint64_t GetPosition() const { return m_Position; }

private:
    void Release();
    bool OpenWithRetry(int32_t permission, uint32_t flags);
    // Logs and answers false when the file is not open.
    bool CheckOpen(const char* operation) const;

    FileEntry* m_Entry = nullptr;
    FileAccessor* m_Accessor = nullptr;
    uint64_t m_Position = 0;
};
