// Errors in content text, reported with the file, line and column (both
// counted from 1) so the author can go straight to the place.
#pragma once

#include <string>

namespace YAML
{
struct Mark;
}

void ReportTextError(const std::string& file, const YAML::Mark& mark, const std::string& message);
