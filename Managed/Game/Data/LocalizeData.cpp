/*
 * Maps a text sheet to its XML form and can add a sample entry showing that form.
 */
#include "Managed/Game/Data/LocalizeData.h"

#include "Platform/ScriptRuntime/XmlSerializer.h"

namespace bookstore
{
void LocalizeData::Init()
{
    Ref<Text> sample = New<Text>();
    sample->ID = String::Create("welcome");
    sample->EN = String::Create("English");
    sample->TH = String::Create("Thai");
    // Nothing checks for an existing entry, so a second call adds a second "welcome".
    textList->Add(sample.Get());
}
}  // namespace bookstore

OSTRAC_GAME_CLASS(bookstore::Text, ostrac::Object)
{
    // The key is an attribute of its entry, while the two texts are child elements.
    OSTRAC_FIELDS(ID).Attribute<ostrac::XmlAttributeAttribute>();
    OSTRAC_FIELDS(EN, TH);
}
OSTRAC_GAME_CLASS(bookstore::LocalizeData, ostrac::Object)
{
    OSTRAC_FIELDS(textList).Attribute<ostrac::XmlArrayAttribute>("List").Attribute<ostrac::XmlArrayItemAttribute>(
        "Text");
}
