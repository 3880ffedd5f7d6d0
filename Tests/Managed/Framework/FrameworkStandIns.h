// The framework's tests run without the engine's bindings: the internal
// calls the framework makes (platform and folders, preferences, text
// resources) reach this recording device state, which each test sets up.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Managed/Engine/Application.h"

struct FrameworkDevice
{
    MoxelEngine::RuntimePlatform platform = MoxelEngine::RuntimePlatform::IPhonePlayer;
    std::string dataPath = "/bundle/Data";
    std::string persistentDataPath = "/documents";
    std::map<std::string, std::string> preferences;
    // Text resources by path ("Pirog/CloudConfig").
    std::map<std::string, std::string> resources;
    // Backend analytics events: the name and the dimensions in order.
    struct TrackedEvent
    {
        std::string name;
        std::vector<std::pair<std::string, std::string>> dimensions;
    };
    std::vector<TrackedEvent> trackedEvents;
    bool refusePreferences = false;
    int preferenceWrites = 0;

    // The state the stand-ins read; reset by FrameworkTest.
    static FrameworkDevice& Current();
};

// A fresh device per test, and no framework store left alive after it.
class FrameworkTestBase
{
protected:
    FrameworkTestBase();
    ~FrameworkTestBase();

    FrameworkDevice& device = FrameworkDevice::Current();
};
