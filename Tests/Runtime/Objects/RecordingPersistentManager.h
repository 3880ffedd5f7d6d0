// The in-memory persistent manager with a record of the calls it received,
// installed for the life of a test fixture.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "InMemoryPersistentManager.h"

// Writes down the calls it receives as text, so that a test can compare which calls came, with
// which arguments and in what order. The overrides add their line to one shared log first and then
// answer, two of them with a result from the in-memory base. The fixture owns one such manager and
// registers it as both the persistent manager and the identifier mapping while a test runs.
class RecordingPersistentManager : public InMemoryPersistentManager
{
public:
    Object* LoadObject(int32_t instanceID) override
    {
        calls.push_back("LoadObject " + std::to_string(instanceID));
        return InMemoryPersistentManager::LoadObject(instanceID);
    }
    Object* FindCompletedPendingObject(int32_t instanceID) override
    {
        // Answers with whatever the test put in beingLoaded, null by default, and does not ask the
        // base.
        calls.push_back("FindCompletedPendingObject " + std::to_string(instanceID));
        return beingLoaded;
    }
    void MakeObjectUnpersistent(int32_t instanceID, int mode) override
    {
        calls.push_back("MakeObjectUnpersistent " + std::to_string(instanceID) + " " + std::to_string(mode));
        InMemoryPersistentManager::MakeObjectUnpersistent(instanceID, mode);
    }

    int32_t LocalIdentifierToInstanceID(int32_t fileID, int64_t pathID) override
    {
        char text[96];
        // The path ID is logged in hexadecimal with a 0x prefix and no leading zeros.
        snprintf(text, sizeof(text), "LocalIdentifierToInstanceID %d %#llx", fileID,
                 static_cast<unsigned long long>(pathID));
        calls.push_back(text);
        return InMemoryPersistentManager::LocalIdentifierToInstanceID(fileID, pathID);
    }

    std::vector<std::string> calls;
    Object* beingLoaded = nullptr;
};

class PersistentManagerFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        SetPersistentManagerInterface(&manager);
        SetLocalIdentifierMapping(&manager);
    }
    void TearDown() override
    {
        // Both globals point at a member of this fixture, so they are cleared before it is
        // destroyed.
        SetPersistentManagerInterface(nullptr);
        SetLocalIdentifierMapping(nullptr);
    }

    RecordingPersistentManager manager;
};
