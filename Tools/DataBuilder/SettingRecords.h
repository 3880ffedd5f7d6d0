// The service framework's settings assets, as the data builder plays the
// editor: each asset's fields are read from the content text and its
// configuration record is built as the asset's create operation builds it,
// then shipped as the text resource "Pirog/<record class>". Only the social
// settings asset itself ships; the others are input to the builder alone.
#pragma once

#include <map>
#include <string>

#include "Tools/DataBuilder/ContentFile.h"

// Replaces the record text assets of the resources file with the built
// records and drops the editor-only assets from the content. False, with
// the asset and what it lacks reported, when a record cannot be built; the
// content is then left as it was.
bool BuildSettingRecords(std::map<std::string, ContentFile>& content);
