// Class, method and field lookups through the glue: the method search flags,
// base-class searches, generic lists and the unsupported-enum text.
#include <gtest/gtest.h>

#include <cstring>

#include "Platform/ScriptRuntime/Class.h"
#include "Platform/ScriptRuntime/Image.h"
#include "Platform/ScriptRuntime/List.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Mono/ScriptingMembers.h"

namespace lookups
{
// Supplies the one method that Derived does not declare itself, so that a search can be seen going
// on to the parent class or stopping short of it.
class Base : public ostrac::Object
{
public:
    void Inherited() {}
};

// Three methods named "Act", declared in this order: static (int), instance
// (), instance (int).
class Derived : public Base
{
public:
    static void ActStatic(int32_t) {}
    void Act() {}
    void ActWith(int32_t) {}

    // The 64-bit underlying type is what the tests rely on: it sets the element type code of the
    // enum and makes it the unsupported kind named in the last test.
    enum class Mood : int64_t
    {
        kCalm,
    };
    Mood mood = Mood::kCalm;
    // Left empty, as the tests look only at the field's declared type and not at a list.
    ostrac::Ref<ostrac::List<int32_t>> numbers;
};
}  // namespace lookups

OSTRAC_CLASS(lookups::Base, ostrac::Object, "Assembly-CSharp.dll", "Game", "LookupBase")
{
    klass.Method("Inherited", &lookups::Base::Inherited);
}
OSTRAC_ENUM(lookups::Derived::Mood, "Assembly-CSharp.dll", "Game", "Mood");
OSTRAC_CLASS(lookups::Derived, lookups::Base, "Assembly-CSharp.dll", "Game", "LookupDerived")
{
    // The order of these three registrations fixes the indices used in the search table, so moving
    // one changes the expected results. They share the script name "Act" although their C++ names
    // differ.
    klass.Method("Act", &lookups::Derived::ActStatic);
    klass.Method("Act", &lookups::Derived::Act);
    klass.Method("Act", &lookups::Derived::ActWith);
    klass.Field("mood", &lookups::Derived::mood);
    klass.Field("numbers", &lookups::Derived::numbers);
}

namespace
{
// Looks the class up by its registered names on each call and passes on a null result, so a
// registration that failed shows up in the tests that use it.
ScriptingClassPtr Derived()
{
    return ScriptingClassFromName(ostrac::OpenAssembly("Assembly-CSharp.dll"), "Game", "LookupDerived");
}

struct SearchCase
{
    const char* name;
    // A count of -1 leaves the number of parameters open.
    int parameterCount;
    uint32_t flags;
    int expectedIndex;  // among Derived's methods; -1: none; -2: the base's method
};

TEST(ScriptingLookup, FindScriptingMethodHonoursEachSearchFlag)
{
    // The first method in registration order that satisfies the name, the count and every flag
    // wins. A plain "Act" gives the static one at 0, instance-only skips it and gives 1, and
    // instance-only with one parameter gives 2. Static-only with no parameters finds nothing,
    // since the only static method takes an int. Names are case-sensitive, so "act" fails.
    const SearchCase cases[] = {
        {"Act", -1, 0, 0},
        {"Act", -1, kScriptingMethodInstanceOnly, 1},
        {"Act", -1, kScriptingMethodStaticOnly, 0},
        {"Act", -1, kScriptingMethodNoParameters, 1},
        {"Act", 1, kScriptingMethodInstanceOnly, 2},
        {"Act", 0, kScriptingMethodStaticOnly, -1},
        {"Act", -1, kScriptingMethodStaticOnly | kScriptingMethodNoParameters, -1},
        {"Inherited", -1, 0, -2},
        {"Inherited", -1, kScriptingMethodThisClassOnly, -1},
        {"act", -1, 0, -1},
    };
    ScriptingClassPtr klass = Derived();
    ASSERT_NE(nullptr, klass);
    ScriptingMethodList methods;
    ScriptingClassGetMethods(klass, methods);
    // The list holds the class's own methods without the inherited one. The assertion also guards
    // the indexing below, which goes up to 2.
    ASSERT_EQ(3u, methods.size());
    // Fetched through the parent, so the row marked -2 is compared with the base's own method.
    ScriptingMethodPtr inherited = FindScriptingMethod(ScriptingClassGetParent(klass), "Inherited", 0, 0);
    ASSERT_NE(nullptr, inherited);
    for (const SearchCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.name << " count " << c.parameterCount << " flags " << c.flags);
        ScriptingMethodPtr expected = c.expectedIndex >= 0 ? methods[c.expectedIndex]
                                      : c.expectedIndex == -2 ? inherited
                                                              : nullptr;
        EXPECT_EQ(expected, FindScriptingMethod(klass, c.name, c.parameterCount, c.flags));
    }
    // This lookup takes no flags, so with one parameter the static method comes first, ahead of
    // the instance method at index 2.
    EXPECT_EQ(methods[0], ScriptingClassGetMethodFromName(klass, "Act", 1));
    EXPECT_EQ(nullptr, FindScriptingMethod(nullptr, "Act", -1, 0));
}

