// The match-making client's log lines.
#include "Managed/Engine/Networking/MatchReply.h"

#include <cstdio>

#include "Platform/ScriptRuntime/Class.h"
#include "Platform/ScriptRuntime/ClassOf.h"

namespace MoxelEngine::Networking::Match
{
namespace
{
// The length of the longest whole-character prefix within the limit.
size_t CutLength(const std::string& bytes, size_t limit)
{
    if (bytes.size() <= limit)
        return bytes.size();
    size_t cut = limit;
    while (cut > 0 && (static_cast<unsigned char>(bytes[cut]) & 0xC0) == 0x80)
        --cut;
    return cut;
}

void LogError(const std::string& line) { Debug::LogError(line.c_str()); }
}  // namespace

std::string LoggableReplyText(const ostrac::String* text)
{
    const std::string bytes = ostrac::Utf8(text);
    const size_t length = CutLength(bytes, kMaxLoggedReplyBytes);
    std::string escaped;
    escaped.reserve(length + 3);
    for (size_t i = 0; i < length; ++i)
    {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (c == '\n')
            escaped += "\\n";
        else if (c == '\r')
            escaped += "\\r";
        else if (c == '\t')
            escaped += "\\t";
        else if (c < 0x20 || c == 0x7F)
        {
            char code[5];
            std::snprintf(code, sizeof(code), "\\x%02x", c);
            escaped += code;
        }
        else
            escaped += static_cast<char>(c);
    }
    if (length < bytes.size())
        escaped += "...";
    return escaped;
}

bool IsFormatException(const ostrac::Exception* exception)
{
    return exception != nullptr && exception->GetClass()->IsSubclassOf(ostrac::ClassOf<ostrac::FormatException>());
}

void LogRequestError(const ostrac::String* error, const ostrac::String* text)
{
    LogError("Request error: " + LoggableReplyText(error));
    LogError("Raw response: " + LoggableReplyText(text));
}

void LogCouldNotParse(const ostrac::String* text) { LogError("Could not parse: " + LoggableReplyText(text)); }

void LogFormatError(const ostrac::Exception& error)
{
    const ostrac::Class* klass = error.GetClass();
    const std::string line = std::string(klass->GetNamespace()) + "." + klass->GetName() + ": " +
                             LoggableReplyText(error.GetMessage());
    Debug::Log(line.c_str());
}

void LogJsonResponse(const ResponseBase& response)
{
    const std::string line = "JSON Response: " + LoggableReplyText(response.ToString().Get());
    Debug::Log(line.c_str());
}
}  // namespace MoxelEngine::Networking::Match
