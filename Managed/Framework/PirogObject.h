// Tollfen.PirogObject: the base of every record the keyed-object store
// keeps. It remembers the XML text last read into it or produced from it and
// a change code (a hash of that text), so a save can skip records that did
// not change. MarlConfig and MarlProfile only mark which store a record
// class belongs to.
#pragma once

#include <cstdint>

#include "Platform/ScriptRuntime/Object.h"
#include "Platform/ScriptRuntime/Ref.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "Platform/ScriptRuntime/RegistrationAccess.h"
#include "Platform/ScriptRuntime/String.h"

namespace Tollfen
{
class PirogObject : public ostrac::Object
{
public:
    // Reads the text into a fresh object of the receiver's class and copies
    // every instance field of it into the receiver; text that does not read
    // raises the serializer's error and leaves the receiver as it was.
    void Init(const ostrac::Ref<ostrac::String>& xml);
    // The receiver's XML (declared "utf-8"), kept as the last text; the
    // change code stays.
    ostrac::Ref<ostrac::String> GetXML();
    // The change code in decimal.
    ostrac::Ref<ostrac::String> GetCode() const;
    void RefreshCode();

    // The change code of a text: h = h * 31 + c over its UTF-16 code units,
    // wrapping in 32 bits (computed unsigned, read as signed).
    static int32_t HashText(const ostrac::String* text);

private:
    OSTRAC_REGISTRATION_ACCESS;

    ostrac::Ref<ostrac::String> _xml;
    int32_t _code = 0;
};

class MarlConfig : public PirogObject
{
};

class MarlProfile : public PirogObject
{
};
}  // namespace Tollfen
