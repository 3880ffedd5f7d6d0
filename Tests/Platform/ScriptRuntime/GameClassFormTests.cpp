// The short form of a game class: names taken from the C++ names, the
// game's assembly and the empty namespace by default, fields and methods
// named once, the engine messages a class declares registered without a
// line, string literals, and the member-offset check the fields rest on.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Platform/ScriptRuntime/Class.h"
#include "Platform/ScriptRuntime/Enumerator.h"
#include "Platform/ScriptRuntime/Field.h"
#include "Platform/ScriptRuntime/Image.h"
#include "Platform/ScriptRuntime/Method.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "Platform/ScriptRuntime/Type.h"
#include "TestScriptClasses.h"

// Declares messages in the forms that registration has to recognise: without parameters, with one,
// const, and private returning a coroutine. Spin and Main are the near misses that it has to leave
// out.
class Wanderer : public testscripts::MonoBehaviour
{
public:
    void Update() { ++updates; }
    void OnTriggerEnter(testscripts::Texture*) {}
    void OnDestroy() const {}
    // Not messages: a method of another name, a static function of a message's name.
    void Spin() {}
    static void Main() {}

    int32_t updates = 0;
    // Static, so it is registered by address rather than by offset and can be read without an
    // object.
    static int32_t s_Count;

private:
    // Lets the registration code reach the private Start and m_Pace. Without it neither could be
    // registered from outside the class.
    OSTRAC_REGISTRATION_ACCESS;
    ostrac::Enumerator Start() { co_return; }
    float m_Pace = 1.0f;
};
int32_t Wanderer::s_Count = 0;

namespace forms
{
// Inherits Update and declares only its own LateUpdate.
class Runner : public Wanderer
{
public:
    void LateUpdate() {}
};

// Registers its message itself, with an attribute.
class Marked : public testscripts::MonoBehaviour
{
public:
    void Update() {}
};

// A final class cannot be derived from, so finding its messages must not depend on a helper
// subclass.
class Sealed final : public testscripts::MonoBehaviour
{
public:
    void FixedUpdate() {}
};

struct Step
{
    int32_t length;
};

enum class Gait : int32_t
{
    kWalk,
    kRun,
};

struct IRunner
{
};
} // namespace forms

// Only fields are listed. The messages come from the class declaration, so adding one needs no
// change here.
OSTRAC_GAME_CLASS(Wanderer, testscripts::MonoBehaviour)
{
    OSTRAC_FIELDS(updates);
    // The script-side access is stated with Private(); a field listed without it, like updates, is
    // public.
    OSTRAC_FIELDS(m_Pace).Private();
    OSTRAC_STATIC_FIELD(s_Count);
}
// The block is empty, yet LateUpdate still gets registered, and the named base class makes Update
// reachable through Wanderer.
OSTRAC_GAME_CLASS(forms::Runner, Wanderer) {}
OSTRAC_GAME_CLASS(forms::Marked, testscripts::MonoBehaviour)
{
    // Naming the message here gives the attribute something to attach to. The automatic
    // registration must then leave Update alone, or the class would list it twice.
    OSTRAC_METHOD(Update).Attribute<testscripts::SerializeField>();
}
OSTRAC_GAME_CLASS(forms::Sealed, testscripts::MonoBehaviour) {}
OSTRAC_GAME_STRUCT(forms::Step) { OSTRAC_FIELDS(length); }
OSTRAC_GAME_ENUM(forms::Gait);
OSTRAC_GAME_INTERFACE(forms::IRunner) {}

