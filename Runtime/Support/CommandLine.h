// The process command line and the switches the engine reads from it. Every
// option is written with a leading "-"; names compare without letter case.
// Set once at start-up, before other threads exist; read-only afterwards.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// Keeps the arguments exactly as received (argument 0 included) and reads
// the "batchmode", "automated" and "runUnitTests" switches. Before it runs,
// every query answers as if there were no arguments.
void SetupCommandLine(int argc, const char* const* argv);

int GetCommandLineArgc();
const char* const* GetCommandLineArgv();

// True when some argument equals "-" + name.
bool HasCommandLineArgument(std::string_view name);

// The arguments after the first "-" + name, up to the next one that begins
// with "-"; empty when the option is absent or has no values.
std::vector<std::string> GetCommandLineValues(std::string_view name);

// The first of GetCommandLineValues, or an empty string.
std::string GetCommandLineValue(std::string_view name);

// The queries under the names the audio code reads them by: the option
// "-" + name is present; the argument that follows it (empty when absent).
inline bool IsCommandLineOptionSet(std::string_view name) { return HasCommandLineArgument(name); }
inline std::string GetCommandLineOptionValue(std::string_view name) { return GetCommandLineValue(name); }

// False in batch mode or automated runs.
bool IsInteractiveSession();
// A run without a user or graphics ("-batchmode", a dedicated server).
bool IsBatchMode();
bool IsUnitTestRun();
