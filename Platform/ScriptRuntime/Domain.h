// The runtime's life. Starting it builds every registered class, creates the
// root domain and attaches the calling (main) thread; the domain keeps the
// directories and command line the engine hands over. Shutting it down
// releases handles, statics and pending finalizers, reports leaked objects
// in debug builds and frees the metadata.
#pragma once

#include <cstdint>

#include "Platform/ScriptRuntime/RuntimeContainers.h"

namespace ostrac
{
class Domain
{
public:
    explicit Domain(const char* name);

    const char* GetName() const { return m_Name.c_str(); }
    const char* GetConfigDirectory() const { return m_ConfigDirectory.c_str(); }
    const char* GetDataDirectory() const { return m_DataDirectory.c_str(); }
    const MetadataVector<MetadataString>& GetCommandLine() const { return m_CommandLine; }

    void SetDirectories(const char* configDirectory, const char* dataDirectory);
    void SetCommandLine(int argumentCount, const char* const* arguments);

private:
    MetadataString m_Name;
    MetadataString m_ConfigDirectory;
    MetadataString m_DataDirectory;
    MetadataVector<MetadataString> m_CommandLine;
};

// On the main thread, once; later calls change nothing. The runtime does not
// start (logged) where the compiler breaks the field layout it relies on.
void InitializeRuntime(const char* rootDomainName);
void CleanupRuntime();
// The current domain (the root domain); null while the runtime is not running.
Domain* GetDomain();

} // namespace ostrac
