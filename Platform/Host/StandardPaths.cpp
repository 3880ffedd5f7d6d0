// The bundle, documents, library and caches folders, each asked of the system once.
#include "Platform/Host/StandardPaths.h"

#include <climits>
#include <cstdlib>
#include <mutex>
#include <unistd.h>

const char* const kApplicationFolderName = "pellmora";

namespace
{
// One folder, found on first use; loading threads may ask while start-up sets it.
class KeptPath
{
public:
    // Stores only the function to ask, so building the globals below reads neither the environment
    // nor the file system.
    explicit KeptPath(std::string (*ask)()) : m_Ask(ask) {}

    std::string Get()
    {
        // The lock stays held while m_Ask runs, so threads that arrive together on first use ask
        // once and share the answer.
        std::lock_guard<std::mutex> lock(m_Mutex);
        // m_Known, not the text, tells whether the question was put. An empty answer is therefore
        // kept as well and is not asked for again until Set clears the flag.
        if (!m_Known)
        {
            m_Value = m_Ask();
            m_Known = true;
        }
        return m_Value;
    }

    void Set(const char* path)
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        // A path such as "/tmp/a" is kept and Get returns it without asking. Null or empty text
        // clears m_Known, so the next Get runs m_Ask again.
        m_Known = path != nullptr && path[0] != '\0';
        m_Value = m_Known ? path : "";
    }

private:
    std::string (*m_Ask)();
    std::mutex m_Mutex;
    bool m_Known = false;
    std::string m_Value;
};

std::string AskExecutableFolder()
{
    char buffer[PATH_MAX];
    // readlink writes no terminator, so the string is built from the returned length. A failure
    // (-1) and an empty link both end as an empty folder.
    const ssize_t length = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
    if (length <= 0)
        return std::string();
    std::string path(buffer, static_cast<size_t>(length));
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return std::string();
    // "/opt/game/run" gives "/opt/game". For "/run" the slash is at 0 and substr would give empty
    // text, which means no folder here, so the root is named outright.
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string AskDataFolder(const char* name)
{
    const std::string application = MakeUserFolderPath(getenv("XDG_DATA_HOME"), getenv("HOME"), ".local/share");
    // With XDG_DATA_HOME unset, HOME "/home/u" and the name "Documents", the result is
    // "/home/u/.local/share/pellmora/Documents". An empty application folder is passed on as it
    // is, since appending would make "/Documents" at the root.
    return application.empty() ? application : application + "/" + name;
}

std::string AskDocumentsFolder()
{
    return AskDataFolder("Documents");
}

std::string AskLibraryFolder()
{
    return AskDataFolder("Library");
}

std::string AskCachesFolder()
{
    return MakeUserFolderPath(getenv("XDG_CACHE_HOME"), getenv("HOME"), ".cache");
}

KeptPath g_BundlePath(AskExecutableFolder);
KeptPath g_DocumentsPath(AskDocumentsFolder);
KeptPath g_LibraryPath(AskLibraryFolder);
KeptPath g_CachesPath(AskCachesFolder);

// A C-string answer: once a folder was handed out, callers may keep the
// pointer, so the text never changes again.
class ImmutableFolderAnswer
{
public:
    explicit ImmutableFolderAnswer(KeptPath& source) : m_Source(source) {}

    const char* Get()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        // While the text is empty each call asks the source again, so a folder given later through
        // Set can still become the answer. After that, Set changes what the std::string getters
        // return but not this pointer.
        if (m_Value.empty())
            m_Value = m_Source.Get();
        return m_Value.empty() ? nullptr : m_Value.c_str();
    }

private:
    KeptPath& m_Source;
    std::mutex m_Mutex;
    std::string m_Value;
};

ImmutableFolderAnswer g_BundleAnswer(g_BundlePath);
ImmutableFolderAnswer g_DocumentsAnswer(g_DocumentsPath);
ImmutableFolderAnswer g_LibraryAnswer(g_LibraryPath);
ImmutableFolderAnswer g_CachesAnswer(g_CachesPath);

std::string JoinFolder(std::string base, const char* name)
{
    // The base must not be empty, because back() needs a character; MakeUserFolderPath checks its
    // inputs before joining. "/data" and "/data/" both become "/data/pellmora".
    if (base.back() != '/')
        base += '/';
    return base + name;
}
} // namespace

std::string MakeUserFolderPath(const char* xdgValue, const char* home, const char* homeRelative)
{
    // The XDG base-directory rules ignore relative values.
    if (xdgValue != nullptr && xdgValue[0] == '/')
        return JoinFolder(xdgValue, kApplicationFolderName);
    if (home == nullptr || home[0] == '\0')
        return std::string();
    return JoinFolder(JoinFolder(home, homeRelative), kApplicationFolderName);
}

std::string GetAppBundlePath()
{
    return g_BundlePath.Get();
}
std::string GetDocumentsFolderPath()
{
    return g_DocumentsPath.Get();
}
std::string GetLibraryFolderPath()
{
    return g_LibraryPath.Get();
}
std::string GetCachesFolderPath()
{
    return g_CachesPath.Get();
}

void SetAppBundlePath(const char* path)
{
    g_BundlePath.Set(path);
}
void SetDocumentsFolderPath(const char* path)
{
    g_DocumentsPath.Set(path);
}
void SetLibraryFolderPath(const char* path)
{
    g_LibraryPath.Set(path);
}
void SetCachesFolderPath(const char* path)
{
    g_CachesPath.Set(path);
}

const char* MoxelBundlePath()
{
    return g_BundleAnswer.Get();
}
const char* MoxelDocumentsPath()
{
    return g_DocumentsAnswer.Get();
}
const char* MoxelLibraryPath()
{
    return g_LibraryAnswer.Get();
}
const char* MoxelCachesPath()
{
    return g_CachesAnswer.Get();
}
