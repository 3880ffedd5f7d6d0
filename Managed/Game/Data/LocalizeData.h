// One text sheet: the English and Thai text of each key, read from a text
// asset of the resource folder "Text".
#pragma once

#include "Managed/Game/Data/DataRecord.h"

namespace bookstore
{
class Text : public ostrac::Object
{
public:
    // The key.
    Ref<String> ID;
    Ref<String> EN;
    Ref<String> TH;
};

class LocalizeData : public DataRecord
{
public:
    using DataRecord::Init;
    // Appends the sample entry "welcome" ("English", "Thai").
    void Init();

    Ref<List<Text*>> textList = List<Text*>::Create();
};
}  // namespace bookstore
