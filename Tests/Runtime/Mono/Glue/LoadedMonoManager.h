// A script manager loaded as the player loads it: produced, read from its
// stored form, put in manager slot 5 and woken; destroyed with the fixture.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Mono/MonoManager.h"

// The stored form: the script references (as file IDs, no file mapping)
// and the assembly names.
std::vector<uint8_t> StoreMonoManager(const std::vector<int32_t>& scriptIDs, const std::vector<std::string>& names);

void ReadMonoManager(MonoManager& manager, const std::vector<uint8_t>& stored);
std::vector<uint8_t> WriteMonoManager(MonoManager& manager);

class LoadedMonoManager
{
public:
    explicit LoadedMonoManager(const std::vector<std::string>& assemblyNames);
    ~LoadedMonoManager();
    LoadedMonoManager(const LoadedMonoManager&) = delete;
    LoadedMonoManager& operator=(const LoadedMonoManager&) = delete;

    MonoManager& operator*() const { return *m_Manager; }
    MonoManager* operator->() const { return m_Manager; }

private:
    MonoManager* m_Manager;
};
