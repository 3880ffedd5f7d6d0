// Fills a built file from its content text through the engine: each object
// is produced through the class registry and reset, the fields the text
// gives are encoded against the class's own type tree and read into it with
// the converting read, so fields left out keep a fresh object's values.
// A game object's m_Component and a transform's m_Children are derived from
// the components' m_GameObject and the transforms' m_Father, in file order;
// text that gives them must agree.
#pragma once

#include "Tools/DataBuilder/BuiltFile.h"
#include "Tools/DataBuilder/ContentFile.h"

// False, with every refusal reported at its place; what was made stays in
// the built file for the caller to destroy. The file's reference mapping
// must be installed.
bool FillFromContent(const ContentFile& content, const ContentIndex& index, BuiltFile& file);
