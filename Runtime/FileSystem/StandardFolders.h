// Where the application's standard folders are: the contents and data
// folders of the bundle, and the per-user persistent-data and cache folders
// (created when missing; empty when the platform has none or they cannot be
// made).
#pragma once

#include <string>

std::string GetApplicationContentsPath();
std::string GetDataPath();
std::string GetPersistentDataPath();
std::string GetTemporaryCachePath();
