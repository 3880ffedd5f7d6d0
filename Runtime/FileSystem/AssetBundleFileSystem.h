// AssetBundleFileSystem ("ArchiveRedirect"): maps "archive:/" paths onto the
// places where their files really are. Binding an entry to an archive path
// rewrites it to the target and hands it to the target's handler; the handler
// does no file operation itself. It is mounted while it holds redirects. The
// table is guarded against loading threads that bind entries meanwhile.
#pragma once

#include <shared_mutex>
#include <string>
#include <unordered_map>

#include "Runtime/FileSystem/FileSystemHandler.h"
#include "Runtime/Memory/StlAllocator.h"

class AssetBundleFileSystem : public FileSystemHandler
{
public:
    // Redirects that lead to further archive paths are followed this many
    // times at most; a longer chain (a cycle) fails.
    static constexpr int kMaxRedirectDepth = 8;

    AssetBundleFileSystem();
    ~AssetBundleFileSystem() override;

    // Mounts the handler with the first redirect; a later redirect of the
    // same relative path replaces the target. The empty path and "<>" are
    // refused.
    void AddRedirect(const char* path, const char* target);
    // Unmounts the handler when the table is left empty.
    void RemoveRedirect(const char* path);

    bool OwnsPath(const char* path) override;
    std::string ToAbsolute(const char* path) override;
    bool IsAbsolute(const char* path) override;
    // Without a redirect the entry goes to the local handler unchanged, so
    // its operations fail; a chain that is too long leaves it unbound.
    void InitEntry(FileEntry& entry) override;
    const char* GetName() override;
    bool ForceDelete(FileEntry& entry) override;

private:
    using Text = std::basic_string<char, std::char_traits<char>, stl_allocator<char, kMemFileId>>;
    struct TextHash
    {
        size_t operator()(const Text& text) const;
    };
    using RedirectMap = std::unordered_map<Text, Text, TextHash, std::equal_to<Text>,
                                           stl_allocator<std::pair<const Text, Text>, kMemFileId>>;

    static const char* RelativePath(const char* path);
    // The target of the path's redirect; false when there is none.
    bool FindTarget(const char* path, Text& target);

    RedirectMap m_Redirects;
    std::shared_mutex m_Lock;
    bool m_Mounted = false;
};

// Created on first use.
AssetBundleFileSystem* GetAssetBundleFileSystem();
// Run by the static clean-ups at shutdown; unmounts the handler first.
void DestroyAssetBundleFileSystem();
