// Copying a script object's state field by field, for records that are read
// into a fresh object and then moved into the live one, which keeps its
// identity for everyone holding it.
#pragma once

namespace ostrac
{
class Class;
class Object;

// Sets every instance field of `type` and its bases, public or private, in
// `destination` to the value in `source`; references are shared, not
// copied. Both objects must be instances of `type` (or of classes derived
// from it).
void CopyInstanceFields(const Class* type, Object* source, Object* destination);
}  // namespace ostrac
