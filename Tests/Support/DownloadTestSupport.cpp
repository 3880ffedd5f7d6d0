#include "Tests/Support/DownloadTestSupport.h"

#include <chrono>
#include <thread>

#include "Platform/URLLoading/WWWConnection.h"
#include "Tests/Support/BoundedWait.h"
#include "Tests/Support/TestCertificateAuthority.h"

namespace
{
constexpr std::chrono::milliseconds kFrameStep{1};
}  // namespace

bool PumpConnectionsUntil(const std::function<bool()>& done, const std::function<void()>& eachStep)
{
    const auto deadline = std::chrono::steady_clock::now() + kBoundedWait;
    while (!done())
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        WWWConnectionsPerform();
        if (eachStep)
            eachStep();
        std::this_thread::sleep_for(kFrameStep);
    }
    return true;
}

bool PumpUntilDone(WWW& request, const std::function<void()>& eachStep)
{
    return PumpConnectionsUntil([&] { return request.IsDone(); }, eachStep);
}

ScopedTestURLSettings::ScopedTestURLSettings(const std::function<void(URLLoadingSettings&)>& adjust)
    : m_Before(GetURLLoadingSettings())
{
    URLLoadingSettings settings = m_Before;
    settings.trustedCertificatesPEM = TestCertificateAuthority::Get().CertificatePEM();
    if (adjust)
        adjust(settings);
    SetURLLoadingSettings(settings);
}

ScopedTestURLSettings::~ScopedTestURLSettings() { SetURLLoadingSettings(m_Before); }
