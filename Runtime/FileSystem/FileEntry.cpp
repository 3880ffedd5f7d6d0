// Binding entries to paths and forwarding their queries to the handler.
#include "Runtime/FileSystem/FileEntry.h"

#include <cstring>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/FileSystem/FileSystem.h"
#include "Runtime/FileSystem/MemoryFileSystem.h"
#include "Runtime/Support/PathNames.h"

// Binds a path to the handler that serves it and passes queries on to that handler. Set stores the
// text, has the file system choose an owner and leaves the binding to the owner's InitEntry;
// copying keeps the handlers and runs InitEntry again for the new entry. A null handler marks an
// empty or refused entry, for which the queries answer false or 0.
void LogPathTooLong(const char* path, int line)
{
    LogError(FormatString("Path is longer than %d characters and was refused: %.80s...",
                          static_cast<int>(kMaxFilePathLength), path)
                 .c_str(),
             line);
}

FileEntry::FileEntry(const char* path)
{
    Set(path);
}

FileEntry::FileEntry(const FileEntry& other)
{
    CopyFrom(other);
}

FileEntry& FileEntry::operator=(const FileEntry& other)
{
    // Copying onto itself would clear the handle and the last error of an entry that may be in
    // use.
    if (this != &other)
        CopyFrom(other);
    return *this;
}

FileEntry::~FileEntry()
{
    if (m_Handler != nullptr)
        m_Handler->ReleaseEntry(*this);
}

void FileEntry::CopyFrom(const FileEntry& other)
{
    memcpy(m_Path, other.m_Path, sizeof(m_Path));
    m_Handler = other.m_Handler;
    m_AccessorHandler = other.m_AccessorHandler;
    // The handle stays with the entry it was opened through, so two entries do not both hold the
    // same open file.
    m_Handle = nullptr;
    m_LastError = 0;
    if (m_Handler != nullptr)
        m_Handler->InitEntry(*this);
}

void FileEntry::Set(const char* path)
{
    Unbind();
    m_Handle = nullptr;
    m_LastError = 0;
    FileSystem* fileSystem = GetFileSystem();
    if (path == nullptr)
        LogError("A file entry was given no path", __LINE__);
    else if (fileSystem == nullptr)
        LogError(FormatString("No file system exists to serve %s", path).c_str(), __LINE__);
    else if (!StorePath(path))
        LogPathTooLong(path, __LINE__);
    else
    {
        // The owner is chosen on the text as given, before the separators
        // are converted (path may be this entry's own text).
        FileSystemHandler* owner = fileSystem->FindHandler(m_Path);
        ToForwardSlashes(m_Path);
        // The handlers were cleared above and are not set in this method, so the entry is bound
        // only if InitEntry does it.
        owner->InitEntry(*this);
        return;
    }
    // The refusals above end here. The text is cleared after logging because path may point into
    // m_Path.
    m_Path[0] = '\0';
}

bool FileEntry::StorePath(const char* path)
{
    const size_t length = strlen(path);
    if (length > kMaxFilePathLength)
        return false;
    // The regions may overlap when an entry is given its own text, hence memmove. The extra byte
    // is the NUL: 1039 characters fit, 1040 are refused.
    memmove(m_Path, path, length + 1);
    return true;
}

void FileEntry::BindHandler(FileSystemHandler* handler)
{
    m_Handler = handler;
    // One object plays both roles here; the pointers are separate so that they can differ.
    m_AccessorHandler = handler;
}

void FileEntry::Unbind()
{
    m_Handler = nullptr;
    m_AccessorHandler = nullptr;
}

const char* FileEntry::GetLastComponent() const
{
    return LastPathComponent(m_Path);
}

bool FileEntry::IsDirectory()
{
    return m_Handler != nullptr && m_Handler->IsDirectory(*this);
}
bool FileEntry::Exists()
{
    return m_Handler != nullptr && m_Handler->Exists(*this);
}
bool FileEntry::DirectoryExists()
{
    return IsDirectory() && Exists();
}
bool FileEntry::IsLocked()
{
    return m_Handler != nullptr && m_Handler->IsLocked(*this);
}
bool FileEntry::CreateAsFile()
{
    return m_Handler != nullptr && m_Handler->CreateAsFile(*this);
}
bool FileEntry::CreateAsDirectory()
{
    return m_Handler != nullptr && m_Handler->CreateAsDirectory(*this);
}

bool FileEntry::SetFlags(uint32_t mask, uint32_t flags)
{
    return m_Handler != nullptr && m_Handler->SetFlags(*this, mask, flags);
}

uint64_t FileEntry::Size()
{
    // Asks the accessor handler without opening the file here; a result of 0 can mean an empty
    // file or an unbound entry.
    return m_AccessorHandler != nullptr ? m_AccessorHandler->Size(*this) : 0;
}

bool FileEntry::Delete(bool recursive)
{
    if (m_Handler == nullptr)
        return false;
    const bool deleted = m_Handler->Delete(*this, recursive);
    FileSystem* fileSystem = GetFileSystem();
    MemoryFileSystem* memory = fileSystem != nullptr ? fileSystem->GetMemoryFileSystem() : nullptr;
    // Checked whatever the delete returned; the result saved above is not affected by the unmount.
    if (memory != nullptr && m_Handler == memory && memory->IsEmpty())
        fileSystem->Unmount(memory);
    return deleted;
}
