// Class metadata as engine code queries it: lookups by image, namespace and
// name, kinds and flags, type codes, fields and methods in declaration order,
// the method search flags, attributes and type names.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Platform/ScriptRuntime/Class.h"
#include "Platform/ScriptRuntime/Enumerator.h"
#include "Platform/ScriptRuntime/Field.h"
#include "Platform/ScriptRuntime/Image.h"
#include "Platform/ScriptRuntime/List.h"
#include "Platform/ScriptRuntime/Method.h"
#include "Platform/ScriptRuntime/ObjectAllocation.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "Platform/ScriptRuntime/String.h"
#include "Platform/ScriptRuntime/TypeObject.h"
#include "TestScriptClasses.h"

namespace zoo
{
// Empty on the C++ side: an interface's methods exist only in its registration below.
struct IPet
{
};

// The two enums have different underlying types, 32 and 64 bits, so that the element class can be
// told apart from a fixed int32.
enum class Mood : int32_t
{
    Calm,
    Happy,
};
enum class Age : int64_t
{
    Young,
    Old,
};

// Two 4-byte members, 8 bytes in all. The size checks add the 16-byte object header to this for
// the boxed form.
struct Feeding
{
    float amount;
    int32_t hour;
};

// The base class for most lookups. It mixes instance and static members, public and private ones,
// and two methods that scripts know by one name. C++ needs two names here, or the registration
// would have to pick an overload when it takes the address.
class Animal : public ostrac::Object
{
public:
    void SpeakTimes(int32_t) {}
    void Speak() {}
    static void Feed(int32_t) {}
    static ostrac::Ref<Animal> Create() { return ostrac::New<Animal>(); }

    int32_t legs = 4;
    ostrac::Ref<ostrac::String> name;
    static int32_t s_Count;

private:
    // Lets the registration take the address of the private m_Weight.
    OSTRAC_REGISTRATION_ACCESS;
    float m_Weight = 0.0f;
};
int32_t Animal::s_Count = 0;

// Speak hides the base's method without being virtual. The metadata then has a "Speak" on both
// classes, which the method searches use.
class Dog : public Animal
{
public:
    void Speak() {}
    void Fetch() {}
    bool goodBoy = true;
};

// An interface that extends another, and a class two levels below Animal
// that implements it.
struct IGuard
{
};

class Puppy : public Dog
{
};

// Has one field for each way a field type can be built: a struct, an enum, an array and a generic
// list.
class Cage : public ostrac::Object
{
public:
    Feeding feeding;
    Mood mood = Mood::Calm;
    ostrac::Array<ostrac::Ref<Dog>> dogs;
    ostrac::Ref<ostrac::List<int32_t>> counts;
};
} // namespace zoo

// Registration and lookup share this name. It carries the file extension, which the image's own
// name leaves off.
#define ZOO "Assembly-CSharp.dll"

