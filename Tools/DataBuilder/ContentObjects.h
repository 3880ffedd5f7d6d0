// Fills a built file from its content text through the engine: each object
// is produced through the class registry and reset, the fields the text
// gives are encoded against the class's own type tree and read into it with
// the converting read, so fields left out keep a fresh object's values.
// A script component is first bound to the class its script asset names
// (the asset may be in any file of the content, found through the index),
// so that the script's fields are given by name like any other.
// A game object's m_Component and a transform's m_Children are derived from
// the components' m_GameObject and the transforms' m_Father, in file order;
// text that gives them must agree.
#pragma once

#include "Tools/DataBuilder/BuiltFile.h"
#include "Tools/DataBuilder/ContentFile.h"

// False, with every refusal reported at its place; what was made stays in
// the built file for the caller to destroy. The file's reference mapping
// must be installed, and a script manager for script components.
bool FillFromContent(const ContentFile& content, const ContentIndex& index, BuiltFile& file);