TEST(ScriptingLookup, ClassQueriesAnswerFromTheRegisteredMetadata)
{
    ScriptingClassPtr klass = Derived();
    EXPECT_STREQ("LookupDerived", ScriptingClassGetName(klass));
    EXPECT_STREQ("Game", ScriptingClassGetNamespace(klass));
    EXPECT_STREQ("Assembly-CSharp.dll", ScriptingClassGetImageName(klass));
    EXPECT_EQ(nullptr, ScriptingClassFromName(nullptr, "Game", "LookupDerived"));
    // The names are right but the image is wrong: a class is found only in the assembly that it
    // was registered for.
    EXPECT_EQ(nullptr, ScriptingClassFromName(ScriptingGetCorlibImage(), "Game", "LookupDerived"));
    EXPECT_TRUE(ScriptingClassIsSubclassOf(klass, ScriptingClassGetParent(klass)));
    EXPECT_FALSE(ScriptingClassIsSubclassOf(ScriptingClassGetParent(klass), klass));
    // Going from the class to its type object and back must end at the same class pointer.
    EXPECT_EQ(klass, ScriptingTypeObjectToClass(ScriptingClassGetTypeObject(klass)));
    EXPECT_EQ(nullptr, ScriptingClassGetTypeObject(nullptr));
    // An ordinary class has no element type and gives null, whereas the enum below has one.
    EXPECT_EQ(nullptr, ScriptingClassGetElementType(klass));

    ScriptingFieldPtr mood = ScriptingClassGetFieldFromName(klass, "mood");
    ASSERT_NE(nullptr, mood);
    EXPECT_EQ(klass, ScriptingFieldGetParent(mood));
    EXPECT_TRUE(ScriptingFieldIsPublic(ScriptingFieldGetFlags(mood)));
    EXPECT_EQ(17, ScriptingTypeGetTypeCode(ScriptingFieldGetType(mood)));
    // The field's type leads to the enum's class, and that class's element type stands for the
    // underlying integer. This is why the two type codes differ, 17 for the field and 10 for the
    // element.
    ScriptingClassPtr moodClass = ScriptingClassFromType(ScriptingFieldGetType(mood));
    EXPECT_TRUE(ScriptingClassIsEnum(moodClass));
    EXPECT_EQ(10, ScriptingTypeGetTypeCode(ScriptingClassGetElementType(moodClass)));
    EXPECT_EQ(nullptr, ScriptingClassGetFieldFromName(klass, "absent"));
}

TEST(ScriptingLookup, GenericListsExposeTheirItemsField)
{
    ScriptingFieldPtr numbers = ScriptingClassGetFieldFromName(Derived(), "numbers");
    ASSERT_NE(nullptr, numbers);
    // The field's type is the list as constructed for int32_t, and this class is the one the list
    // queries are asked about.
    ScriptingClassPtr listClass = ScriptingClassFromType(ScriptingFieldGetType(numbers));
    EXPECT_TRUE(IsSystemGenericList(listClass));
    EXPECT_TRUE(ScriptingClassIsGeneric(listClass));
    ScriptingFieldPtr items = GetListItemsField(listClass);
    ASSERT_NE(nullptr, items);
    EXPECT_STREQ("_items", ScriptingFieldGetName(items));
    EXPECT_EQ(29, ScriptingTypeGetTypeCode(ScriptingFieldGetType(items)));
    EXPECT_FALSE(IsSystemGenericList(Derived()));
    // A class that is not a generic list gives null here, so the result has to be checked before
    // it is used.
    EXPECT_EQ(nullptr, GetListItemsField(Derived()));
}

TEST(ScriptingLookup, UnsupportedEnumMessageNamesTypeFieldAndClass)
{
    // The text names the underlying type, System.Int64, and not the enum's own name, Mood. The
    // field and class names are the registered script names, which is why it says LookupDerived.
    EXPECT_EQ("Unsupported enum type 'System.Int64' used for field 'mood' in class 'LookupDerived'",
              FormatUnsupportedEnumMessage(ScriptingClassGetFieldFromName(Derived(), "mood")));
}
}  // namespace
