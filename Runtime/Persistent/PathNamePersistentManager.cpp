// Streams named by path, and the global manager's creation.
#include "Runtime/Persistent/PathNamePersistentManager.h"

#include "Runtime/FileSystem/AsyncReadManager.h"
#include "Runtime/Memory/LabelAllocation.h"

namespace
{
// Gives each distinct path one stream index, and creates and destroys the global manager. A lookup
// goes through a lower-cased copy of the path to the index, which then addresses both the original
// spelling and the base class's stream records. These lists grow together and nothing here shrinks
// them, so an index keeps its meaning for the manager's life.
PersistentManager* g_PersistentManager = nullptr;

PersistentString ToLowerASCII(const char* text)
{
    PersistentString lower(text);
    for (char& c : lower)
    {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
}
}  // namespace

int32_t PathNamePersistentManager::FindOrAddPath(const char* path, bool create)
{
    PersistentString lower = ToLowerASCII(path);
    auto found = m_LowerCasePaths.find(lower);
    if (found != m_LowerCasePaths.end())
        return found->second;
    if (!create)
        return -1;
    // Taken before any list grows: with three paths known the new one gets 3, its position in
    // m_Paths and in the stream records.
    const int32_t index = static_cast<int32_t>(m_Paths.size());
    m_LowerCasePaths.emplace(std::move(lower), index);
    m_Paths.emplace_back(path);
    AddStreamRecord();
    return index;
}

int32_t PathNamePersistentManager::AddFileReference(const FileIdentifier& file, bool create)
{
    return FindOrAddPath(file.pathName.c_str(), create);
}

PersistentString PathNamePersistentManager::GetPathName(int32_t streamIndex)
{
    // The -1 that FindOrAddPath gives for an unknown path ends here as an empty name.
    if (streamIndex < 0 || static_cast<size_t>(streamIndex) >= m_Paths.size())
        return PersistentString();
    return m_Paths[static_cast<size_t>(streamIndex)];
}

FileIdentifier PathNamePersistentManager::GetFileReference(int32_t streamIndex)
{
    FileIdentifier file;
    file.pathName = GetPathName(streamIndex).c_str();
    return file;
}

PersistentManager* GetPersistentManager() { return g_PersistentManager; }

void CreatePersistentManager()
{
    if (g_PersistentManager == nullptr)
        g_PersistentManager = LabelNewObject<PathNamePersistentManager>(kMemSerializationId);
}

void CleanupPersistentManager()
{
    if (g_PersistentManager != nullptr)
        LabelDeleteObject(static_cast<PathNamePersistentManager*>(g_PersistentManager), kMemSerializationId);
    // Cleared only after the destructor has run, so code called during it still finds the manager.
    g_PersistentManager = nullptr;
    DestroyAsyncReadManager();
}
