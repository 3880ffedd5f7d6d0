// What the URL loader lets through, set once by the program (or a test):
// extra certificate authorities to trust, the size caps of a response and
// how long a transfer may stall.
// Read by every transfer when it starts; safe from any thread.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

struct URLLoadingSettings
{
    // PEM certificates trusted in place of the system's store; empty: the
    // system's store. Verification itself is never switched off.
    std::string trustedCertificatesPEM;
    // A body past this many bytes fails the request.
    uint64_t maximumBodyBytes = uint64_t{256} << 20;
    // Header text past this many bytes fails the request.
    size_t maximumHeaderBytes = size_t{64} << 10;
    // A transfer that moves no more than a trickle either way for this long
    // (see TransferStallWatch) fails, as the phone's requests time out; it
    // bounds idleness, not the whole transfer, and connecting too.
    std::chrono::milliseconds stallTimeout{60000};
};

URLLoadingSettings GetURLLoadingSettings();
void SetURLLoadingSettings(const URLLoadingSettings& settings);
