// The options every libcurl transfer of the URL loader shares, whether it is
// sent whole on one thread or driven frame by frame: http and https only
// (redirects too), a bounded number of redirects, TLS peers and host names
// always verified, every content coding libcurl knows asked for and decoded,
// a body announced past the body limit refused, a connection that must be
// made within the stall limit, no signals.
#pragma once

#include <curl/curl.h>

#include <cstdint>
#include <string>

#include "Platform/URLLoading/URLLoadingSettings.h"

// Starts libcurl for the process; safe to call more than once.
void StartCurlOnce();
// `errorBuffer` holds CURL_ERROR_SIZE bytes and outlives the transfer.
void ApplyWebTransferOptions(CURL* curl, const std::string& url, char* errorBuffer,
                             const URLLoadingSettings& settings);
// Sets the user and password taken out of the transfer's URL (see
// URLCredentials.h), when both are given and the URL may carry them: they
// answer the server's first authentication challenge only, never ride
// ahead of one. Elsewhere they are dropped with a warning.
void ApplyURLCredentials(CURL* curl, const std::string& url, const std::string& user, const std::string& password);
// The error text of a finished transfer: libcurl's own words when it gave
// some, else the code's description.
std::string CurlErrorText(CURLcode code, const char* errorBuffer);
// The error of a transfer stopped because its body outgrew the limit.
std::string BodyTooLargeError(uint64_t maximumBytes);
