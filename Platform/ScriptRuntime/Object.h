// ostrac::Object: the root of every script object. Its 16 bytes are the
// object header the engine relies on (the C++ vtable pointer, then the
// object's class); a hidden prefix in front of it holds the reference count
// that decides the object's lifetime.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ostrac
{
class Class;

class Object
{
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    // Script objects are made by the runtime (ostrac::New, Class::Instantiate), never by new.
    static void* operator new(size_t) = delete;
    static void* operator new[](size_t) = delete;

    Class* GetClass() const { return m_Class; }

protected:
    // Takes the class the runtime is constructing; logs an error when the
    // object is not being made by the runtime.
    Object();

private:
    Class* m_Class;
};

static_assert(sizeof(Object) == 16, "the object header is 16 bytes: vtable pointer and class");

void RetainObject(const Object* object) noexcept;
// Drops one reference; the last one finalizes or destroys the object.
void ReleaseObject(const Object* object) noexcept;
int32_t GetObjectReferenceCount(const Object* object) noexcept;

// A reference slot (Ref field, reference array element, static Ref) read and
// written through its address: loading borrows, storing keeps the counts.
Object* LoadReference(const void* slot) noexcept;
void StoreReference(void* slot, Object* value) noexcept;

} // namespace ostrac
