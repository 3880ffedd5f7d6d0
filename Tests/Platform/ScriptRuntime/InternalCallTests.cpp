// Internal calls: registration by managed name, resolution at the first call
// (full name, then the text before "("), and refusal of every name or
// signature nobody registered.
#include <gtest/gtest.h>

#include <string>

#include "Platform/ScriptRuntime/Exception.h"
#include "Platform/ScriptRuntime/InternalCall.h"
#include "ThrownClass.h"

namespace
{
int32_t g_Calls = 0;
float g_Rotation = 0.0f;

void SetRotation(void*, const float* rotation)
{
    ++g_Calls;
    g_Rotation = *rotation;
}
void SetRotationReplaced(void*, const float* rotation) { g_Rotation = -*rotation; }
int32_t GetLayer(void*) { return 5; }
int32_t GetLayerWithParameters(void*) { return 6; }

using SetRotationCall = ostrac::InternalCall<void(void*, const float*)>;

TEST(InternalCall, TheNameBeforeTheParametersResolvesAFullName)
{
    ostrac::RegisterInternalCall("Test.Transform::INTERNAL_set_rotation", &SetRotation);
    SetRotationCall call("Test.Transform::INTERNAL_set_rotation(Test.Quaternion&)");
    float rotation = 0.5f;
    g_Calls = 0;
    call(nullptr, &rotation);
    EXPECT_EQ(1, g_Calls);
    EXPECT_EQ(0.5f, g_Rotation);

    // The call site keeps what it resolved: a later replacement reaches new call sites only.
    ostrac::RegisterInternalCall("Test.Transform::INTERNAL_set_rotation", &SetRotationReplaced);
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
    ostrac::InternalCall<int32_t(void*)> full("Test.GameObject::get_layer()");
    ostrac::InternalCall<int32_t(void*)> bare("Test.GameObject::get_layer");
    EXPECT_EQ(6, full(nullptr));
    EXPECT_EQ(5, bare(nullptr));
}

TEST(InternalCall, UnregisteredNamesAndOtherSignaturesAreNeverCalled)
{
    ostrac::RegisterInternalCall("Test.Renderer::get_layer", &GetLayer);
    ostrac::InternalCall<int32_t(void*)> unknown("Test.Renderer::get_enabled()");
    ostrac::InternalCall<float(void*)> otherSignature("Test.Renderer::get_layer()");
    ostrac::InternalCall<int32_t(void*)> suffixOnly("Renderer::get_layer");

    testing::internal::CaptureStdout();
    EXPECT_EQ(ostrac::ClassOf<ostrac::MissingMethodException>(), ThrownClass([&] { return unknown(nullptr); }));
    EXPECT_EQ(ostrac::ClassOf<ostrac::MissingMethodException>(), ThrownClass([&] { return otherSignature(nullptr); }));
    EXPECT_EQ(ostrac::ClassOf<ostrac::MissingMethodException>(), ThrownClass([&] { return suffixOnly(nullptr); }));
    std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(std::string::npos, log.find("Test.Renderer::get_enabled() is not registered"));
    EXPECT_NE(std::string::npos, log.find("another C++ signature"));
}
} // namespace