namespace
{
using ostrac::Class;
using ostrac::ClassOf;
using ostrac::Method;

TEST(GameClassForm, TheScriptNameIsTheCppNameWithoutItsNamespace)
{
    struct Case
    {
        Class* klass;
        const char* name;
    };
    // The types from forms show that the C++ namespace is dropped and not turned into a script
    // namespace, which stays empty.
    const Case cases[] = {
        {ClassOf<Wanderer>(), "Wanderer"},   {ClassOf<forms::Runner>(), "Runner"}, {ClassOf<forms::Step>(), "Step"},
        {ClassOf<forms::Gait>(), "Gait"},    {ClassOf<forms::IRunner>(), "IRunner"},
    };
    ostrac::Image* game = ostrac::OpenAssembly(ostrac::kGameAssemblyFileName);
    ASSERT_NE(nullptr, game);
    EXPECT_STREQ("Game.dll", game->GetFileName());
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_NE(nullptr, c.klass);
        EXPECT_STREQ(c.name, c.klass->GetName());
        EXPECT_STREQ("", c.klass->GetNamespace());
        EXPECT_EQ(c.klass, game->FindClass("", c.name));
    }
}

TEST(GameClassForm, NamesAreCutAfterTheLastScopeAndMustBeIdentifiers)
{
    struct Case
    {
        const char* written;
        const char* name;
        bool valid;
    };
    // The cut comes after the last "::" and any spaces behind it, without regard to template
    // brackets: "Pool<game::Coin>" leaves "Coin>". The identifier check then rejects that for its
    // ">". Digits are allowed, but not as the first character.
    const Case cases[] = {
        {"Spinner", "Spinner", true},        {"game::Spinner", "Spinner", true},
        {"::a::b::Spinner", "Spinner", true}, {"game :: Spinner", "Spinner", true},
        {"Pool<Coin>", "Pool<Coin>", false}, {"Pool<game::Coin>", "Coin>", false},
        {"_Spinner2", "_Spinner2", true},     {"2Spinner", "2Spinner", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.written);
        const char* name = ostrac::detail::UnqualifiedName(c.written);
        EXPECT_STREQ(c.name, name);
        EXPECT_EQ(c.valid, ostrac::detail::IsIdentifier(name));
    }
}

TEST(GameClassForm, FieldsTakeTheMemberNameAndOffset)
{
    Class* klass = ClassOf<Wanderer>();
    ostrac::Field* updates = klass->FindField("updates");
    ostrac::Field* pace = klass->FindField("m_Pace");
    ostrac::Field* count = klass->FindField("s_Count");
    ASSERT_NE(nullptr, updates);
    ASSERT_NE(nullptr, pace);
    ASSERT_NE(nullptr, count);
    // The flags hold more than the access level, so they are masked before being compared.
    EXPECT_EQ(ostrac::kFieldPublic, updates->GetFlags() & ostrac::kFieldAccessMask);
    EXPECT_EQ(ostrac::kFieldPrivate, pace->GetFlags() & ostrac::kFieldAccessMask);
    EXPECT_TRUE(count->IsStatic());
    // A static field ignores the object, so null is passed, and the address must be that of the
    // C++ variable itself.
    EXPECT_EQ(&Wanderer::s_Count, count->GetAddress(nullptr));

    ostrac::Ref<ostrac::Object> wanderer = klass->Instantiate();
    auto* native = static_cast<Wanderer*>(wanderer.Get());
    // Instantiate does not run the constructor, so the member is given a value first. Writing
    // through C++ and reading through the field shows that both use the same offset.
    native->updates = 7;
    int32_t read = 0;
    updates->GetValue(wanderer.Get(), &read);
    EXPECT_EQ(7, read);

    // A value type's offsets count the header of its boxed form.
    ostrac::Field* length = ClassOf<forms::Step>()->FindField("length");
    ASSERT_NE(nullptr, length);
    // length is the first member, so offsetof is 0 and the expected offset is just the size of the
    // object header.
    EXPECT_EQ(static_cast<int32_t>(sizeof(ostrac::Object) + offsetof(forms::Step, length)), length->GetOffset());
}

