// The script manager while the content is built: the player's MonoManager,
// given the assembly names the content's own script manager lists (or, in
// content without one, the engine's and those its scripts name), with the
// assemblies opened and its class tables filled, in manager slot 5. Script components
// then bind to their classes and transfer their fields as in the player.
// A manager already in the slot is used as it is.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "Tools/DataBuilder/ContentFile.h"

class MonoManager;

// The assemblies in the order the manager opens them.
std::vector<std::string> ContentAssemblyNames(const std::map<std::string, ContentFile>& content,
                                              const ContentIndex& index);

class BuildScriptManager
{
public:
    BuildScriptManager(const std::map<std::string, ContentFile>& content, const ContentIndex& index);
    // Empties the slot and destroys the manager it made.
    ~BuildScriptManager();
    BuildScriptManager(const BuildScriptManager&) = delete;
    BuildScriptManager& operator=(const BuildScriptManager&) = delete;

private:
    MonoManager* m_Made = nullptr;
};
