// Errors in content text, reported with the file, line and column (both
// counted from 1) so the author can go straight to the place.
#pragma once

#include <string>

namespace YAML
{
struct Mark;
}

void ReportTextError(const std::string& file, const YAML::Mark& mark, const std::string& message);
// "file:line:column", as a report names a place; the file alone for a null mark.
std::string TextPlace(const std::string& file, const YAML::Mark& mark);
