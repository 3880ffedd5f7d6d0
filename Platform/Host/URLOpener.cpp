/*
 * Opens a URL by starting a separate program, after comparing the URL's scheme with a configurable
 * list. MoxelOpenURL calls SpawnURLOpener, which checks the scheme, copies the program name and
 * spawns; a detached thread then waits for the child. The program name and the scheme list share
 * one mutex, which is not held while the program starts.
 */
#include "Platform/Host/URLOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <thread>

#include "Platform/Host/OutsideTextForLog.h"
#include "Runtime/Core/LogMessage.h"

extern char** environ;

const char* const kDefaultURLOpener = "xdg-open";

namespace
{
const std::vector<std::string> kDefaultSchemes = {"http", "https", "mailto"};

std::mutex g_OpenerMutex;
std::string g_OpenerProgram = kDefaultURLOpener;
std::vector<std::string> g_AllowedSchemes = kDefaultSchemes;

// The scheme in lower case, or empty when the text does not start with one.
std::string SchemeOf(const char* url)
{
    // Empty text stops here too, since its terminator is not a letter.
    if (!std::isalpha(static_cast<unsigned char>(url[0])))
        return std::string();
    std::string scheme;
    for (const char* c = url; *c != '\0'; ++c)
    {
        const unsigned char character = static_cast<unsigned char>(*c);
        if (character == ':')
            return scheme;
        if (!std::isalnum(character) && character != '+' && character != '-' && character != '.')
            return std::string();
        scheme += static_cast<char>(std::tolower(character));
    }
    return std::string();
}

void LogRefused(const char* url, const char* reason)
{
    LogError((std::string("OpenURL: refused '") + OutsideTextForLog(url) + "': " + reason).c_str());
}
}  // namespace

void SetURLOpenerProgram(const char* program)
{
    std::lock_guard<std::mutex> lock(g_OpenerMutex);
    // The text is copied into the string, so the caller's pointer is not needed afterwards.
    g_OpenerProgram = program != nullptr && program[0] != '\0' ? program : kDefaultURLOpener;
}

void SetAllowedURLSchemes(std::vector<std::string> schemes)
{
    std::lock_guard<std::mutex> lock(g_OpenerMutex);
    // The names are compared exactly with a lower-cased scheme, so an entry "HTTP" would match
    // nothing. An empty list refuses every URL.
    g_AllowedSchemes = std::move(schemes);
}

void RestoreDefaultURLSchemes() { SetAllowedURLSchemes(kDefaultSchemes); }

bool IsURLSchemeAllowed(const char* url)
{
    if (url == nullptr)
        return false;
    const std::string scheme = SchemeOf(url);
    if (scheme.empty())
        return false;
    std::lock_guard<std::mutex> lock(g_OpenerMutex);
    for (const std::string& allowed : g_AllowedSchemes)
        if (allowed == scheme)
            return true;
    return false;
}

pid_t SpawnURLOpener(const char* url)
{
    if (url == nullptr)
        return -1;
    if (!IsURLSchemeAllowed(url))
    {
        LogRefused(url, "its scheme is not one the system may open");
        return -1;
    }
    // A private copy lets another thread change the setting during the spawn. It also gives the
    // argument array the writable text it needs.
    std::string program;
    {
        std::lock_guard<std::mutex> lock(g_OpenerMutex);
        program = g_OpenerProgram;
    }
    std::string argument = url;
    char* arguments[] = {program.data(), argument.data(), nullptr};
    pid_t pid = -1;
    // posix_spawnp returns the error number itself instead of setting errno, so the log text is
    // made from that value.
    const int error = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, arguments, environ);
    if (error != 0)
    {
        LogError(("OpenURL: cannot start '" + program + "': " + std::strerror(error)).c_str());
        return -1;
    }
    return pid;
}

void MoxelOpenURL(const char* utf8)
{
    const pid_t pid = SpawnURLOpener(utf8);
    if (pid <= 0)
        return;
    // Without this wait the finished opener would remain a zombie process. The wait is retried
    // only when a signal interrupts it, and the pid is captured by value because the caller
    // returns at once.
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR)
        {
        }
    }).detach();
}
