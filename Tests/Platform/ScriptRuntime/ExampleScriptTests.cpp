// How game code looks on the script runtime: a behaviour with serialized
// fields, an Update message and a coroutine, written as a plain C++ class
// with its registration block beside it; then the engine's side of driving
// it by name, as the scripting bridge will.
#include <gtest/gtest.h>

#include "Platform/ScriptRuntime/Box.h"
#include "Platform/ScriptRuntime/Class.h"
#include "Platform/ScriptRuntime/Enumerator.h"
#include "Platform/ScriptRuntime/Field.h"
#include "Platform/ScriptRuntime/Image.h"
#include "Platform/ScriptRuntime/InternalCall.h"
#include "Platform/ScriptRuntime/Invoke.h"
#include "Platform/ScriptRuntime/Method.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "TestScriptClasses.h"

// ---- The game script (Spinner.h and Spinner.cpp in the game) ----

using namespace ostrac::literals;

class Spinner : public testscripts::MonoBehaviour
{
public:
    ostrac::Enumerator Blink()
    {
        label = "on"_str;
        co_yield testscripts::WaitForSeconds::Create(blinkSeconds);
        label = "off"_str;
    }

    float degreesPerSecond = 90.0f;
    float blinkSeconds = 0.5f;
    ostrac::Ref<ostrac::String> label;
    ostrac::Ref<testscripts::Texture> icon;

private:
    OSTRAC_REGISTRATION_ACCESS;
    // A message: registered because the class declares it.
    void Update() { angle += degreesPerSecond * testscripts::Time::DeltaTime(); }

    float angle = 0.0f;
};

OSTRAC_GAME_CLASS(Spinner, testscripts::MonoBehaviour)
{
    OSTRAC_FIELDS(degreesPerSecond, blinkSeconds, label, icon);
    OSTRAC_FIELDS(angle).Private();
    OSTRAC_METHOD(Blink);
}

// ---- The engine's side ----

namespace
{
using ostrac::ClassOf;
using ostrac::Object;
using ostrac::Ref;

float GetDeltaTime() { return 0.5f; }

float ReadFloat(Object* object, const char* name)
{
    float value = 0.0f;
    object->GetClass()->FindField(name)->GetValue(object, &value);
    return value;
}

bool Step(Object* enumerator)
{
    ostrac::Method* moveNext = ClassOf<ostrac::IEnumerator>()->FindMethod("MoveNext", 0, 0);
    Ref<Object> more = ostrac::Invoke(ostrac::GetVirtualMethod(enumerator, moveNext), enumerator, nullptr, 0, nullptr);
    return more && *static_cast<bool*>(ostrac::UnboxValue(more.Get()));
}

TEST(ExampleScript, TheEngineCreatesAndDrivesAScriptByName)
{
    ostrac::RegisterInternalCall("MoxelEngine.Time::get_deltaTime", &GetDeltaTime);

    // The script component's class, as its script asset names it.
    ostrac::Class* klass = ostrac::OpenAssembly("Game.dll")->FindClass("", "Spinner");
    ASSERT_NE(nullptr, klass);
    EXPECT_TRUE(klass->IsSubclassOf(ClassOf<testscripts::MonoBehaviour>()));

    // Made without its constructor, bound to its native half, then constructed.
    Ref<Object> spinner = klass->Instantiate();
    static_cast<testscripts::MonoBehaviour*>(spinner.Get())->m_InstanceID = 7;
    ASSERT_TRUE(ostrac::RunDefaultConstructor(spinner.Get(), nullptr));
    EXPECT_EQ(90.0f, ReadFloat(spinner.Get(), "degreesPerSecond"));
    EXPECT_EQ(ostrac::kFieldPrivate, klass->FindField("angle")->GetFlags() & ostrac::kFieldAccessMask);

    // The per-frame message.
    ostrac::Method* update =
        klass->FindMethod("Update", -1, ostrac::kMethodSearchInstanceOnly | ostrac::kMethodSearchNoParameters);
    ASSERT_NE(nullptr, update);
    ostrac::Ref<ostrac::Exception> exception;
    ostrac::Invoke(update, spinner.Get(), nullptr, 0, &exception);
    ostrac::Invoke(update, spinner.Get(), nullptr, 0, &exception);
    EXPECT_FALSE(exception);
    EXPECT_EQ(90.0f, ReadFloat(spinner.Get(), "angle"));

    // A coroutine: started by invoking it, stepped through its enumerator.
    ostrac::Method* blink = klass->FindMethod("Blink", 0, ostrac::kMethodSearchInstanceOnly);
    EXPECT_EQ(ClassOf<ostrac::IEnumerator>(), blink->GetReturnType()->klass);
    Ref<Object> enumerator = ostrac::Invoke(blink, spinner.Get(), nullptr, 0, &exception);
    ASSERT_TRUE(enumerator);
    auto* script = static_cast<Spinner*>(spinner.Get());
    EXPECT_FALSE(script->label);
    EXPECT_TRUE(Step(enumerator.Get()));
    EXPECT_TRUE(script->label->Equals("on"));
    EXPECT_FALSE(Step(enumerator.Get()));
    EXPECT_TRUE(script->label->Equals("off"));
}
} // namespace
