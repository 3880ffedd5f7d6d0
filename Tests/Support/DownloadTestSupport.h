// Helpers for tests of downloads against the loopback server: pumping the
// frame-driven connections until a request is done (bounded), holding a
// request's reference, and URL loader settings that trust the test
// authority for the duration of a test.
#pragma once

#include <functional>
#include <memory>

#include "Platform/URLLoading/URLLoadingSettings.h"
#include "Runtime/AssetBundles/WWW.h"

struct WWWReleaser
{
    void operator()(WWW* request) const { request->Release(); }
};
using WWWHolder = std::unique_ptr<WWW, WWWReleaser>;

// Pumps the connections (one frame's step at a time) until `done` holds or
// the bound passes; whether it held. `eachStep` runs after every pump.
bool PumpConnectionsUntil(const std::function<bool()>& done, const std::function<void()>& eachStep = {});
bool PumpUntilDone(WWW& request, const std::function<void()>& eachStep = {});

// Trusts the test certificate authority (and applies `adjust`) until destroyed.
class ScopedTestURLSettings
{
public:
    explicit ScopedTestURLSettings(const std::function<void(URLLoadingSettings&)>& adjust = {});
    ~ScopedTestURLSettings();
    ScopedTestURLSettings(const ScopedTestURLSettings&) = delete;
    ScopedTestURLSettings& operator=(const ScopedTestURLSettings&) = delete;

private:
    URLLoadingSettings m_Before;
};
