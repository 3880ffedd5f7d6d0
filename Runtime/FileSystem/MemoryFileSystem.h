// MemoryFileSystem: files and directories that live only in memory, under
// paths containing its prefix ("mem:"). Keys are the paths after the prefix,
// lower-cased, so names compare without regard to ASCII case. One mutex
// guards the node map; each storage has its own (always taken second).
#pragma once

#include <map>
#include <string>

#include "Runtime/Core/Mutex.h"
#include "Runtime/FileSystem/FileSystemHandler.h"
#include "Runtime/Memory/StlAllocator.h"

class MemoryFileData;

class MemoryFileSystem : public FileSystemHandler
{
public:
    using Key = std::basic_string<char, std::char_traits<char>, stl_allocator<char, kMemFileId>>;

    // The prefix is kept without one trailing '/'.
    explicit MemoryFileSystem(const char* prefix);
    ~MemoryFileSystem() override;

    // A file can be read through several entries at once and written through
    // one; readers are refused while it is open for writing.
    bool Open(FileEntry& entry, int32_t permission) override;
    bool ReadAt(FileEntry& entry, uint64_t position, uint64_t size, void* buffer, uint64_t& count) override;
    bool Read(FileEntry& entry, uint64_t size, void* buffer, uint64_t& count) override;
    bool WriteAt(FileEntry& entry, uint64_t position, uint64_t size, const void* buffer, uint64_t& count) override;
    bool Write(FileEntry& entry, uint64_t size, const void* buffer, uint64_t& count) override;
    // False when the entry has no open file.
    bool Close(FileEntry& entry) override;
    bool Seek(FileEntry& entry, int64_t offset, int32_t origin) override;
    uint64_t Position(FileEntry& entry) override;
    bool SetLength(FileEntry& entry, uint64_t size) override;
    uint64_t Size(FileEntry& entry) override;

    bool OwnsPath(const char* path) override;
    std::string ToAbsolute(const char* path) override;
    bool IsAbsolute(const char* path) override;
    void InitEntry(FileEntry& entry) override;
    const char* GetName() override;
    bool GetParent(const char* path, std::string& parent) override;
    const char* GetLastComponent(const char* path) override;
    bool IsDirectory(FileEntry& entry) override;
    FileDate GetModificationDate(FileEntry& entry) override;
    // Open for writing.
    bool IsLocked(FileEntry& entry) override;
    bool CreateAsFile(FileEntry& entry) override;
    // The parent need not exist.
    bool CreateAsDirectory(FileEntry& entry) override;
    // Open files keep their storage until they are closed.
    bool Delete(FileEntry& entry, bool recursive) override;
    bool Enumerate(FileEntry& entry, FileEntryInfoList& list, bool recursive, uint32_t flags) override;
    bool Exists(FileEntry& entry) override;

    // Holds nothing but its root directory.
    bool IsEmpty();
    // Gives the path's node single-block storage over the data (see
    // SingleBlockMemoryFileData); replaces any storage it had.
    bool CreateFileFromMemory(const char* path, void* data, uint64_t size, bool takeOwnership);

    Key MakeKey(const char* path) const;

private:
    enum class OpenState
    {
        kIdle,
        kReading,
        kWriting,
    };

    struct Node
    {
        // Null for a directory.
        MemoryFileData* storage = nullptr;
        FileDate modificationDate;
        OpenState state = OpenState::kIdle;
    };

    using NodeMap = std::map<Key, Node, std::less<Key>, stl_allocator<std::pair<const Key, Node>, kMemFileId>>;

    // Both under the lock.
    Node* FindNode(const Key& key);
    Node* GetOrCreateNode(const Key& key, bool directory);
    // The node's path as a listing shows it.
    bool FillRecord(FileEntryInfo& info, const Key& key, const Node& node, bool withPrefix) const;

    NodeMap m_Nodes;
    Mutex m_Mutex;
    std::string m_Prefix;
};
