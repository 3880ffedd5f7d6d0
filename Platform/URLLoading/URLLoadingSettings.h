// What the URL loader lets through, set once by the program (or a test):
// extra certificate authorities to trust and the size caps of a response.
// Read by every transfer when it starts; safe from any thread.
#pragma once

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
};

URLLoadingSettings GetURLLoadingSettings();
void SetURLLoadingSettings(const URLLoadingSettings& settings);
