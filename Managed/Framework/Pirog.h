// Pirog: the keyed-object store. It holds one object of every concrete
// record class of the framework's namespace that derives from its record
// class, in the classes' registration order, and keeps each under the key
// made from its class name: a preference on devices and desktops, a file
// under "PirogData" in the editor, and the shipped text resource
// "Pirog/<key>" while neither holds one.
//
//   Pirog<MarlConfig> configs;
//   configs.Load();
//   ostrac::Ref<CloudConfig> cloud = ostrac::CastTo<CloudConfig>(configs.Get(ostrac::ClassOf<CloudConfig>()));
#pragma once

#include <string>
#include <vector>

#include "Managed/Framework/PirogObject.h"
#include "Platform/ScriptRuntime/Cast.h"
#include "Platform/ScriptRuntime/ClassOf.h"
#include "Platform/ScriptRuntime/List.h"

namespace Tollfen
{
// The store over a record class given at run time.
class PirogStore
{
public:
    explicit PirogStore(ostrac::Class* recordClass);

    int32_t ObjectCount() const { return static_cast<int32_t>(m_Objects.size()); }
    // The object whose class has the full name of the given class; null when
    // none has.
    ostrac::Ref<PirogObject> Get(const ostrac::Class* klass) const;
    // Puts the object in place of the store's object of its class; false
    // when the store holds none of that class.
    bool Replace(const ostrac::Ref<PirogObject>& object);
    // Read of every object in order; an error stops it there.
    void Load();
    // Write of every object in order (the data folder made first in the editor).
    void Save();
    // Stores the object's XML under its key unless its change code says it is
    // unchanged; a refused preference leaves the code as it was.
    void Write(PirogObject* object);
    void Read(PirogObject* object);
    // The text of the resource "Pirog/<name>"; an error when there is none.
    ostrac::Ref<ostrac::String> ReadFromResources(const std::string& name) const;

    const std::string& dataPath() const { return m_DataPath; }
    const std::string& resourcePath() const { return m_ResourcePath; }

    // The full class name less everything up to its first ".".
    static std::string StoreKey(const ostrac::Class* klass);

protected:
    const std::vector<ostrac::Ref<PirogObject>>& GetObjects() const { return m_Objects; }

private:
    std::vector<ostrac::Ref<PirogObject>> m_Objects;
    std::string m_DataPath;
    std::string m_ResourcePath;
};

template <class T> class Pirog : public PirogStore
{
public:
    Pirog() : PirogStore(ostrac::ClassOf<T>()) {}

    // A new list of the store's objects; changing it leaves the store as it is.
    ostrac::Ref<ostrac::List<T*>> Objects() const
    {
        ostrac::Ref<ostrac::List<T*>> copy = ostrac::List<T*>::Create(ObjectCount());
        for (const ostrac::Ref<PirogObject>& object : GetObjects())
            copy->Add(ostrac::CastTo<T>(object).Get());
        return copy;
    }
    ostrac::Ref<T> Get(const ostrac::Class* klass) const { return ostrac::CastTo<T>(PirogStore::Get(klass)); }
};
}  // namespace Tollfen
