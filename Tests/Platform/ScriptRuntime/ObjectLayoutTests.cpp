// The object layouts engine code relies on (header, engine wrapper fields,
// array elements, boxed values, value-type field offsets), instances made
// with and without their constructor, and boxing.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <vector>

#include "Platform/ScriptRuntime/Array.h"
#include "Platform/ScriptRuntime/Box.h"
#include "Platform/ScriptRuntime/Class.h"
#include "Platform/ScriptRuntime/Enumerator.h"
#include "Platform/ScriptRuntime/Field.h"
#include "Platform/ScriptRuntime/Invoke.h"
#include "Platform/ScriptRuntime/List.h"
#include "Platform/ScriptRuntime/ObjectAllocation.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "TestScriptClasses.h"

namespace layout
{
std::vector<const char*> g_ConstructorOrder;

// Neither this Construct nor Counter's calls the other; the runtime chains them, base first.
class Base : public testscripts::MonoBehaviour
{
public:
    void Construct() { g_ConstructorOrder.push_back("Base"); }
};

class Counter : public Base
{
public:
    void Construct()
    {
        g_ConstructorOrder.push_back("Counter");
        start = 10;
        items = ostrac::List<int32_t>::Create();
    }
    // Has no initializer on purpose of the zero check: before Construct runs its value comes from
    // the runtime's zeroed memory, and afterwards it is 10.
    int32_t start;
    ostrac::Ref<ostrac::List<int32_t>> items;
};

class Faulty : public ostrac::Object
{
public:
    void Construct() { ostrac::Raise<ostrac::ArgumentException>("bad start"); }
};

struct Listener
{
    virtual ~Listener() = default;
    virtual void OnEvent() {}
};
// The C++ interface comes first, which moves the object header off the start.
class MisorderedBases : public Listener, public ostrac::Object
{
};
// With the script base first, the object header sits at the very start of the instance and the
// interface follows it.
class OrderedBases : public ostrac::Object, public Listener
{
};

// A value type that holds a reference.
struct Label
{
    ostrac::Ref<ostrac::String> text;
    int32_t size;
};
} // namespace layout

OSTRAC_GAME_CLASS(layout::Base, testscripts::MonoBehaviour)
{
    klass.Constructor(&layout::Base::Construct);
}
OSTRAC_GAME_CLASS(layout::Counter, layout::Base)
{
    klass.Constructor(&layout::Counter::Construct);
    OSTRAC_FIELDS(start, items);
}
OSTRAC_GAME_CLASS(layout::Faulty, ostrac::Object)
{
    klass.Constructor(&layout::Faulty::Construct);
}
OSTRAC_GAME_CLASS(layout::MisorderedBases, ostrac::Object) {}
OSTRAC_GAME_CLASS(layout::OrderedBases, ostrac::Object) {}
OSTRAC_GAME_STRUCT(layout::Label) { OSTRAC_FIELDS(text, size); }

