// The installation's identifier: a random UUID made the first time it is
// asked for and kept in a file of its own (mode 0600), so it stays the same
// across runs. It stands in for a device identifier and is never derived
// from hardware, so it links nothing beyond this installation.
#pragma once

#include <string>

extern const char* const kInstallationIdentifierFileName;

// The identifier kept in the folder, in lower-case UUID form. A missing file
// is made (with the folder); a file that holds no UUID is logged and
// replaced. Empty, logged, when the folder cannot be written.
std::string ReadOrCreateInstallationIdentifier(const std::string& folder);
