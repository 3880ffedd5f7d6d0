// Content text errors through the engine's log.
#include "Tools/DataBuilder/TextDiagnostics.h"

#include <yaml-cpp/mark.h>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"

std::string TextPlace(const std::string& file, const YAML::Mark& mark)
{
    // Nodes the builder made itself carry no place: name the file alone.
    if (mark.is_null())
        return file;
    return FormatString("%s:%d:%d", file.c_str(), mark.line + 1, mark.column + 1);
}

void ReportTextError(const std::string& file, const YAML::Mark& mark, const std::string& message)
{
    LogError(FormatString("%s: %s", TextPlace(file, mark).c_str(), message.c_str()).c_str());
}