// The macros attach metadata to the C++ types above, and the body in braces describes the members
// through klass.
OSTRAC_INTERFACE(zoo::IPet, ZOO, "Zoo", "IPet") { klass.AbstractMethod<void()>("Pet"); }
OSTRAC_ENUM(zoo::Mood, ZOO, "Zoo", "Mood");
OSTRAC_ENUM(zoo::Age, ZOO, "Zoo", "Age");
OSTRAC_STRUCT(zoo::Feeding, ZOO, "Zoo", "Feeding")
{
    klass.Serializable();
    klass.Field("amount", &zoo::Feeding::amount);
    klass.Field("hour", &zoo::Feeding::hour);
}
// The order of these calls is the order GetFields and GetMethods report, and the tests index into
// it. Add new members at the end or adjust those indices.
OSTRAC_CLASS(zoo::Animal, ostrac::Object, ZOO, "Zoo", "Animal")
{
    klass.Field("legs", &zoo::Animal::legs);
    klass.Field("name", &zoo::Animal::name).NotSerialized();
    klass.StaticField("s_Count", &zoo::Animal::s_Count);
    klass.Field("m_Weight", &zoo::Animal::m_Weight).Private().Attribute<testscripts::SerializeField>();
    // Registered as "Speak" ahead of the version without parameters, so a search by name alone on
    // Animal meets the one with a parameter first.
    klass.Method("Speak", &zoo::Animal::SpeakTimes);
    klass.Method("Speak", &zoo::Animal::Speak);
    klass.Method("Feed", &zoo::Animal::Feed);
    klass.Method("Create", &zoo::Animal::Create);
}
OSTRAC_CLASS(zoo::Dog, zoo::Animal, ZOO, "Zoo", "Dog")
{
    klass.Implements<zoo::IPet>().Attribute<testscripts::SerializeField>();
    klass.Field("goodBoy", &zoo::Dog::goodBoy);
    klass.Method("Speak", &zoo::Dog::Speak);
    klass.Method("Fetch", &zoo::Dog::Fetch).Attribute<testscripts::SerializeField>();
}
// For an interface, Implements means that it extends the other one. Puppy thus reaches IPet both
// through IGuard and through Dog.
OSTRAC_INTERFACE(zoo::IGuard, ZOO, "Zoo", "IGuard") { klass.Implements<zoo::IPet>(); }
OSTRAC_CLASS(zoo::Puppy, zoo::Dog, ZOO, "Zoo", "Puppy") { klass.Implements<zoo::IGuard>(); }
OSTRAC_CLASS(zoo::Cage, ostrac::Object, ZOO, "Zoo", "Cage")
{
    // The same attribute is used twice with different class arguments, one of them a struct. The
    // uses must stay separate and in this order.
    klass.Attribute<testscripts::SerializeField, zoo::Dog, zoo::Feeding>();
    klass.Attribute<testscripts::SerializeField, zoo::Animal>();
    klass.Field("feeding", &zoo::Cage::feeding);
    klass.Field("mood", &zoo::Cage::mood);
    klass.Field("dogs", &zoo::Cage::dogs);
    klass.Field("counts", &zoo::Cage::counts);
}

