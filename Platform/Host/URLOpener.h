// Handing a URL to the system, which opens it in the program the desktop
// chooses. The URL is outside text (scripts choose it): only schemes on an
// allow-list pass, and it reaches the opener as one argument of a program
// started directly, never through a shell.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

extern const char* const kDefaultURLOpener;

// The program that opens URLs (found on PATH); null or empty restores xdg-open.
void SetURLOpenerProgram(const char* program);
// Lower-case scheme names; the default is http, https and mailto.
void SetAllowedURLSchemes(std::vector<std::string> schemes);
void RestoreDefaultURLSchemes();

// Whether the URL starts with a well-formed scheme (letters, digits, "+",
// "-", "." after a first letter, then ":") on the allow-list, in any case.
bool IsURLSchemeAllowed(const char* url);

// Starts the opener with the URL as its one argument; the process id, or -1
// (logged) when the URL is refused or the program cannot start. The caller
// reaps the process.
pid_t SpawnURLOpener(const char* url);

// Opens the URL and reports nothing back; the opener is reaped in the background.
void MoxelOpenURL(const char* utf8);
