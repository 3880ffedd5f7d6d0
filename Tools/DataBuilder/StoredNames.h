// The names content text may give a stored number by: an enum field's
// values by the enum's own name table (beside the enum, where scripts read
// it too), a game object's tag and layer by the tag manager's names. A
// number still reads wherever a name does.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Platform/ScriptRuntime/EnumNames.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Tools/DataBuilder/ContentFile.h"

// The names one field takes.
class StoredNameTable
{
public:
    StoredNameTable() = default;
    explicit StoredNameTable(ostrac::EnumNames names);
    void Add(std::string name, int64_t value);

    // False when no value has the name.
    bool Find(const std::string& name, int64_t& value) const;
    // Every name, quoted, as a report lists them: "'Skybox', 'SolidColor'".
    std::string Listed() const;

private:
    std::vector<std::pair<std::string, int64_t>> m_Values;
};

// Whether content text gives a number ("3", "-1", "1.5"), not a name.
bool LooksLikeNumber(const std::string& text);

class StoredNames
{
public:
    // The enum fields' tables, and the tags and layers of a fresh tag
    // manager given the content's tag manager text through its own read.
    explicit StoredNames(const ContentIndex& index);

    // The names the field of a class tree takes, by the type of the node
    // that holds it and its own name; null when it takes none.
    const StoredNameTable* NamesOf(const TypeTreeIterator& field) const;

private:
    std::map<std::pair<std::string, std::string>, StoredNameTable> m_Fields;
};
