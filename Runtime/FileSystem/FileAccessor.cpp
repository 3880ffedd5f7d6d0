// Forwarding an accessor's operations to the handler of its entry.
#include "Runtime/FileSystem/FileAccessor.h"

#include "Runtime/FileSystem/FileSystemHandler.h"
#include "Runtime/Support/ArgumentChecks.h"

// Gives one file's operations to the accessor handler held in m_Entry. Open and OpenByPath both
// end in OpenBoundEntry, which marks the accessor opened and then asks the handler; from there
// reads, writes and seeks look the handler up again on each call and answer false when there is
// none. The destructor asks for a close once an open has been tried.
FileAccessor::~FileAccessor()
{
    if (m_Opened && m_Entry.GetAccessorHandler() != nullptr)
        m_Entry.GetAccessorHandler()->Close(m_Entry);
}

bool FileAccessor::Open(const FileEntry& entry, int32_t permission)
{
    // The old file has to be closed while m_Entry still holds its handle; the assignment below
    // resets that handle.
    Close();
    m_Entry = entry;
    return OpenBoundEntry(permission);
}

bool FileAccessor::OpenByPath(const FileEntry& entry, int32_t permission)
{
    Close();
    // Set drops the handlers of the source entry and looks the owner up again; if it refuses the
    // path, the open below fails for want of a handler.
    m_Entry.Set(entry.GetPath());
    return OpenBoundEntry(permission);
}

bool FileAccessor::OpenBoundEntry(int32_t permission)
{
    m_Entry.SetHandle(nullptr);
    m_Opened = true;
    FileAccessorHandler* handler = m_Entry.GetAccessorHandler();
    return handler != nullptr && handler->Open(m_Entry, permission);
}

bool FileAccessor::Close()
{
    // Nothing clears m_Opened, so a repeated Close, or the destructor after a Close, reaches the
    // handler again.
    if (!m_Opened)
        return true;
    FileAccessorHandler* handler = m_Entry.GetAccessorHandler();
    return handler != nullptr && handler->Close(m_Entry);
}

bool FileAccessor::Read(uint64_t size, void* buffer, uint64_t& count)
{
    FileAccessorHandler* handler = m_Entry.GetAccessorHandler();
    // Cleared before the checks, so a refused call reports 0 bytes instead of the caller's old
    // value.
    count = 0;
    if (IsMissingBytes(buffer, size, "FileAccessor::Read"))
        return false;
    return handler != nullptr && handler->Read(m_Entry, size, buffer, count);
}

bool FileAccessor::ReadAt(uint64_t position, uint64_t size, void* buffer, uint64_t& count)
{
    FileAccessorHandler* handler = m_Entry.GetAccessorHandler();
    count = 0;
    if (IsMissingBytes(buffer, size, "FileAccessor::ReadAt"))
        return false;
    return handler != nullptr && handler->ReadAt(m_Entry, position, size, buffer, count);
}

bool FileAccessor::Write(uint64_t size, const void* buffer, uint64_t& count)
{
    FileAccessorHandler* handler = m_Entry.GetAccessorHandler();
    count = 0;
    if (IsMissingBytes(buffer, size, "FileAccessor::Write"))
        return false;
    return handler != nullptr && handler->Write(m_Entry, size, buffer, count);
}

bool FileAccessor::WriteAt(uint64_t position, uint64_t size, const void* buffer, uint64_t& count)
{
    FileAccessorHandler* handler = m_Entry.GetAccessorHandler();
    count = 0;
    if (IsMissingBytes(buffer, size, "FileAccessor::WriteAt"))
        return false;
    return handler != nullptr && handler->WriteAt(m_Entry, position, size, buffer, count);
}

bool FileAccessor::Seek(int64_t offset, int32_t origin)
{
    FileAccessorHandler* handler = m_Entry.GetAccessorHandler();
    return handler != nullptr && handler->Seek(m_Entry, offset, origin);
}

uint64_t FileAccessor::Size()
{
    FileAccessorHandler* handler = m_Entry.GetAccessorHandler();
    return handler != nullptr ? handler->Size(m_Entry) : 0;
}
