// What the match-making client does with a finished request: the reply's
// JSON object parsed into a new response of the expected type, the log
// lines, the access token of a create or join kept for the match, and one
// callback with the response (null after a transport error or a reply that
// is no JSON object). Server texts reach the log cut to a fixed length with
// control characters escaped.
#pragma once

#include <string>
#include <type_traits>

#include "Managed/Engine/Debug.h"
#include "Managed/Engine/Networking/Response.h"
#include "Managed/Engine/Networking/SimpleJson.h"
#include "Managed/Engine/Networking/Utility.h"
#include "Platform/ScriptRuntime/Exception.h"

namespace MoxelEngine::Networking::Match
{
// At most this many bytes of a server's text reach one log line.
inline constexpr size_t kMaxLoggedReplyBytes = 512;

// The text cut at kMaxLoggedReplyBytes (on a character boundary, "..." then
// marking the cut) with control characters written as escapes.
std::string LoggableReplyText(const ostrac::String* text);

// True when the exception is a System.FormatException (or derives from one).
bool IsFormatException(const ostrac::Exception* exception);

// Logs the lines for a request that ended with an error text.
void LogRequestError(const ostrac::String* error, const ostrac::String* text);
void LogCouldNotParse(const ostrac::String* text);
// "System.FormatException: " and the message, which may hold server text.
void LogFormatError(const ostrac::Exception& error);
void LogJsonResponse(const ResponseBase& response);

// The response for the request's outcome, after its log lines. A create or
// join reply parsed whole and successful leaves its token stored under its
// network ID. Errors of Parse other than format errors pass to the caller.
template <class T>
ostrac::Ref<T> ResponseForReply(const ostrac::Ref<ostrac::String>& error, const ostrac::Ref<ostrac::String>& text)
{
    static_assert(std::is_base_of_v<Response, T>, "a reply is read as a Response");
    if (error != nullptr && error->GetLength() != 0)
    {
        LogRequestError(error.Get(), text.Get());
        return nullptr;
    }
    ostrac::Ref<T> response;
    ostrac::Ref<ostrac::Object> value;
    bool parsedWhole = false;
    if (SimpleJson::TryDeserializeObject(text, value) && ResponseBase::AsJsonObject(value.Get()) != nullptr)
    {
        try
        {
            response = ostrac::New<T>();
            response->Parse(value.Get());
            parsedWhole = true;
        }
        catch (const ostrac::ThrownException& thrown)
        {
            if (!IsFormatException(thrown.exception.Get()))
                throw;
            LogFormatError(*thrown.exception);
        }
    }
    if (!response)
    {
        LogCouldNotParse(text.Get());
        return nullptr;
    }
    LogJsonResponse(*response);
    if constexpr (std::is_base_of_v<MatchAccessResponse, T>)
    {
        if (parsedWhole)
            Utility::StoreAccessTokenForNetwork(response->networkId, response->accessTokenString.Get());
    }
    return response;
}
}  // namespace MoxelEngine::Networking::Match
