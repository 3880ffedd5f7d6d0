// The shaders of the content: a shader object may take its text from a
// ".shader" file of the content folder ("source", a path within the
// folder); every shader is then named in each script mapper of the content
// by its description's name, and its own lookups (fallback, dependencies,
// use-pass shaders) found among the content's shaders become its
// dependencies, so the built player finds them through the script mapper.
#pragma once

#include <map>
#include <string>

#include "Tools/DataBuilder/ContentFile.h"

// Replaces each shader's "source" by the file's text as its "m_Script";
// false, reported at the place, for a path outside the folder or a file
// that cannot be read.
bool ReadShaderSources(const std::string& folder, std::map<std::string, ContentFile>& files);
// Gives every script mapper object its shader map and every shader its
// dependencies. A text that does not build is left to the object's own
// check, which refuses it where it stands.
void NameContentShaders(std::map<std::string, ContentFile>& files);
