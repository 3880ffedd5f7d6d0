// The data files a player reads, so that content naming any other file (a
// typo in a part's 'file') is refused where it is named rather than at
// every reference that then finds nothing.
#pragma once

#include <map>
#include <set>
#include <string>

#include "Tools/DataBuilder/ContentFile.h"

// The files of the content that no player reads, each reported at every
// part's 'file' that names it. Content without build settings is not a
// player's data folder, and every name passes.
std::set<std::string> ReportUnknownDataFiles(const std::map<std::string, ContentFile>& content);
