#include "Platform/URLLoading/CurlTransferOptions.h"

#include <mutex>

#include "Platform/URLLoading/URLCredentials.h"
#include "Runtime/Core/LogMessage.h"

namespace
{
constexpr long kMaximumRedirects = 10;
constexpr const char* kWebProtocols = "http,https";
}  // namespace

void StartCurlOnce()
{
    static std::once_flag s_Started;
    std::call_once(s_Started, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

void ApplyWebTransferOptions(CURL* curl, const std::string& url, char* errorBuffer,
                             const URLLoadingSettings& settings)
{
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, kWebProtocols);
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, kWebProtocols);
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, kMaximumRedirects);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!settings.trustedCertificatesPEM.empty())
    {
        curl_blob trusted = {const_cast<char*>(settings.trustedCertificatesPEM.data()),
                             settings.trustedCertificatesPEM.size(), CURL_BLOB_COPY};
        curl_easy_setopt(curl, CURLOPT_CAINFO_BLOB, &trusted);
    }
    // Every coding libcurl can decode is asked for and decoded, so the body
    // is the one the server meant, whatever it sent on the wire.
    curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
    // A body announced past the limit fails before any of it arrives.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(settings.maximumBodyBytes));
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(settings.stallTimeout.count()));
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    errorBuffer[0] = '\0';
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
}

void ApplyURLCredentials(CURL* curl, const std::string& url, const std::string& user, const std::string& password)
{
    if (user.empty() || password.empty())
        return;
    if (!MayCarryCredentials(url))
    {
        const std::string message = "The credentials in the URL of a request to " + URLForLog(url) +
                                    " are not sent: they travel only over https";
        LogWarning(message.c_str());
        return;
    }
    // More than one scheme makes libcurl ask first without credentials and
    // answer the server's challenge once; a second challenge ends the request.
    curl_easy_setopt(curl, CURLOPT_HTTPAUTH, CURLAUTH_BASIC | CURLAUTH_DIGEST);
    curl_easy_setopt(curl, CURLOPT_USERNAME, user.c_str());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, password.c_str());
}

std::string CurlErrorText(CURLcode code, const char* errorBuffer)
{
    return errorBuffer[0] != '\0' ? errorBuffer : curl_easy_strerror(code);
}

std::string BodyTooLargeError(uint64_t maximumBytes)
{
    return "The response body is larger than the limit of " + std::to_string(maximumBytes) + " bytes";
}
