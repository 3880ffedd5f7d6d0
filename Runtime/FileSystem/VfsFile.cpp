// The engine's file object over a heap entry and accessor.
#include "Runtime/FileSystem/VfsFile.h"

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/FileSystem/FileAccessor.h"
#include "Runtime/Threading/Thread.h"

namespace
{
// Wraps a file entry and accessor, both created by Open and deleted by Release, so the file counts
// as open only while both exist. Reads and writes check that first, then move the position by the
// bytes the accessor reports, even when a transfer is partial. Close can be called repeatedly, and
// the destructor relies on it.
constexpr int kOpenAttempts = 5;
constexpr double kOpenRetryDelaySeconds = 0.2;
} // namespace

VfsFile::~VfsFile()
{
    Close();
}

bool VfsFile::OpenPath(const char* path, int32_t permission, uint32_t flags)
{
    FileEntry entry(path);
    return Open(entry, permission, flags);
}

bool VfsFile::Open(const FileEntry& entry, int32_t permission, uint32_t flags)
{
    Release();
    m_Position = 0;
    m_Entry = LabelNewObject<FileEntry>(kMemResourceId, entry);
    m_Accessor = LabelNewObject<FileAccessor>(kMemResourceId);
    if (OpenWithRetry(permission, flags))
        return true;
    Close();
    return false;
}

bool VfsFile::OpenWithRetry(int32_t permission, uint32_t flags)
{
    // Without the flag there is one attempt and no wait. With it, five attempts have four waits
    // between them, so a failing open sleeps the calling thread for about 0.8 seconds.
    const int attempts = (flags & kVfsFileRetryOpen) != 0 ? kOpenAttempts : 1;
    for (int attempt = 1;; ++attempt)
    {
        if (m_Accessor->Open(*m_Entry, permission))
            return true;
        if (attempt == attempts)
            return false;
        Thread::Sleep(kOpenRetryDelaySeconds);
    }
}

bool VfsFile::Close()
{
    // Closing a file that was not open succeeds. After a failed close the objects are still
    // released, so the call cannot be repeated on the same handle.
    bool closed = true;
    if (m_Accessor != nullptr && !m_Accessor->Close())
    {
        LogError(FormatString("Closing file %s", m_Entry != nullptr ? m_Entry->GetPath() : "").c_str(), __LINE__);
        closed = false;
    }
    Release();
    return closed;
}

void VfsFile::Release()
{
    LabelDeleteObject(m_Entry, kMemResourceId);
    // The accessor closes whatever is still open as it goes.
    LabelDeleteObject(m_Accessor, kMemResourceId);
    m_Entry = nullptr;
    m_Accessor = nullptr;
}

bool VfsFile::CheckOpen(const char* operation) const
{
    if (IsOpen())
        return true;
    LogError(FormatString("%s on a file that is not open", operation).c_str(), __LINE__);
    return false;
}

uint64_t VfsFile::Read(void* buffer, uint64_t size)
{
    if (!CheckOpen("Read"))
        return 0;
    uint64_t count = 0;
    m_Accessor->Read(size, buffer, count);
    m_Position += count;
    return count;
}

uint64_t VfsFile::ReadAt(uint64_t position, void* buffer, uint64_t size)
{
    if (!CheckOpen("ReadAt"))
        return 0;
    uint64_t count = 0;
    m_Accessor->ReadAt(position, size, buffer, count);
    // The position follows the explicit offset, not the previous position: 30 bytes read at 100
    // leave it at 130.
    m_Position = position + count;
    return count;
}

bool VfsFile::Write(const void* buffer, uint64_t size)
{
    if (!CheckOpen("Write"))
        return false;
    uint64_t count = 0;
    const bool written = m_Accessor->Write(size, buffer, count);
    m_Position += count;
    // A short write is a failure even if the accessor reports success, but the position has
    // already moved past the bytes that were written.
    return written && count == size;
}

bool VfsFile::WriteAt(uint64_t position, const void* buffer, uint64_t size)
{
    if (!CheckOpen("WriteAt"))
        return false;
    uint64_t count = 0;
    const bool written = m_Accessor->WriteAt(position, size, buffer, count);
    m_Position = position + count;
    return written && count == size;
}
