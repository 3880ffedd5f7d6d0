// Internal calls: registration by managed name, resolution at the first call
// (full name, then the text before "("), refusal of every name or signature
// nobody registered, and the declarations both sides of a call share.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "Platform/ScriptRuntime/Exception.h"
#include "Platform/ScriptRuntime/InternalCall.h"
#include "ThrownClass.h"

namespace
{
// Both variables outlive a single test. A test that checks the call count must set it to zero
// first, and a check of the stored rotation only means something right after a call that writes
// it.
int32_t g_Calls = 0;
float g_Rotation = 0.0f;

void SetRotation(void*, const float* rotation)
{
    ++g_Calls;
    g_Rotation = *rotation;
}
void SetRotationReplaced(void*, const float* rotation) { g_Rotation = -*rotation; }
// The results 5 and 6 differ so that the returned number names the registration that was picked.
int32_t GetLayer(void*) { return 5; }
int32_t GetLayerWithParameters(void*) { return 6; }

using SetRotationCall = ostrac::InternalCall<void(void*, const float*)>;

TEST(InternalCall, TheNameBeforeTheParametersResolvesAFullName)
{
    ostrac::RegisterInternalCall("Test.Transform::INTERNAL_set_rotation", &SetRotation);
    // Nothing is registered under the text with "(Test.Quaternion&)", so this call site can only
    // succeed through the shorter name.
    SetRotationCall call("Test.Transform::INTERNAL_set_rotation(Test.Quaternion&)");
    float rotation = 0.5f;
    g_Calls = 0;
    call(nullptr, &rotation);
    EXPECT_EQ(1, g_Calls);
    EXPECT_EQ(0.5f, g_Rotation);

    // The call site keeps what it resolved: a later replacement reaches new call sites only.
    ostrac::RegisterInternalCall("Test.Transform::INTERNAL_set_rotation", &SetRotationReplaced);
    // The count reaches 2 only if SetRotation runs again, because the replacement does not
    // increment it.
    call(nullptr, &rotation);
    EXPECT_EQ(2, g_Calls);
    SetRotationCall fresh("Test.Transform::INTERNAL_set_rotation(Test.Quaternion&)");
    fresh(nullptr, &rotation);
    EXPECT_EQ(-0.5f, g_Rotation);
}

TEST(InternalCall, TheFullNameWinsOverItsPrefix)
{
    ostrac::RegisterInternalCall("Test.GameObject::get_layer", &GetLayer);
    ostrac::RegisterInternalCall("Test.GameObject::get_layer()", &GetLayerWithParameters);
    // Both spellings are registered here, so the full one could match either. Getting 6 shows that
    // the exact name is tried before the text is cut at the parenthesis.
    ostrac::InternalCall<int32_t(void*)> full("Test.GameObject::get_layer()");
    ostrac::InternalCall<int32_t(void*)> bare("Test.GameObject::get_layer");
    EXPECT_EQ(6, full(nullptr));
    EXPECT_EQ(5, bare(nullptr));
}

TEST(InternalCall, UnregisteredNamesAndOtherSignaturesAreNeverCalled)
{
    ostrac::RegisterInternalCall("Test.Renderer::get_layer", &GetLayer);
    ostrac::InternalCall<int32_t(void*)> unknown("Test.Renderer::get_enabled()");
    // The shortened name does exist, but its function returns int32_t. Calling it as one that
    // returns float would be undefined behaviour in C++, so the signature has to match as well as
    // the name.
    ostrac::InternalCall<float(void*)> otherSignature("Test.Renderer::get_layer()");
    // This is the tail of a registered name. A lookup that compared endings would wrongly accept
    // it.
    ostrac::InternalCall<int32_t(void*)> suffixOnly("Renderer::get_layer");

    // The refusals are also reported on standard output, so capturing has to begin before the
    // first call and end after the last.
    testing::internal::CaptureStdout();
    EXPECT_EQ(ostrac::ClassOf<ostrac::MissingMethodException>(), ThrownClass([&] { return unknown(nullptr); }));
    EXPECT_EQ(ostrac::ClassOf<ostrac::MissingMethodException>(), ThrownClass([&] { return otherSignature(nullptr); }));
    EXPECT_EQ(ostrac::ClassOf<ostrac::MissingMethodException>(), ThrownClass([&] { return suffixOnly(nullptr); }));
    std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(std::string::npos, log.find("Test.Renderer::get_enabled() is not registered"));
    EXPECT_NE(std::string::npos, log.find("another C++ signature"));
}
// Declared at namespace scope, as the scripting API's declarations are.
const ostrac::DeclaredCall<int32_t(void*)> kDeclaredGetTag{"Test.Light::get_tag(Test.Light)"};
// The declaration carries the managed parameter list, while registration drops it and uses the
// text before the parenthesis.
const ostrac::DeclaredCall<void(void*, const float*)> kDeclaredSetIntensity{
    "Test.Light::INTERNAL_set_intensity(Test.Light,System.Single&)"};

// This function and the next differ in return type alone, which makes the signature the one thing
// that can separate them.
int32_t GetTag(void*) { return 9; }
float GetTagAsFloat(void*) { return 9.0f; }

std::set<std::string> DeclaredNames()
{
    std::set<std::string> names;
    // The set travels through the untyped context pointer, because the callback captures nothing.
    // A set folds repeated names, so a count of 1 shows that a name is listed, not how often.
    ostrac::DeclaredCallBase::ForEach(
        [](const ostrac::DeclaredCallBase& call, void* context) {
            static_cast<std::set<std::string>*>(context)->insert(call.FullName());
        },
        &names);
    return names;
}

TEST(DeclaredCall, EveryNamespaceScopeDeclarationIsListedBeforeMainRuns)
{
    std::set<std::string> names = DeclaredNames();
    EXPECT_EQ(1u, names.count("Test.Light::get_tag(Test.Light)"));
    EXPECT_EQ(1u, names.count("Test.Light::INTERNAL_set_intensity(Test.Light,System.Single&)"));
}

TEST(DeclaredCall, ItsBindingIsRegisteredUnderTheBareNameAndAnswersTheCall)
{
    EXPECT_EQ("Test.Light::INTERNAL_set_intensity", kDeclaredSetIntensity.BareName());
    // Has to be asked before Register, since the same question is expected to give the opposite
    // answer afterwards.
    EXPECT_FALSE(kDeclaredSetIntensity.FindsBinding());
    kDeclaredSetIntensity.Register(&SetRotation);
    EXPECT_TRUE(ostrac::IsInternalCallRegistered("Test.Light::INTERNAL_set_intensity"));
    EXPECT_TRUE(kDeclaredSetIntensity.FindsBinding());
    float intensity = 2.5f;
    kDeclaredSetIntensity(nullptr, &intensity);
    EXPECT_EQ(2.5f, g_Rotation);
}

// The compiler refuses a binding of another signature through the
// declaration; one registered around it by name is never found.
TEST(DeclaredCall, AFunctionOfAnotherSignatureUnderItsNameIsNoBinding)
{
    // Puts a float function under a name declared as int32_t. The declaration still reports no
    // binding until Register supplies GetTag under that same name, and the call then gives 9.
    ostrac::RegisterInternalCall("Test.Light::get_tag", &GetTagAsFloat);
    EXPECT_FALSE(kDeclaredGetTag.FindsBinding());
    kDeclaredGetTag.Register(&GetTag);
    EXPECT_TRUE(kDeclaredGetTag.FindsBinding());
    EXPECT_EQ(9, kDeclaredGetTag(nullptr));
}
} // namespace
