// Lights as scripts see them: the colour read back as set, the light's
// final colour (colour × intensity, alpha included) following it, and a
// destroyed light raising.
#include <gtest/gtest.h>

#include "BindingTestFixture.h"
#include "Managed/Engine/Light.h"
#include "Runtime/Lighting/Light.h"

using MoxelEngine::Color;
using ostrac::Ref;
using ScriptLight = MoxelEngine::Light;

namespace
{
class LightScriptTest : public BindingTest
{
protected:
    Ref<ScriptLight> MakeLight() { return Create("Lamp")->AddComponent<ScriptLight>(); }
};

TEST_F(LightScriptTest, TheColourReachesTheLightAndItsFinalColour)
{
    Ref<ScriptLight> light = MakeLight();
    ::Light& native = *NativeOf<::Light>(light.Get());
    EXPECT_TRUE(Color(1, 1, 1, 1) == light->color());

    native.SetIntensity(2.0f);
    light->set_color(Color(0.25f, 0.5f, 0.125f, 0.75f));
    EXPECT_TRUE(Color(0.25f, 0.5f, 0.125f, 0.75f) == light->color());
    const ColorRGBAf final = native.GetFinalColor();
    EXPECT_EQ(0.5f, final.r);
    EXPECT_EQ(1.0f, final.g);
    EXPECT_EQ(0.25f, final.b);
    EXPECT_EQ(1.5f, final.a);
}

TEST_F(LightScriptTest, ADestroyedLightRaises)
{
    Ref<ScriptLight> light = MakeLight();
    MoxelEngine::Object::DestroyImmediate(light);
    EXPECT_EQ(kNullReference, RaisedBy([&] { light->color(); }));
    EXPECT_EQ(kNullReference, RaisedBy([&] { light->set_color(Color(0, 0, 0, 1)); }));
}
}  // namespace
