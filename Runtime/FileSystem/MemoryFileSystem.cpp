// The memory handler: its node map, opening and closing, deletion and listing.
#include "Runtime/FileSystem/MemoryFileSystem.h"

#include <cstring>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/FileSystem/FileEntry.h"
#include "Runtime/FileSystem/MemoryFile.h"
#include "Runtime/FileSystem/MultiBlocksMemoryFileData.h"
#include "Runtime/FileSystem/SingleBlockMemoryFileData.h"
#include "Runtime/Support/ArgumentChecks.h"
#include "Runtime/Support/PathNames.h"

namespace
{
// Keeps files and directories in one flat, sorted map, where a node without storage is a directory
// and the empty key is the root. Opening looks up or creates a node and puts a MemoryFile in the
// entry's handle; reads, writes and seeks then use that file without the map's lock until Close
// deletes it. The node owns one reference to its storage and each open file another, which is how
// Close recognises an idle node. Children share their directory's key plus '/' as a prefix, so
// deletion and listing walk a contiguous range of the map.
MemoryFile* FileOf(FileEntry& entry)
{
    return static_cast<MemoryFile*>(entry.GetHandle());
}

// The reference that comes with the new storage becomes the node's own; it is released when the
// node is deleted, its storage replaced or the handler destroyed.
MemoryFileData* NewBlockStorage()
{
    return LabelNewObject<MultiBlocksMemoryFileData>(kMemFileId, kMemFileId,
                                                     MultiBlocksMemoryFileData::kDefaultBlockSize);
}
} // namespace

MemoryFileSystem::MemoryFileSystem(const char* prefix) : m_Prefix(prefix)
{
    if (!m_Prefix.empty() && m_Prefix.back() == '/')
        m_Prefix.pop_back();
    // The root needs a node of its own so that lookups of the empty key succeed and report a
    // directory.
    m_Nodes.emplace(Key(), Node());
}

MemoryFileSystem::~MemoryFileSystem()
{
    for (auto& [key, node] : m_Nodes)
    {
        if (node.storage != nullptr)
            node.storage->Release();
    }
}

