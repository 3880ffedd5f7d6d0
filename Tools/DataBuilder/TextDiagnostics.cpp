// Content text errors through the engine's log.
#include "Tools/DataBuilder/TextDiagnostics.h"

#include <yaml-cpp/mark.h>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"

void ReportTextError(const std::string& file, const YAML::Mark& mark, const std::string& message)
{
    // Nodes the builder made itself carry no place: name the file alone.
    if (mark.is_null())
    {
        LogError(FormatString("%s: %s", file.c_str(), message.c_str()).c_str());
        return;
    }
    LogError(FormatString("%s:%d:%d: %s", file.c_str(), mark.line + 1, mark.column + 1, message.c_str()).c_str());
}