TEST(GameClassForm, DeclaredEngineMessagesAreRegisteredOnTheirOwnClass)
{
    struct Case
    {
        Class* klass;
        const char* name;
        // The class whose method answers, or null when none may be found.
        Class* declaredBy;
    };
    Class* wanderer = ClassOf<Wanderer>();
    Class* runner = ClassOf<forms::Runner>();
    const Case cases[] = {
        {wanderer, "Update", wanderer},
        {wanderer, "OnTriggerEnter", wanderer},
        {wanderer, "OnDestroy", wanderer},
        // Private, with access; a coroutine.
        {wanderer, "Start", wanderer},
        {wanderer, "Spin", nullptr},
        {wanderer, "Main", nullptr},
        {wanderer, "LateUpdate", nullptr},
        {runner, "LateUpdate", runner},
        {runner, "Update", wanderer},
        {ClassOf<forms::Sealed>(), "FixedUpdate", ClassOf<forms::Sealed>()},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.klass->GetName()) + "." + c.name);
        // A count of -1 accepts any number of parameters, so OnTriggerEnter with one is found the
        // same way as Update with none.
        Method* method = c.klass->FindMethod(c.name, -1, ostrac::kMethodSearchInstanceOnly);
        if (c.declaredBy == nullptr)
        {
            EXPECT_EQ(nullptr, method);
            continue;
        }
        ASSERT_NE(nullptr, method);
        // An inherited message is answered by the base class's method: asking Runner for Update
        // gives the one that belongs to Wanderer, not a second registration on Runner.
        EXPECT_EQ(c.declaredBy, method->GetClass());
    }
    Method* start = wanderer->FindMethod("Start", 0, 0);
    ASSERT_NE(nullptr, start);
    EXPECT_EQ(ClassOf<ostrac::IEnumerator>(), start->GetReturnType()->klass);
    Method* trigger = wanderer->FindMethod("OnTriggerEnter", 1, 0);
    ASSERT_NE(nullptr, trigger);
    EXPECT_EQ(ClassOf<testscripts::Texture>(), trigger->GetParameterType(0)->klass);
}

TEST(GameClassForm, AMessageTheBlockRegisteredIsKeptOnce)
{
    Class* marked = ClassOf<forms::Marked>();
    int32_t updates = 0;
    // The whole method list is counted because a lookup by name returns a single method and would
    // hide a duplicate.
    for (const Method* method : marked->GetMethods())
        updates += std::strcmp("Update", method->GetName()) == 0 ? 1 : 0;
    EXPECT_EQ(1, updates);
    Method* update = marked->FindMethod("Update", 0, 0);
    ASSERT_NE(nullptr, update);
    // The attribute shows that the entry kept is the one from the registration block.
    EXPECT_TRUE(update->HasAttribute(ClassOf<testscripts::SerializeField>()));
}

TEST(GameClassForm, StringLiteralsMakeScriptStrings)
{
    using namespace ostrac::literals;
    struct Case
    {
        ostrac::Ref<ostrac::String> string;
        int32_t length;
        std::u16string units;
    };
    // Lengths count UTF-16 units, not source bytes: the five UTF-8 bytes of the third case become
    // 4 units. The last case keeps its embedded zero, so the literal's length has to be used
    // instead of searching for a terminator.
    const Case cases[] = {
        {"on"_str, 2, u"on"},
        {""_str, 0, u""},
        {"caf\xc3\xa9"_str, 4, u"caf\u00e9"},
        {"a\0b"_str, 3, std::u16string(u"a\0b", 3)},
    };
    for (const Case& c : cases)
    {
        ASSERT_TRUE(c.string);
        EXPECT_EQ(ClassOf<ostrac::String>(), c.string->GetClass());
        EXPECT_EQ(c.length, c.string->GetLength());
        EXPECT_EQ(c.units, std::u16string(c.string->GetChars(), static_cast<size_t>(c.string->GetLength())));
    }
}

TEST(GameClassForm, MemberPointersAreTheByteOffsetsFieldsRelyOn)
{
    // Field offsets are taken from member pointers. On a platform where those were not plain byte
    // offsets, the registered fields would read and write the wrong memory, so this has to hold
    // wherever the runtime is built.
    EXPECT_TRUE(ostrac::detail::CheckMemberOffsets());
}
} // namespace
