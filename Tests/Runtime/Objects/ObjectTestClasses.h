// Classes that exist only in the object-model tests (class IDs 280 and up,
// which no engine class uses in this program).
#pragma once

#include "Runtime/Objects/Object.h"

class TestObject : public Object
{
    DECLARE_OBJECT_CLASS(TestObject, Object, 280, false)
public:
    TestObject(MemLabelIdentifier label, ObjectCreationMode mode) : Object(label, mode) {}
    ~TestObject() override { ++s_DestructorCalls; }
    void CleanupBeforeDestroy() override { ++s_CleanupCalls; }

    static inline int s_DestructorCalls = 0;
    static inline int s_CleanupCalls = 0;
};

class DerivedTestObject : public TestObject
{
    DECLARE_OBJECT_CLASS(DerivedTestObject, TestObject, 281, false)
public:
    DerivedTestObject(MemLabelIdentifier label, ObjectCreationMode mode) : TestObject(label, mode) {}
};

class AbstractTestObject : public Object
{
    DECLARE_OBJECT_CLASS(AbstractTestObject, Object, 282, true)
public:
    AbstractTestObject(MemLabelIdentifier label, ObjectCreationMode mode) : Object(label, mode) {}
};

// Destroys its object at the end of a test.
struct ScopedObject
{
    explicit ScopedObject(Object* o) : object(o) {}
    ~ScopedObject() { DestroySingleObject(object); }
    ScopedObject(const ScopedObject&) = delete;
    ScopedObject& operator=(const ScopedObject&) = delete;
    Object* object;
};

// Enters the test classes' callbacks; the environment calls it before the
// registration phase.
void RegisterTestClassCallbacks();