MemoryFileSystem::Key MemoryFileSystem::MakeKey(const char* path) const
{
    Key key(SkipPathPrefix(path, m_Prefix.c_str(), m_Prefix.size(), false));
    // Only the letters A to Z are folded; other bytes, such as those of UTF-8 sequences, stay as
    // they are.
    for (char& c : key)
    {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return key;
}

// The pointer stays valid while other nodes come and go, because a std::map never moves its
// elements, but not past the erasure of this node. Use it under the lock only.
MemoryFileSystem::Node* MemoryFileSystem::FindNode(const Key& key)
{
    auto found = m_Nodes.find(key);
    return found != m_Nodes.end() ? &found->second : nullptr;
}

// An existing node is returned unchanged whatever the directory argument says, so a caller that
// needs a file must check the storage itself.
MemoryFileSystem::Node* MemoryFileSystem::GetOrCreateNode(const Key& key, bool directory)
{
    auto [position, inserted] = m_Nodes.try_emplace(key);
    if (inserted && !directory)
        position->second.storage = NewBlockStorage();
    return &position->second;
}

bool MemoryFileSystem::Open(FileEntry& entry, int32_t permission)
{
    if (permission < kFilePermissionRead || permission > kFilePermissionAppend)
    {
        LogError(FormatString("Unknown permission %d when opening %s", permission, entry.GetPath()).c_str(), __LINE__);
        return false;
    }
    MemoryFile* file = nullptr;
    {
        // One lock covers the lookup, the new file and the state change; otherwise two threads
        // could both find the node idle and both become its writer.
        Mutex::AutoLock lock(m_Mutex);
        const Key key = MakeKey(entry.GetPath());
        if (permission == kFilePermissionRead)
        {
            Node* node = FindNode(key);
            // A directory passes this check: its null storage makes the MemoryFile create an empty
            // storage of its own, so reads give a count of 0.
            if (node == nullptr || (node->storage != nullptr && node->state == OpenState::kWriting))
                return false;
            node->state = OpenState::kReading;
            file = LabelNewObject<MemoryFile>(kMemFileId, node->storage, permission, kMemFileId);
        }
        else
        {
            Node* node = GetOrCreateNode(key, false);
            // Directories and a second writer are refused. Files already open for reading do not
            // stop a writer, and they see its changes because they share the storage.
            if (node->storage == nullptr || node->state == OpenState::kWriting)
                return false;
            file = LabelNewObject<MemoryFile>(kMemFileId, node->storage, permission, kMemFileId);
            // Write mode starts by emptying the file and append mode by moving to its end. The
            // remaining mode keeps the content and starts at position 0.
            const bool prepared = permission == kFilePermissionWrite    ? file->SetLength(0)
                                  : permission == kFilePermissionAppend ? file->Seek(0, kFileOriginEnd)
                                                                        : true;
            if (prepared)
                node->state = OpenState::kWriting;
            else
                file->Close();
        }
    }
    // A file whose preparation failed was closed above, so being closed is the sign of failure
    // here.
    if (!file->IsOpen())
    {
        LabelDeleteObject(file, kMemFileId);
        entry.SetLastError(-1);
        return false;
    }
    entry.SetHandle(file);
    entry.BindHandler(this);
    return true;
}

bool MemoryFileSystem::ReadAt(FileEntry& entry, uint64_t position, uint64_t size, void* buffer, uint64_t& count)
{
    count = 0;
    MemoryFile* file = FileOf(entry);
    return file != nullptr && file->ReadAt(position, size, buffer, count);
}

bool MemoryFileSystem::Read(FileEntry& entry, uint64_t size, void* buffer, uint64_t& count)
{
    count = 0;
    MemoryFile* file = FileOf(entry);
    return file != nullptr && file->Read(size, buffer, count);
}

bool MemoryFileSystem::WriteAt(FileEntry& entry, uint64_t position, uint64_t size, const void* buffer, uint64_t& count)
{
    count = 0;
    MemoryFile* file = FileOf(entry);
    return file != nullptr && file->WriteAt(position, size, buffer, count);
}

bool MemoryFileSystem::Write(FileEntry& entry, uint64_t size, const void* buffer, uint64_t& count)
{
    count = 0;
    MemoryFile* file = FileOf(entry);
    return file != nullptr && file->Write(size, buffer, count);
}

bool MemoryFileSystem::Close(FileEntry& entry)
{
    MemoryFile* file = FileOf(entry);
    if (file == nullptr)
        return false;
    // Delete the file before looking at the reference count, since its destructor drops the
    // reference. With two readers the count is 3; the first close leaves 2 and the state
    // unchanged, the second leaves 1 and the node turns idle.
    LabelDeleteObject(file, kMemFileId);
    entry.SetHandle(nullptr);
    entry.SetLastError(0);
    Mutex::AutoLock lock(m_Mutex);
    // The node may be gone by now, as an open file does not prevent deletion.
    Node* node = FindNode(MakeKey(entry.GetPath()));
    // Idle again once no open file shares the node's storage.
    if (node != nullptr && (node->storage == nullptr || node->storage->GetRefCount() == 1))
        node->state = OpenState::kIdle;
    return true;
}

bool MemoryFileSystem::Seek(FileEntry& entry, int64_t offset, int32_t origin)
{
    MemoryFile* file = FileOf(entry);
    return file != nullptr && file->Seek(offset, origin);
}

uint64_t MemoryFileSystem::Position(FileEntry& entry)
{
    MemoryFile* file = FileOf(entry);
    return file != nullptr ? file->Position() : 0;
}

bool MemoryFileSystem::SetLength(FileEntry& entry, uint64_t size)
{
    MemoryFile* file = FileOf(entry);
    return file != nullptr && file->SetLength(size);
}

uint64_t MemoryFileSystem::Size(FileEntry& entry)
{
    // An open file answers from its own storage, which may no longer be the node's. Without one
    // the path decides, and a directory or missing node gives 0.
    if (MemoryFile* file = FileOf(entry))
        return file->Size();
    Mutex::AutoLock lock(m_Mutex);
    Node* node = FindNode(MakeKey(entry.GetPath()));
    return node != nullptr && node->storage != nullptr ? node->storage->Size() : 0;
}

bool MemoryFileSystem::OwnsPath(const char* path)
{
    // The prefix may stand anywhere in the path, while IsAbsolute wants it at the start.
    return strstr(path, m_Prefix.c_str()) != nullptr;
}

std::string MemoryFileSystem::ToAbsolute(const char* path)
{
    return PathJoin(m_Prefix, path);
}

bool MemoryFileSystem::IsAbsolute(const char* path)
{
    return strncmp(path, m_Prefix.c_str(), m_Prefix.size()) == 0;
}

void MemoryFileSystem::InitEntry(FileEntry& entry)
{
    entry.BindHandler(this);
}

const char* MemoryFileSystem::GetName()
{
    return "Memory";
}

bool MemoryFileSystem::GetParent(const char* path, std::string& parent)
{
    const char* slash = strrchr(path, '/');
    // For "mem:/a/b" the parent is "mem:/a"; a path without a slash gives an empty one. The string
    // is filled in even when the answer is false.
    parent.assign(path, slash != nullptr ? static_cast<size_t>(slash - path) : 0);
    Mutex::AutoLock lock(m_Mutex);
    return FindNode(MakeKey(parent.c_str())) != nullptr;
}

const char* MemoryFileSystem::GetLastComponent(const char* path)
{
    return LastPathComponent(path);
}

bool MemoryFileSystem::IsDirectory(FileEntry& entry)
{
    Mutex::AutoLock lock(m_Mutex);
    Node* node = FindNode(MakeKey(entry.GetPath()));
    return node != nullptr && node->storage == nullptr;
}

FileDate MemoryFileSystem::GetModificationDate(FileEntry& entry)
{
    Mutex::AutoLock lock(m_Mutex);
    Node* node = FindNode(MakeKey(entry.GetPath()));
    return node != nullptr ? node->modificationDate : FileDate();
}

bool MemoryFileSystem::IsLocked(FileEntry& entry)
{
    Mutex::AutoLock lock(m_Mutex);
    Node* node = FindNode(MakeKey(entry.GetPath()));
    return node != nullptr && node->storage != nullptr && node->state == OpenState::kWriting;
}

bool MemoryFileSystem::CreateAsFile(FileEntry& entry)
{
    Mutex::AutoLock lock(m_Mutex);
    const Key key = MakeKey(entry.GetPath());
    // GetOrCreateNode would quietly hand back an existing node, so the check comes first, under
    // the same lock. An existing directory refuses the file just as an existing file does.
    if (FindNode(key) != nullptr)
        return false;
    GetOrCreateNode(key, false);
    return true;
}

bool MemoryFileSystem::CreateAsDirectory(FileEntry& entry)
{
    Mutex::AutoLock lock(m_Mutex);
    const Key key = MakeKey(entry.GetPath());
    if (FindNode(key) != nullptr)
        return false;
    GetOrCreateNode(key, true);
    return true;
}

bool MemoryFileSystem::Delete(FileEntry& entry, bool recursive)
{
    const Key key = MakeKey(entry.GetPath());
    // The root must stay: IsEmpty counts on its node.
    if (key.empty())
        return false;
    Mutex::AutoLock lock(m_Mutex);
    auto found = m_Nodes.find(key);
    if (found == m_Nodes.end())
        return false;
    // This drops the node's reference only; the storage lives on while an open file holds another.
    if (found->second.storage != nullptr)
        found->second.storage->Release();
    else
    {
        // The slash keeps siblings out of the range: deleting "a" takes "a/b" along, but not "ab"
        // or "a.txt".
        const Key childPrefix = key + '/';
        auto first = m_Nodes.lower_bound(childPrefix);
        auto last = first;
        while (last != m_Nodes.end() && last->first.starts_with(childPrefix))
            ++last;
        // This refusal comes before any release, so a directory with children is left untouched.
        if (first != last && !recursive)
            return false;
        for (auto child = first; child != last; ++child)
        {
            if (child->second.storage != nullptr)
                child->second.storage->Release();
        }
        m_Nodes.erase(first, last);
    }
    // Erasing the children invalidates only their own iterators, so this one still points at the
    // directory.
    m_Nodes.erase(found);
    return true;
}

bool MemoryFileSystem::FillRecord(FileEntryInfo& info, const Key& key, const Node& node, bool withPrefix) const
{
    // Paths are rebuilt from the keys, so a listing shows lower-cased names, not the spelling used
    // at creation.
    const std::string path = withPrefix ? FormatString("%s/%s", m_Prefix.c_str(), key.c_str()) : key.c_str();
    if (!StoreFileEntryInfoPath(info, path.c_str()))
    {
        LogWarning(FormatString("Not listing %s: the path is too long", path.c_str()).c_str(), __LINE__);
        return false;
    }
    info.isDirectory = node.storage == nullptr;
    info.modificationDate = node.modificationDate;
    return true;
}

bool MemoryFileSystem::Enumerate(FileEntry& entry, FileEntryInfoList& list, bool recursive, uint32_t flags)
{
    // A listing follows the form of the request: its paths carry the prefix only if the entry's
    // path began with it.
    const bool withPrefix = IsAbsolute(entry.GetPath());
    Key key = MakeKey(entry.GetPath());
    // Directory keys are looked up without a trailing slash, so "dir/" must become "dir".
    if (!key.empty() && key.back() == '/')
        key.pop_back();
    Mutex::AutoLock lock(m_Mutex);
    if (!key.empty() && FindNode(key) == nullptr)
        return false;
    // For the root the child prefix is empty and matches every key, including the root's own,
    // which the loop skips.
    const Key childPrefix = key.empty() ? Key() : key + '/';
    for (auto item = m_Nodes.lower_bound(childPrefix); item != m_Nodes.end() && item->first.starts_with(childPrefix);
         ++item)
    {
        const Key& itemKey = item->first;
        // Another slash after the child prefix means a deeper level. Listing "a" without recursion
        // keeps "a/b" and skips "a/b/c".
        if (itemKey.empty() || (!recursive && itemKey.find('/', childPrefix.size()) != Key::npos))
            continue;
        // The record is filled in place and removed again if refused. FillRecord has to run first,
        // because the filter reads the path it stores.
        FileEntryInfo& info = list.emplace_back();
        if (!FillRecord(info, itemKey, item->second, withPrefix) ||
            (flags != 0 && IsRejectedByFilter(info, LastPathComponent(info.path), flags)))
            list.pop_back();
    }
    return true;
}

bool MemoryFileSystem::Exists(FileEntry& entry)
{
    Mutex::AutoLock lock(m_Mutex);
    return FindNode(MakeKey(entry.GetPath())) != nullptr;
}

bool MemoryFileSystem::IsEmpty()
{
    Mutex::AutoLock lock(m_Mutex);
    // The one remaining node is the root, which the constructor adds and Delete refuses to remove.
    return m_Nodes.size() == 1;
}

bool MemoryFileSystem::CreateFileFromMemory(const char* path, void* data, uint64_t size, bool takeOwnership)
{
    if (IsMissingPointer(path, "MemoryFileSystem::CreateFileFromMemory"))
        return false;
    Mutex::AutoLock lock(m_Mutex);
    // A new node starts as a directory so no block storage is made for it.
    Node* node = GetOrCreateNode(MakeKey(path), true);
    // Files still open on the old storage keep it and its content; files opened later get the new
    // data.
    if (node->storage != nullptr)
        node->storage->Release();
    node->storage = LabelNewObject<SingleBlockMemoryFileData>(kMemFileId, kMemFileId, data, size, takeOwnership);
    return true;
}