namespace
{
using ostrac::ClassOf;
using ostrac::Ref;

// The script vector is the engine's native vector, byte for byte.
static_assert(sizeof(testscripts::Vector3) == sizeof(testscripts::Vector3f));
static_assert(alignof(testscripts::Vector3) == alignof(testscripts::Vector3f));
// Equal size and alignment would not notice two members changing places, so each offset is
// compared as well.
static_assert(offsetof(testscripts::Vector3, x) == offsetof(testscripts::Vector3f, x));
static_assert(offsetof(testscripts::Vector3, y) == offsetof(testscripts::Vector3f, y));
static_assert(offsetof(testscripts::Vector3, z) == offsetof(testscripts::Vector3f, z));

// Turns an address into a byte pointer, so that the offsets in these tests are added in bytes.
char* Bytes(void* address) { return static_cast<char*>(address); }

TEST(ObjectLayout, EngineWrapperFieldsFollowTheHeader)
{
    Ref<testscripts::Texture> texture = ostrac::New<testscripts::Texture>();
    char* base = Bytes(texture.Get());
    EXPECT_EQ(base + ostrac::kEngineWrapperInstanceIDOffset, Bytes(&texture->m_InstanceID));
    EXPECT_EQ(base + ostrac::kEngineWrapperCachedPtrOffset, Bytes(&texture->m_CachedPtr));
    EXPECT_EQ(0, texture->m_InstanceID);
    EXPECT_EQ(nullptr, texture->m_CachedPtr);

    auto fields = ClassOf<testscripts::EngineObject>()->GetFields();
    // Fatal on failure, because the lines below index into the list.
    ASSERT_EQ(2u, fields.size());
    EXPECT_STREQ("m_InstanceID", fields[0]->GetName());
    EXPECT_EQ(16, fields[0]->GetOffset());
    EXPECT_STREQ("m_CachedPtr", fields[1]->GetName());
    // The 4-byte ID at 16 ends at 20, and the 8-byte pointer is aligned up to 24.
    EXPECT_EQ(24, fields[1]->GetOffset());
    EXPECT_EQ(texture->GetClass(), ClassOf<testscripts::Texture>());
}

TEST(ObjectLayout, ArrayElementsStart32BytesIn)
{
    Ref<ostrac::ArrayBase> numbers = ostrac::ArrayBase::Create(ClassOf<int32_t>(), 3);
    Ref<ostrac::ArrayBase> vectors = ostrac::ArrayBase::Create(ClassOf<testscripts::Vector3>(), 3);
    // Texture is a reference class, so its elements are 8-byte pointers and not the objects
    // themselves.
    Ref<ostrac::ArrayBase> objects = ostrac::ArrayBase::Create(ClassOf<testscripts::Texture>(), 3);
    struct Case
    {
        ostrac::ArrayBase* array;
        int32_t elementSize;
    };
    const Case cases[] = {{numbers.Get(), 4}, {vectors.Get(), 12}, {objects.Get(), 8}};
    for (const Case& c : cases)
    {
        ASSERT_NE(nullptr, c.array);
        EXPECT_EQ(3, c.array->GetLength());
        EXPECT_EQ(c.elementSize, c.array->GetElementSize());
        EXPECT_EQ(c.elementSize, c.array->GetElementClass()->GetArrayElementSize());
        // For the vectors, element 2 lies at 32 + 12 × 2 = 56 bytes, which shows that elements are
        // packed with no padding between them.
        for (int32_t i = 0; i < 3; ++i)
            EXPECT_EQ(Bytes(c.array) + 32 + c.elementSize * i, Bytes(c.array->GetElementAddress(i)));
    }
}

TEST(ObjectLayout, ValueTypeFieldsCountTheHeaderAndBoxesHoldTheValue16BytesIn)
{
    auto fields = ClassOf<testscripts::Vector3>()->GetFields();
    ASSERT_EQ(3u, fields.size());
    // Reported offsets count the 16-byte header a value has when boxed, though the bare struct has
    // none. Code that works on an unboxed value has to subtract it.
    EXPECT_EQ(16 + static_cast<int32_t>(offsetof(testscripts::Vector3, x)), fields[0]->GetOffset());
    EXPECT_EQ(16 + static_cast<int32_t>(offsetof(testscripts::Vector3, y)), fields[1]->GetOffset());
    EXPECT_EQ(16 + static_cast<int32_t>(offsetof(testscripts::Vector3, z)), fields[2]->GetOffset());

    testscripts::Vector3f native = {1.0f, 2.0f, 3.0f};
    // The box is filled from the native vector, not the script one, which works only because the
    // assertions above hold the two layouts equal.
    Ref<ostrac::Object> box = ostrac::BoxValue(ClassOf<testscripts::Vector3>(), &native);
    ASSERT_TRUE(box);
    EXPECT_EQ(Bytes(box.Get()) + 16, Bytes(ostrac::UnboxValue(box.Get())));
    EXPECT_EQ(0, std::memcmp(&native, ostrac::UnboxValue(box.Get()), sizeof(native)));
    float y = 0.0f;
    // Reading through the field on the box uses the reported offset as it is, header included, and
    // gives the second component, 2.
    fields[1]->GetValue(box.Get(), &y);
    EXPECT_EQ(2.0f, y);
}

TEST(ObjectLayout, InstancesWithoutTheConstructorAreZeroUntilItRuns)
{
    layout::g_ConstructorOrder.clear();
    // Instantiate allocates and sets the class but leaves the constructor to a separate call.
    Ref<ostrac::Object> object = ClassOf<layout::Counter>()->Instantiate();
    ASSERT_TRUE(object);
    auto* counter = static_cast<layout::Counter*>(object.Get());
    EXPECT_TRUE(layout::g_ConstructorOrder.empty());
    EXPECT_EQ(0, counter->start);
    EXPECT_FALSE(counter->items);

    // Binding before the constructor runs survives it, as it does for script components.
    counter->m_InstanceID = 42;
    ostrac::Ref<ostrac::Exception> exception;
    EXPECT_TRUE(ostrac::RunDefaultConstructor(counter, &exception));
    EXPECT_FALSE(exception);
    // One call runs the whole chain, from the base class down to the object's own class.
    EXPECT_EQ((std::vector<const char*>{"Base", "Counter"}), layout::g_ConstructorOrder);
    EXPECT_EQ(10, counter->start);
    EXPECT_TRUE(counter->items);
    // The ID set before construction is still there, so running the constructor does not zero the
    // memory again.
    EXPECT_EQ(42, counter->m_InstanceID);
}

TEST(ObjectLayout, AConstructorThatThrowsReportsItsException)
{
    Ref<ostrac::Object> object = ClassOf<layout::Faulty>()->Instantiate();
    ostrac::Ref<ostrac::Exception> exception;
    // The exception raised inside the constructor comes back through the out parameter together
    // with false; it does not reach this caller.
    EXPECT_FALSE(ostrac::RunDefaultConstructor(object.Get(), &exception));
    ASSERT_TRUE(exception);
    EXPECT_EQ(ClassOf<ostrac::ArgumentException>(), exception->GetClass());
    EXPECT_TRUE(exception->GetMessage()->Equals("bad start"));

    // A null object counts as success. The exception from the call above is still in the variable,
    // so the check that follows shows that a successful call clears it.
    EXPECT_TRUE(ostrac::RunDefaultConstructor(nullptr, &exception));
    EXPECT_FALSE(exception);
}

TEST(ObjectLayout, ValueTypeInstancesAreZeroBoxes)
{
    Ref<ostrac::Object> box = ClassOf<testscripts::Vector3>()->Instantiate();
    ASSERT_TRUE(box);
    EXPECT_EQ(ClassOf<testscripts::Vector3>(), box->GetClass());
    const testscripts::Vector3 zero = {};
    EXPECT_EQ(0, std::memcmp(&zero, ostrac::UnboxValue(box.Get()), sizeof(zero)));
    // Succeeds for a boxed value too, and the exception argument may be null.
    EXPECT_TRUE(ostrac::RunDefaultConstructor(box.Get(), nullptr));
}

TEST(ObjectLayout, ClassesWithoutInstancesAreRefused)
{
    // One of each kind: the enum base, an interface, an open generic definition, an array class
    // and the string class. Arrays and strings are made through their own Create functions in
    // these tests.
    ostrac::Class* refused[] = {
        ClassOf<ostrac::Enum>(),
        ClassOf<ostrac::IEnumerator>(),
        ClassOf<ostrac::List<int32_t>>()->GetGenericDefinition(),
        ClassOf<int32_t>()->GetArrayClass(),
        ClassOf<ostrac::String>(),
    };
    for (ostrac::Class* klass : refused)
    {
        // Captured anew for each class, so a message about one class cannot satisfy the check for
        // the next.
        testing::internal::CaptureStdout();
        EXPECT_FALSE(klass->Instantiate()) << klass->GetName();
        EXPECT_NE(std::string::npos, testing::internal::GetCapturedStdout().find(klass->GetName()));
    }
}

TEST(ObjectLayout, TheScriptBaseClassComesFirst)
{
    ostrac::Class* misordered = ClassOf<layout::MisorderedBases>();
    int32_t before = misordered->GetLiveObjectCount();
    testing::internal::CaptureStdout();
    // Both ways of making an instance have to refuse the class, and the unchanged live count below
    // shows that neither left a half-made object counted.
    EXPECT_FALSE(ostrac::New<layout::MisorderedBases>());
    EXPECT_FALSE(misordered->Instantiate());
    EXPECT_NE(std::string::npos, testing::internal::GetCapturedStdout().find("must list its script base class first"));
    EXPECT_EQ(before, misordered->GetLiveObjectCount());

    Ref<layout::OrderedBases> ordered = ostrac::New<layout::OrderedBases>();
    ASSERT_TRUE(ordered);
    EXPECT_EQ(ClassOf<layout::OrderedBases>(), ordered->GetClass());
}

TEST(ObjectLayout, AScriptObjectMadeOutsideTheRuntimeIsReported)
{
    testing::internal::CaptureStdout();
    {
        // The inner block ends the object's life before the captured output is read, so a message
        // from its construction or its destruction is seen.
        layout::OrderedBases onTheStack;
        // Only the runtime's allocation sets the class, so an object on the stack has none.
        EXPECT_EQ(nullptr, onTheStack.GetClass());
    }
    EXPECT_NE(std::string::npos, testing::internal::GetCapturedStdout().find("outside the script runtime"));
}

TEST(ObjectLayout, BoxingKeepsReferencesCounted)
{
    Ref<ostrac::String> text = ostrac::String::Create("caption");
    // Taken as a baseline instead of assuming 1, so the test depends only on what is added
    // afterwards.
    int32_t before = ostrac::GetObjectReferenceCount(text.Get());
    {
        layout::Label label = {text, 12};
        Ref<ostrac::Object> box = ostrac::BoxValue(ClassOf<layout::Label>(), &label);
        // The label holds one extra reference and the copy in the box another. A bytewise copy
        // would give before + 1 here and release too many later.
        EXPECT_EQ(before + 2, ostrac::GetObjectReferenceCount(text.Get()));
        // Points into the box itself, so it is valid only while box is held.
        auto* boxed = static_cast<layout::Label*>(ostrac::UnboxValue(box.Get()));
        EXPECT_EQ(text, boxed->text);
        EXPECT_EQ(12, boxed->size);
    }
    // The label and the box are both gone, so destroying the box must have released the reference
    // inside its value.
    EXPECT_EQ(before, ostrac::GetObjectReferenceCount(text.Get()));
}

TEST(ObjectLayout, BoxingAReferenceGivesTheObjectAndUnboxingNeedsAValue)
{
    Ref<testscripts::Texture> texture = ostrac::New<testscripts::Texture>();
    // BoxValue takes the address of a value, and for a reference class the value is the pointer
    // itself, hence the extra variable.
    ostrac::Object* slot = texture.Get();
    // No new object is made; the same texture comes back.
    EXPECT_EQ(texture.Get(), ostrac::BoxValue(ClassOf<testscripts::Texture>(), &slot).Get());

    int32_t value = 7;
    Ref<ostrac::Object> box = ostrac::BoxValue(ClassOf<int32_t>(), &value);
    EXPECT_EQ(ClassOf<int32_t>(), box->GetClass());
    EXPECT_EQ(7, *static_cast<int32_t*>(ostrac::UnboxValue(box.Get())));

    testing::internal::CaptureStdout();
    // An object that is not a boxed value, and null, both give null, and the refusal is logged.
    EXPECT_EQ(nullptr, ostrac::UnboxValue(texture.Get()));
    EXPECT_EQ(nullptr, ostrac::UnboxValue(nullptr));
    EXPECT_NE(std::string::npos, testing::internal::GetCapturedStdout().find("unbox"));
}
} // namespace
