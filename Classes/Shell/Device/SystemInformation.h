// The engine's system-information queries on this platform: the machine's
// processors and memory from the kernel, the rest from the device settings
// and the application's folders. The processor count (ProcessorCount.h) and
// the physical memory (EGLContextGLES.h) are answered where the engine
// already asks for them.
#pragma once

#include <string>

std::string GetProcessorType();
// "<system name> <system version>".
std::string GetOperatingSystem();
std::string GetDeviceModel();
std::string GetDeviceUniqueIdentifier();
std::string GetDocumentsFolder();
std::string GetCachesFolder();
