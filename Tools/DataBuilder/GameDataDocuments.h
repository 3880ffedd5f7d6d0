// The game's data documents as the builder checks them: each of the nine
// configuration documents, five first-run templates and seven text sheets
// of the content's resource folder is read through the same record the
// player reads it into, so a document the player would refuse (no XML, a
// number that does not convert, another document element) never ships;
// every text sheet entry must hold both its English and its Thai text.
#pragma once

#include <string>

// False, with each refused document's path and the reader's line and
// column logged, when any document is missing or refused.
bool CheckGameDataDocuments(const std::string& contentFolder);