namespace
{
using ostrac::Class;
using ostrac::ClassOf;
using ostrac::Field;
using ostrac::Method;

Class* FindZooClass(const char* name) { return ostrac::OpenAssembly(ZOO)->FindClass("Zoo", name); }

TEST(ClassMetadata, ClassesAreFoundByImageNamespaceAndName)
{
    // The directory is ignored: the image is found by its file name alone, the one it was
    // registered under.
    ostrac::Image* image = ostrac::OpenAssembly("Data/Managed/Assembly-CSharp.dll");
    ASSERT_NE(nullptr, image);
    EXPECT_STREQ("Assembly-CSharp", image->GetName());
    EXPECT_STREQ("Assembly-CSharp.dll", image->GetFileName());

    Class* dog = image->FindClass("Zoo", "Dog");
    ASSERT_NE(nullptr, dog);
    // The lookup by name must give the very object that ClassOf gives, since classes are compared
    // by pointer throughout.
    EXPECT_EQ(ClassOf<zoo::Dog>(), dog);
    EXPECT_STREQ("Dog", dog->GetName());
    EXPECT_STREQ("Zoo", dog->GetNamespace());
    EXPECT_EQ(image, dog->GetImage());
    EXPECT_EQ(FindZooClass("Animal"), dog->GetParent());
    EXPECT_EQ(ostrac::GetCoreLibraryImage()->FindClass("System", "Object"), dog->GetParent()->GetParent());

    // An empty namespace means the global one and does not match any namespace. Unknown names and
    // images give null instead of an error.
    EXPECT_EQ(nullptr, image->FindClass("", "Dog"));
    EXPECT_EQ(nullptr, image->FindClass("Zoo", "Cat"));
    EXPECT_EQ(nullptr, ostrac::OpenAssembly("Missing.dll"));
    EXPECT_TRUE(ostrac::GetCoreLibraryImage()->IsCoreLibrary());
    EXPECT_STREQ("mscorlib", ostrac::GetCoreLibraryImage()->GetName());
}

TEST(ClassMetadata, KindsFlagsAndSizes)
{
    Class* dog = ClassOf<zoo::Dog>();
    Class* pet = ClassOf<zoo::IPet>();
    Class* feeding = ClassOf<zoo::Feeding>();
    Class* mood = ClassOf<zoo::Mood>();

    EXPECT_FALSE(dog->IsValueType() || dog->IsInterface() || dog->IsAbstract() || dog->IsGenericInstance());
    // For a class the instance size is the C++ size, as the object header is part of the type
    // through ostrac::Object.
    EXPECT_EQ(static_cast<int32_t>(sizeof(zoo::Dog)), dog->GetInstanceSize());

    EXPECT_TRUE(pet->IsInterface());
    EXPECT_TRUE(pet->IsAbstract());
    // An interface has no parent, not even Object, so a walk up the parents must allow for null
    // there.
    EXPECT_EQ(nullptr, pet->GetParent());

    EXPECT_TRUE(feeding->IsValueType());
    EXPECT_FALSE(feeding->IsEnum());
    EXPECT_EQ(ostrac::kTypeAttributeSerializable, feeding->GetFlags() & ostrac::kTypeAttributeSerializable);
    EXPECT_EQ(0u, dog->GetFlags() & ostrac::kTypeAttributeSerializable);
    // A struct has no header of its own, so the boxed instance is 16 + 8 = 24 bytes while an array
    // element takes the bare 8.
    EXPECT_EQ(static_cast<int32_t>(16 + sizeof(zoo::Feeding)), feeding->GetInstanceSize());
    EXPECT_EQ(static_cast<int32_t>(sizeof(zoo::Feeding)), feeding->GetArrayElementSize());
    // The element class depends on the kind: a plain struct gives itself, an enum its underlying
    // integer, and an array the class of its items.
    EXPECT_EQ(feeding, feeding->GetElementClass());

    EXPECT_TRUE(mood->IsEnum());
    EXPECT_TRUE(mood->IsValueType());
    EXPECT_EQ(ClassOf<int32_t>(), mood->GetElementClass());
    EXPECT_EQ(ClassOf<int64_t>(), ClassOf<zoo::Age>()->GetElementClass());
    EXPECT_EQ(ClassOf<ostrac::Enum>(), mood->GetParent());

    Class* dogs = dog->GetArrayClass();
    EXPECT_TRUE(dogs->IsArray());
    EXPECT_EQ(dog, dogs->GetElementClass());
    EXPECT_STREQ("Dog[]", dogs->GetName());
    // The array class is made once and reused, which keeps pointer comparison valid for arrays
    // too.
    EXPECT_EQ(dogs, dog->GetArrayClass());
    // An array of a class type stores references, one 8-byte pointer each, whatever the size of
    // the object.
    EXPECT_EQ(8, dog->GetArrayElementSize());
}

// List<int32_t> and List<float> are two classes with one definition. The name alone doesn't
// distinguish them, so code that needs the item type has to read the generic arguments.
TEST(ClassMetadata, GenericInstancesShareTheirDefinitionsName)
{
    Class* counts = ClassOf<ostrac::List<int32_t>>();
    ASSERT_NE(nullptr, counts);
    EXPECT_TRUE(counts->IsGenericInstance());
    EXPECT_STREQ("List`1", counts->GetName());
    EXPECT_TRUE(counts->GetImage()->IsCoreLibrary());
    ASSERT_EQ(1u, counts->GetGenericArguments().size());
    EXPECT_EQ(ClassOf<int32_t>(), counts->GetGenericArguments()[0]);

    Class* definition = counts->GetGenericDefinition();
    EXPECT_EQ(definition, ostrac::GetCoreLibraryImage()->FindClass("System.Collections.Generic", "List`1"));
    // The definition stands for the open type and has no instances, hence abstract. It is also not
    // an instance of itself.
    EXPECT_TRUE(definition->IsAbstract());
    EXPECT_FALSE(definition->IsGenericInstance());
    EXPECT_NE(counts, ClassOf<ostrac::List<float>>());
    EXPECT_EQ(definition, ClassOf<ostrac::List<float>>()->GetGenericDefinition());
}

TEST(ClassMetadata, TypeCodes)
{
    struct Case
    {
        Class* klass;
        ostrac::TypeCode code;
    };
    // Enums report the value type code and not that of their integer, and interfaces and generic
    // lists report the plain class code. String, Object, arrays and void* have codes of their own.
    const Case cases[] = {
        {ClassOf<bool>(), ostrac::kTypeBoolean},          {ClassOf<char16_t>(), ostrac::kTypeChar},
        {ClassOf<int8_t>(), ostrac::kTypeSByte},          {ClassOf<uint8_t>(), ostrac::kTypeByte},
        {ClassOf<int16_t>(), ostrac::kTypeInt16},         {ClassOf<uint16_t>(), ostrac::kTypeUInt16},
        {ClassOf<int32_t>(), ostrac::kTypeInt32},         {ClassOf<uint32_t>(), ostrac::kTypeUInt32},
        {ClassOf<int64_t>(), ostrac::kTypeInt64},         {ClassOf<uint64_t>(), ostrac::kTypeUInt64},
        {ClassOf<float>(), ostrac::kTypeSingle},          {ClassOf<double>(), ostrac::kTypeDouble},
        {ClassOf<ostrac::String>(), ostrac::kTypeString}, {ClassOf<zoo::Feeding>(), ostrac::kTypeValueType},
        {ClassOf<zoo::Mood>(), ostrac::kTypeValueType},   {ClassOf<zoo::Dog>(), ostrac::kTypeClass},
        {ClassOf<zoo::IPet>(), ostrac::kTypeClass},       {ClassOf<ostrac::List<int32_t>>(), ostrac::kTypeClass},
        {ClassOf<ostrac::Object>(), ostrac::kTypeObject}, {ClassOf<zoo::Dog>()->GetArrayClass(), ostrac::kTypeArray},
        {ClassOf<void*>(), ostrac::kTypeIntPtr},
    };
    for (const Case& c : cases)
    {
        ASSERT_NE(nullptr, c.klass);
        EXPECT_EQ(c.code, c.klass->GetType()->code) << c.klass->GetName();
        EXPECT_EQ(c.klass, c.klass->GetType()->klass);
        // A class has two type records, one plain and one by reference, and both directions of the
        // link between class and plain type are checked.
        EXPECT_FALSE(c.klass->GetType()->byRef);
        EXPECT_TRUE(c.klass->GetByRefType()->byRef);
    }
}

TEST(ClassMetadata, FieldsInDeclarationOrderWithTypesOffsetsAndFlags)
{
    Class* animal = ClassOf<zoo::Animal>();
    auto fields = animal->GetFields();
    ASSERT_EQ(4u, fields.size());
    const char* names[] = {"legs", "name", "s_Count", "m_Weight"};
    for (size_t i = 0; i < fields.size(); ++i)
    {
        EXPECT_STREQ(names[i], fields[i]->GetName());
        EXPECT_EQ(animal, fields[i]->GetParent());
    }
    EXPECT_EQ(ostrac::kTypeInt32, fields[0]->GetType()->code);
    EXPECT_EQ(ostrac::kTypeString, fields[1]->GetType()->code);
    // Flags are compared whole, not masked, so an unexpected extra bit fails as well.
    EXPECT_EQ(ostrac::kFieldPublic, fields[0]->GetFlags());
    EXPECT_EQ(ostrac::kFieldPublic | ostrac::kFieldNotSerialized, fields[1]->GetFlags());
    EXPECT_EQ(ostrac::kFieldPublic | ostrac::kFieldStatic, fields[2]->GetFlags());
    EXPECT_EQ(ostrac::kFieldPrivate, fields[3]->GetFlags());
    EXPECT_TRUE(fields[3]->HasAttribute(ClassOf<testscripts::SerializeField>()));
    EXPECT_FALSE(fields[0]->HasAttribute(ClassOf<testscripts::SerializeField>()));

    // Offsets count from the start of the object, header included.
    ostrac::Ref<zoo::Animal> object = zoo::Animal::Create();
    char* base = reinterpret_cast<char*>(object.Get());
    EXPECT_EQ(reinterpret_cast<char*>(&object->legs), base + fields[0]->GetOffset());
    EXPECT_EQ(reinterpret_cast<char*>(&object->name), base + fields[1]->GetOffset());
    // A static field lives outside the object, so its address needs none and null is passed.
    EXPECT_EQ(&zoo::Animal::s_Count, fields[2]->GetAddress(nullptr));
    // The first 16 bytes are the object header, so no instance field can start before them.
    EXPECT_GE(fields[0]->GetOffset(), 16);

    // Lookups walk up to the bases; the field keeps its declaring class.
    Class* dog = ClassOf<zoo::Dog>();
    // The inherited field is the same Field object, not a copy made for Dog. The search goes up
    // only: Animal doesn't see Dog's "goodBoy".
    EXPECT_EQ(fields[1], dog->FindField("name"));
    EXPECT_EQ(dog, dog->FindField("goodBoy")->GetParent());
    EXPECT_EQ(nullptr, animal->FindField("goodBoy"));
}

TEST(ClassMetadata, FieldValuesAreWrittenWithCountsAndTypeChecks)
{
    ostrac::Ref<zoo::Animal> animal = zoo::Animal::Create();
    Field* name = ClassOf<zoo::Animal>()->FindField("name");
    ostrac::Ref<ostrac::String> text = ostrac::String::Create("Rex");
    // For a reference field SetValue takes the address of a variable holding the pointer, not the
    // object itself.
    ostrac::Object* textObject = text.Get();
    name->SetValue(animal.Get(), &textObject);
    EXPECT_EQ(text, animal->name);
    // The local variable holds one reference and the field the other, so the write through
    // metadata counts like an ordinary assignment.
    EXPECT_EQ(2, ostrac::GetObjectReferenceCount(text.Get()));

    ostrac::Ref<zoo::Dog> dog = ostrac::New<zoo::Dog>();
    ostrac::Object* dogObject = dog.Get();
    int32_t constant = 9;
    testing::internal::CaptureStdout();
    // Three writes that must be refused: a Dog into a String field, an instance field without an
    // object, and a constant. The field keeps its earlier text.
    name->SetValue(animal.Get(), &dogObject);
    name->SetValue(nullptr, &textObject);
    ClassOf<ostrac::List<int32_t>>()->FindField("_defaultCapacity")->SetValue(nullptr, &constant);
    std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(text, animal->name);
    EXPECT_NE(std::string::npos, log.find("Cannot store an object of class Dog"));
    EXPECT_NE(std::string::npos, log.find("it is a constant"));

    // For a value field the argument points at the value itself.
    int32_t count = 3;
    Field* staticCount = ClassOf<zoo::Animal>()->FindField("s_Count");
    staticCount->SetValue(nullptr, &count);
    EXPECT_EQ(3, zoo::Animal::s_Count);
    // The static outlives this test, so it goes back to its starting value.
    zoo::Animal::s_Count = 0;
}

TEST(ClassMetadata, FieldTypesOfValuesArraysAndLists)
{
    Class* cage = ClassOf<zoo::Cage>();
    struct Case
    {
        const char* field;
        ostrac::TypeCode code;
        Class* klass;
    };
    // The code and the class are checked together because the code alone is too coarse: "feeding"
    // and "mood" share one, and a list has the same code as an ordinary class.
    const Case cases[] = {
        {"feeding", ostrac::kTypeValueType, ClassOf<zoo::Feeding>()},
        {"mood", ostrac::kTypeValueType, ClassOf<zoo::Mood>()},
        {"dogs", ostrac::kTypeArray, ClassOf<zoo::Dog>()->GetArrayClass()},
        {"counts", ostrac::kTypeClass, ClassOf<ostrac::List<int32_t>>()},
    };
    for (const Case& c : cases)
    {
        Field* field = cage->FindField(c.field);
        ASSERT_NE(nullptr, field) << c.field;
        EXPECT_EQ(c.code, field->GetType()->code) << c.field;
        EXPECT_EQ(c.klass, field->GetType()->klass) << c.field;
    }
}

TEST(ClassMetadata, MethodsInDeclarationOrder)
{
    auto methods = ClassOf<zoo::Animal>()->GetMethods();
    ASSERT_EQ(4u, methods.size());
    EXPECT_STREQ("Speak", methods[0]->GetName());
    EXPECT_EQ(1, methods[0]->GetParameterCount());
    EXPECT_EQ(ostrac::kTypeInt32, methods[0]->GetParameterType(0)->code);
    // An index outside the parameters gives null on both sides, so callers can probe without
    // asking for the count first.
    EXPECT_EQ(nullptr, methods[0]->GetParameterType(1));
    EXPECT_EQ(nullptr, methods[0]->GetParameterType(-1));
    EXPECT_EQ(ostrac::kTypeVoid, methods[0]->GetReturnType()->code);
    EXPECT_TRUE(methods[0]->IsInstance());
    EXPECT_STREQ("Speak", methods[1]->GetName());
    EXPECT_EQ(0, methods[1]->GetParameterCount());
    EXPECT_STREQ("Feed", methods[2]->GetName());
    EXPECT_FALSE(methods[2]->IsInstance());
    EXPECT_STREQ("Create", methods[3]->GetName());
    // Create returns a Ref in C++, but the metadata names the class it refers to.
    EXPECT_EQ(ClassOf<zoo::Animal>(), methods[3]->GetReturnType()->klass);
}

// A search looks at the given class first and then at its bases. A parameter count of -1 accepts
// any number, and the flags narrow the choice further.
TEST(ClassMetadata, MethodSearchFlags)
{
    Class* animal = ClassOf<zoo::Animal>();
    Class* dog = ClassOf<zoo::Dog>();
    struct Case
    {
        Class* searched;
        const char* name;
        int32_t parameterCount;
        uint32_t flags;
        Class* foundIn;
        int32_t foundParameters;
    };
    // Dog has just the "Speak" without parameters, so a search for one parameter goes on to
    // Animal, and finds nothing when held to Dog. On Animal, -1 takes the first one declared, with
    // one parameter, unless the flag asks for none. "Feed" with that flag fails, as it needs an
    // argument.
    const Case cases[] = {
        {dog, "Speak", -1, 0, dog, 0},
        {dog, "Speak", 1, 0, animal, 1},
        {dog, "Speak", 1, ostrac::kMethodSearchThisClassOnly, nullptr, 0},
        {animal, "Speak", -1, 0, animal, 1},
        {animal, "Speak", -1, ostrac::kMethodSearchNoParameters, animal, 0},
        {animal, "Speak", -1, ostrac::kMethodSearchStaticOnly, nullptr, 0},
        {dog, "Create", -1, ostrac::kMethodSearchInstanceOnly, nullptr, 0},
        {dog, "Create", -1, ostrac::kMethodSearchStaticOnly, animal, 0},
        {dog, "Feed", -1, ostrac::kMethodSearchNoParameters, nullptr, 0},
        {dog, "Feed", 1, ostrac::kMethodSearchStaticOnly, animal, 1},
        {dog, "Fetch", 0,
         ostrac::kMethodSearchInstanceOnly | ostrac::kMethodSearchNoParameters | ostrac::kMethodSearchThisClassOnly,
         dog, 0},
        {dog, "Fetch", 2, 0, nullptr, 0},
        {dog, "Fly", -1, 0, nullptr, 0},
    };
    for (const Case& c : cases)
    {
        Method* method = c.searched->FindMethod(c.name, c.parameterCount, c.flags);
        SCOPED_TRACE(testing::Message() << c.searched->GetName() << "." << c.name << " count " << c.parameterCount
                                        << " flags " << c.flags);
        // A null foundIn marks a search that must fail; the parameter count of such a row is not
        // used.
        if (c.foundIn == nullptr)
        {
            EXPECT_EQ(nullptr, method);
            continue;
        }
        ASSERT_NE(nullptr, method);
        EXPECT_EQ(c.foundIn, method->GetClass());
        EXPECT_EQ(c.foundParameters, method->GetParameterCount());
    }
}

TEST(ClassMetadata, SubclassTestsCountInterfaces)
{
    Class* animal = ClassOf<zoo::Animal>();
    Class* dog = ClassOf<zoo::Dog>();
    Class* pet = ClassOf<zoo::IPet>();
    // A class counts as a subclass of itself, so this answers whether an object can be used as the
    // other class, not whether the two differ.
    EXPECT_TRUE(dog->IsSubclassOf(dog));
    EXPECT_TRUE(dog->IsSubclassOf(animal));
    EXPECT_TRUE(dog->IsSubclassOf(ClassOf<ostrac::Object>()));
    EXPECT_TRUE(dog->IsSubclassOf(pet));
    EXPECT_FALSE(animal->IsSubclassOf(dog));
    // Interfaces belong to the class that implements them and to its subclasses, not to its bases.
    EXPECT_FALSE(animal->IsSubclassOf(pet));
    EXPECT_FALSE(dog->IsSubclassOf(nullptr));
    // A class of another branch, at a base's depth or below it, is no base.
    Class* cage = ClassOf<zoo::Cage>();
    EXPECT_FALSE(cage->IsSubclassOf(animal));
    EXPECT_FALSE(dog->IsSubclassOf(cage));
    EXPECT_FALSE(ClassOf<ostrac::Object>()->IsSubclassOf(animal));
    EXPECT_TRUE(ClassOf<ostrac::Iterator>()->IsSubclassOf(ClassOf<ostrac::IEnumerator>()));
}

// The definition the constant-time test must agree with: a walk up the
// base chain, with each class's interfaces and the interfaces they extend.
bool InterfaceReachable(const Class* klass, const Class* interfaceClass)
{
    for (const Class* implemented : klass->GetInterfaces())
    {
        // The recursion covers interfaces that extend others: from Puppy it goes to IGuard and
        // from there to IPet. It ends because an interface can't extend itself, directly or in a
        // circle.
        if (implemented == interfaceClass || InterfaceReachable(implemented, interfaceClass))
            return true;
    }
    return false;
}

bool WalkedSubclassOf(const Class* klass, const Class* other)
{
    // A null other skips the loop and gives false, the same answer IsSubclassOf has to give.
    for (const Class* base = klass; other != nullptr && base != nullptr; base = base->GetParent())
    {
        // Interfaces are looked up at each step of the walk, so one implemented by a base counts
        // for the classes below it: Puppy is an IPet through Dog as well.
        if (base == other || (other->IsInterface() && InterfaceReachable(base, other)))
            return true;
    }
    return false;
}

TEST(ClassMetadata, SubclassTestAgreesWithTheChainWalkOverEveryPair)
{
    // 15 classes and a null make 15 * 16 = 240 pairs. Null is skipped on the left, where there is
    // no object to call, and kept on the right, where it must give false. A class added here is
    // tested against the others in both directions.
    const std::vector<Class*> classes = {
        ClassOf<ostrac::Object>(),
        ClassOf<zoo::Animal>(),
        ClassOf<zoo::Dog>(),
        ClassOf<zoo::Puppy>(),
        ClassOf<zoo::Cage>(),
        ClassOf<zoo::IPet>(),
        ClassOf<zoo::IGuard>(),
        ClassOf<zoo::Feeding>(),
        ClassOf<zoo::Mood>(),
        ClassOf<ostrac::String>(),
        ClassOf<ostrac::Iterator>(),
        ClassOf<ostrac::IEnumerator>(),
        ClassOf<ostrac::List<int32_t>>(),
        ClassOf<zoo::Dog>()->GetArrayClass(),
        ClassOf<zoo::Puppy>()->GetArrayClass(),
        nullptr,
    };
    for (const Class* klass : classes)
    {
        if (klass == nullptr)
            continue;
        for (const Class* other : classes)
        {
            SCOPED_TRACE(testing::Message() << klass->GetName() << " of " << (other ? other->GetName() : "null"));
            EXPECT_EQ(WalkedSubclassOf(klass, other), klass->IsSubclassOf(other));
        }
    }
    // The deep class reaches every base and both interfaces; the extended
    // interface counts for the class that implements only the extending one.
    EXPECT_TRUE(ClassOf<zoo::Puppy>()->IsSubclassOf(ClassOf<zoo::Animal>()));
    EXPECT_TRUE(ClassOf<zoo::Puppy>()->IsSubclassOf(ClassOf<zoo::IGuard>()));
    EXPECT_TRUE(ClassOf<zoo::IGuard>()->IsSubclassOf(ClassOf<zoo::IPet>()));
    // What Puppy adds doesn't reach its base: Dog is neither an IGuard nor a Puppy.
    EXPECT_FALSE(ClassOf<zoo::Dog>()->IsSubclassOf(ClassOf<zoo::IGuard>()));
    EXPECT_FALSE(ClassOf<zoo::Dog>()->IsSubclassOf(ClassOf<zoo::Puppy>()));
}

TEST(ClassMetadata, AttributesOnClassesMethodsAndFields)
{
    Class* serializeField = ClassOf<testscripts::SerializeField>();
    EXPECT_TRUE(ClassOf<zoo::Dog>()->HasAttribute(serializeField));
    EXPECT_FALSE(ClassOf<zoo::Animal>()->HasAttribute(serializeField));
    // The attribute is found on the method it was registered with and does not spread: "Speak" in
    // the same class has none, although the class itself has the attribute too.
    EXPECT_TRUE(ClassOf<zoo::Dog>()->FindMethod("Fetch", -1, 0)->HasAttribute(serializeField));
    EXPECT_FALSE(ClassOf<zoo::Dog>()->FindMethod("Speak", -1, 0)->HasAttribute(serializeField));
}

TEST(ClassMetadata, AttributeUsesKeepTheirClassArgumentsInOrder)
{
    Class* serializeField = ClassOf<testscripts::SerializeField>();
    Class* cage = ClassOf<zoo::Cage>();
    EXPECT_TRUE(cage->HasAttribute(serializeField));
    // Two uses of one attribute class stay two entries. HasAttribute can't show this, so code that
    // needs the arguments has to go through the uses.
    ASSERT_EQ(2u, cage->GetAttributeUses().size());
    const ostrac::AttributeUse& first = cage->GetAttributeUses()[0];
    EXPECT_EQ(serializeField, first.attribute);
    ASSERT_EQ(2u, first.typeArguments.size());
    EXPECT_EQ(ClassOf<zoo::Dog>(), first.typeArguments[0]);
    EXPECT_EQ(ClassOf<zoo::Feeding>(), first.typeArguments[1]);
    ASSERT_EQ(1u, cage->GetAttributeUses()[1].typeArguments.size());
    EXPECT_EQ(ClassOf<zoo::Animal>(), cage->GetAttributeUses()[1].typeArguments[0]);
    // A subclass does not list its base's uses as its own.
    EXPECT_EQ(1u, ClassOf<zoo::Dog>()->GetAttributeUses().size());
    // Dog's attribute was registered without class arguments, so the use is listed with an empty
    // set of them.
    EXPECT_TRUE(ClassOf<zoo::Dog>()->GetAttributeUses()[0].typeArguments.empty());
}

TEST(ClassMetadata, FullTypeNames)
{
    struct Case
    {
        const ostrac::Type* type;
        const char* name;
    };
    // Suffixes build on the full name of the inner type: [] for an array, & for by reference.
    // Generic arguments follow in angle brackets, with their own namespaces.
    const Case cases[] = {
        {ClassOf<zoo::Dog>()->GetType(), "Zoo.Dog"},
        {ClassOf<zoo::Dog>()->GetArrayClass()->GetType(), "Zoo.Dog[]"},
        {ClassOf<int64_t>()->GetType(), "System.Int64"},
        {ClassOf<testscripts::Vector3>()->GetByRefType(), "MoxelEngine.Vector3&"},
        {ClassOf<ostrac::List<int32_t>>()->GetType(), "System.Collections.Generic.List`1<System.Int32>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.name, ostrac::GetTypeFullName(c.type));
}

TEST(ClassMetadata, TypeObjectsStandForTheirClass)
{
    Class* dog = ClassOf<zoo::Dog>();
    ostrac::Object* typeObject = dog->GetTypeObject();
    ASSERT_NE(nullptr, typeObject);
    // A class has one type object, so scripts can compare types by reference.
    EXPECT_EQ(typeObject, dog->GetTypeObject());
    EXPECT_EQ(dog, ostrac::ClassFromTypeObject(typeObject));
    EXPECT_EQ(nullptr, ostrac::ClassFromTypeObject(nullptr));
    ostrac::Ref<zoo::Dog> notAType = ostrac::New<zoo::Dog>();
    // An ordinary object gives null, even one whose own class is Dog: the function reads type
    // objects and does not ask for the class of an instance.
    EXPECT_EQ(nullptr, ostrac::ClassFromTypeObject(notAType.Get()));
}
} // namespace
