// The class registry: lookups, the derivation table, registration rules.
#include <gtest/gtest.h>

#include <algorithm>

#include "Tests/Support/LogCapture.h"
#include "ObjectTestClasses.h"
#include "Runtime/Objects/ClassInfo.h"
#include "Runtime/Objects/ClassRegistration.h"

// Exercises the class registry through Object's static functions: derivation tests, lookups by ID
// and name, listing of derived classes, and the rules for registering. The registry is shared by
// all these tests, so what one of them registers stays there for the others. The two that add
// entries use IDs of their own, 283 and 284. Tests that register something call
// RunClassRegistration before they look at the outcome.
TEST(ClassRegistry, DerivationFollowsTheChainOfBaseRecords)
{
    struct Case
    {
        int derived, base;
        bool expected;
    };
    // A registered class derives from itself, but 299 does not, because it has no record. The ID
    // 303 gives false on either side of the question.
    const Case cases[] = {
        {TestObject::kClassID, TestObject::kClassID, true},
        {DerivedTestObject::kClassID, TestObject::kClassID, true},
        {DerivedTestObject::kClassID, Object::kClassID, true},
        {TestObject::kClassID, DerivedTestObject::kClassID, false},
        {AbstractTestObject::kClassID, TestObject::kClassID, false},
        {Object::kClassID, Object::kClassID, true},
        {299, 299, false},  // not registered
        {299, Object::kClassID, false},
        {303, 0, false},  // outside the table
        {-1, 0, false},
        {0, 303, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, Object::ClassDerivesFrom(c.derived, c.base)) << c.derived << " from " << c.base;
}

TEST(ClassRegistry, LookupsByIDAndName)
{
    EXPECT_STREQ("DerivedTestObject", Object::ClassIDToString(DerivedTestObject::kClassID));
    EXPECT_EQ(DerivedTestObject::kClassID, Object::StringToClassID("DerivedTestObject"));
    EXPECT_EQ(TestObject::kClassID, Object::GetBaseClassID(DerivedTestObject::kClassID));
    // Zero is the answer for the root class and for an unregistered ID alike. ClassIDToClassInfo
    // tells the two apart: it gives a record for the first and null for the second.
    EXPECT_EQ(0, Object::GetBaseClassID(Object::kClassID));
    EXPECT_EQ(0, Object::GetBaseClassID(299));

    // Names are case-sensitive; unknown IDs give the one shared empty string.
    EXPECT_EQ(-1, Object::StringToClassID("testobject"));
    EXPECT_EQ(-1, Object::StringToClassID(nullptr));
    const char* empty = Object::ClassIDToString(299);
    EXPECT_STREQ("", empty);
    // Compares addresses, not text: two different unknown IDs must return the same pointer.
    EXPECT_EQ(empty, Object::ClassIDToString(298));

    const ClassInfo* object = Object::ClassIDToClassInfo(Object::kClassID);
    ASSERT_NE(nullptr, object);
    EXPECT_TRUE(object->isAbstract);
    EXPECT_EQ(nullptr, object->factory);
    EXPECT_EQ(nullptr, object->base);
    EXPECT_EQ(nullptr, Object::ClassIDToClassInfo(299));
}

TEST(ClassRegistry, AClassWhoseBaseIsMissingHasOnlyItsOwnBit)
{
    // No record exists for the base 297, so the chain of 283 ends at itself and its base is later
    // reported as 0, not 297.
    Object::RegisterClassInfo(283, 297, "OrphanTestClass", 16, nullptr, false, false);
    // A later registration of the same ID keeps the first one and its name.
    Object::RegisterClassInfo(283, 0, "RenamedTestClass", 16, nullptr, false, false);
    Object::RunClassRegistration();

    EXPECT_TRUE(Object::ClassDerivesFrom(283, 283));
    EXPECT_FALSE(Object::ClassDerivesFrom(283, Object::kClassID));
    EXPECT_EQ(0, Object::GetBaseClassID(283));
    EXPECT_STREQ("OrphanTestClass", Object::ClassIDToString(283));
    // The refused name must not be findable either, or the two directions of lookup would disagree
    // about 283.
    EXPECT_EQ(-1, Object::StringToClassID("RenamedTestClass"));
}

TEST(ClassRegistry, FindAllDerivedClassesAppendsInAscendingOrder)
{
    ClassIDList all{7};
    Object::FindAllDerivedClasses(Object::kClassID, all, false);
    // The 7 put in beforehand plus at least four classes.
    ASSERT_GE(all.size(), 5u);
    EXPECT_EQ(7, all[0]);  // appended, not cleared
    EXPECT_TRUE(std::is_sorted(all.begin() + 1, all.end()));
    EXPECT_EQ(Object::kClassID, all[1]);

    ClassIDList concrete;
    Object::FindAllDerivedClasses(Object::kClassID, concrete, true);
    EXPECT_EQ(concrete.end(), std::find(concrete.begin(), concrete.end(), Object::kClassID));
    EXPECT_EQ(concrete.end(), std::find(concrete.begin(), concrete.end(), AbstractTestObject::kClassID));

    ClassIDList tests;
    Object::FindAllDerivedClasses(TestObject::kClassID, tests, true);
    // The class asked about is part of its own result, provided it is not abstract when only
    // concrete classes are wanted.
    EXPECT_EQ((ClassIDList{TestObject::kClassID, DerivedTestObject::kClassID}), tests);
}

namespace
{
// The expected message below spells this number out, so both have to change together.
constexpr int kCallbackTestClassID = 284;
// The registration callbacks take no arguments, so they can count their calls only in globals.
int g_FirstCallbackCalls = 0;
int g_SecondCallbackCalls = 0;
void FirstRegistration() { ++g_FirstCallbackCalls; }
void SecondRegistration() { ++g_SecondCallbackCalls; }

// Empties the class's callback record at the end, so that a repeated run
// registers into an empty record again. Emptying it is itself reported.
struct EmptyCallbackRecordAtExit
{
    ~EmptyCallbackRecordAtExit()
    {
        LogCapture quiet;
        Object::RegisterClassCallbacks(kCallbackTestClassID, nullptr, nullptr, nullptr, nullptr);
    }
};
}  // namespace

TEST(ClassRegistry, ASecondCallbackRecordIsReportedAndReplacesTheFirst)
{
    // Declared before the log, so it is destroyed after it. It also runs when an ASSERT leaves the
    // test early.
    EmptyCallbackRecordAtExit emptyAtExit;
    g_FirstCallbackCalls = 0;
    g_SecondCallbackCalls = 0;
    LogCapture log;
    Object::RegisterClassCallbacks(kCallbackTestClassID, &FirstRegistration, nullptr, nullptr, nullptr);
    EXPECT_TRUE(log.Entries().empty());
    Object::RegisterClassCallbacks(kCallbackTestClassID, &SecondRegistration, nullptr, nullptr, nullptr);
    ASSERT_EQ(1u, log.Entries().size());
    EXPECT_EQ("ClassID: 284 is already registered. ClassID's have to be unique", log.Entries()[0].message);
    EXPECT_EQ(kLogModeFatal, log.Entries()[0].mode);
    EXPECT_EQ(1291, log.Entries()[0].line);

    // The second record took the place of the first, so the pass calls only the second callback,
    // and once.
    Object::RunClassRegistration();
    EXPECT_EQ(0, g_FirstCallbackCalls);
    EXPECT_EQ(1, g_SecondCallbackCalls);
}

TEST(ClassRegistry, ClassIDsOutsideTheTableAreRefused)
{
    LogCapture log;
    Object::RegisterClassCallbacks(303, &FirstRegistration, nullptr, nullptr, nullptr);
    Object::RegisterClassCallbacks(-4, &FirstRegistration, nullptr, nullptr, nullptr);
    EXPECT_EQ(2u, log.Entries().size());
    Object::RunClassRegistration();
    // The counter is not reset here. It is still zero because the other test replaces
    // FirstRegistration before any pass could call it.
    EXPECT_EQ(0, g_FirstCallbackCalls);
}

TEST(ClassRegistry, AbstractClassesProduceNothing)
{
    // Abstract and unregistered classes give the same null, so the result alone does not say which
    // it was.
    EXPECT_EQ(nullptr, Object::Produce(AbstractTestObject::kClassID, 0, kMemBaseObjectId, kCreateAndRegister));
    EXPECT_EQ(nullptr, Object::Produce(Object::kClassID, 0, kMemBaseObjectId, kCreateAndRegister));
    EXPECT_EQ(nullptr, Object::Produce(299, 0, kMemBaseObjectId, kCreateAndRegister));
}
