// Material copies: copies made by code keep the source's values over the
// defaults of the shader they start on, per-renderer instances and their
// names, the default material found through the script mapper, tags and
// the content checksum.
#include <gtest/gtest.h>

#include <utility>

#include "Runtime/Shaders/Shadrix/ShaderTagRegistry.h"
#include "Tests/Runtime/Shaders/MaterialTestSupport.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// The defaults are chosen to differ from what the tests set. The red part of _Color is 0 here, so
// a red of 0.25 in a copy can come only from the source.
constexpr char kColoredBody[] = "Properties { _Color (\"C\", Color) = (0, 1, 0, 1) _Glow (\"G\", Float) = 0.5 }"
                                " SubShader { Tags { \"RenderType\" = \"Opaque\" } Pass { } }";

class MaterialCopies : public MaterialTest
{
protected:
    // Asks silently, so that no edit mode report is made, and hands the result to Keep. Use it
    // only where a new instance is expected, because an existing one would be kept twice.
    static Material* Instance(Material* material, const Object& renderer)
    {
        Material* instance = Material::GetInstanceForRenderer(material, &renderer, true);
        Keep(*instance);
        return instance;
    }
};

TEST_F(MaterialCopies, ACopyKeepsTheSourcesValueForANameTheErrorShaderDeclaresToo)
{
    Shader* colored = NewNamedShader("Test/Colored", kColoredBody);
    Material* source = NewMaterial(colored);
    source->SetColor(ID("_Color"), ColorRGBAf{0.25f, 0.5f, 0.75f, 1.0f});
    source->SetCustomRenderQueue(3000);
    source->EnableKeyword("COPY_ON");

    // The source's red of 0.25 has to win over two defaults: the 0 of its own shader and the 1 of
    // the magenta that the copy starts with. _Glow was never set, so the copy shows the 0.5
    // declared by the shader.
    Material* copy = Material::CreateMaterialCopy(*source, 0);
    Keep(*copy);
    // The copy starts on the error shader, which declares _Color as magenta.
    EXPECT_EQ(0.25f, copy->GetColor(ID("_Color")).r);
    EXPECT_EQ(0.5f, copy->GetFloat(ID("_Glow")));
    EXPECT_STREQ("Test/Colored", copy->GetName());
    EXPECT_EQ(colored, copy->GetShader());
    // Keywords, queue and tags are not copied.
    EXPECT_EQ(-1, copy->GetCustomRenderQueue());
    EXPECT_STREQ("", copy->GetKeywordsString());
}

TEST_F(MaterialCopies, RendererInstancesAreMadeOncePerRendererAndNamedAfterTheirSource)
{
    Material* shared = NewMaterial(NewNamedShader("Test/Colored", kColoredBody));
    shared->SetName("Brass");
    shared->SetFloat(ID("_Glow"), 0.9f);
    shared->EnableKeyword("BRASS_ON");
    // Materials play the renderers here. The parameter takes an Object, and what the instance
    // records of it is the instance ID.
    Material* first = NewMaterial(nullptr);
    Material* second = NewMaterial(nullptr);

    Material* instance = Instance(shared, *first);
    EXPECT_STREQ("Brass (Instance)", instance->GetName());
    EXPECT_EQ(first->GetInstanceID(), instance->GetOwnerRendererInstanceID());
    EXPECT_EQ(0.9f, instance->GetFloat(ID("_Glow")));
    // Instances for a renderer do carry the keywords, unlike the result of CreateMaterialCopy.
    EXPECT_STREQ("BRASS_ON", instance->GetKeywordsString());
    EXPECT_NE(shared->GetLivePropertySheet(), instance->GetLivePropertySheet());
    // A material already owned by the asking renderer is returned as it is. Without this, each
    // access would make another copy.
    EXPECT_EQ(instance, Material::GetInstanceForRenderer(instance, first, true));

    // The owner is the first renderer, so the second one gets a copy of its own. The suffix is
    // added to the full name, even when the name already ends in it.
    Material* further = Instance(instance, *second);
    EXPECT_STREQ("Brass (Instance) (Instance)", further->GetName());
}

TEST_F(MaterialCopies, AMissingMaterialGivesACopyOfTheStandardMaterial)
{
    // Made before the first request, because the default material takes its shader from the one
    // named "Standard".
    Shader* standard = NewNamedShader("Standard", kColoredBody);
    Material* renderer = NewMaterial(nullptr);
    // The null material is requested before GetDefaultMaterial is called by the test, so this path
    // has to bring up the default material by itself.
    Material* instance = Instance(nullptr, *renderer);
    Material* defaults = Material::GetDefaultMaterial();
    Keep(*defaults);
    EXPECT_EQ(standard, defaults->GetShader());
    EXPECT_EQ(defaults, Material::GetDefaultMaterial());
    EXPECT_EQ(standard, instance->GetShader());
    EXPECT_STREQ("Default-Material (Instance)", instance->GetName());
}

TEST_F(MaterialCopies, EditModeCopiesAreReportedUnlessSilent)
{
    Material* shared = NewMaterial(nullptr);
    Material* renderer = NewMaterial(nullptr);
    LogCapture log;
    // Passes false for silent, which the Instance helper never does, so this is the call that
    // could report.
    Keep(*Material::GetInstanceForRenderer(shared, renderer, false));
    // The player always plays: nothing is reported.
    EXPECT_FALSE(log.Contains("Instantiating material due to calling renderer.material during edit mode."));
}

TEST_F(MaterialCopies, TheEmptyMaterialHasNoShaderAndIsKept)
{
    Material* empty = Material::GetEmptyMaterial();
    Keep(*empty);
    EXPECT_EQ(0, empty->GetShaderInstanceID());
    EXPECT_EQ(Material::kProcessWideHideFlags, empty->GetHideFlags());
    // Later calls answer the same object, so a change made to it would be seen by every user.
    EXPECT_EQ(empty, Material::GetEmptyMaterial());
}

TEST_F(MaterialCopies, TagsPreferTheMaterialsOwnValue)
{
    Material* material = NewMaterial(NewNamedShader("Test/Colored", kColoredBody));
    const int renderType = ShaderTagRegistry::GetID("RenderType");
    // The lookup goes from the material's own value to the shader's tag and then to the given
    // default. Own values are stored as registry IDs for both tag and value, and -1 stands for
    // none.
    EXPECT_EQ("Opaque", material->GetTag("RenderType", false, "none"));
    EXPECT_EQ("none", material->GetTag("NoSuchTag", false, "none"));
    EXPECT_EQ(-1, material->GetOwnTagValue(renderType));
    material->SetOwnTagValue(renderType, ShaderTagRegistry::GetID("Cutout"));
    EXPECT_EQ("Cutout", material->GetTag("RenderType", true, "none"));
    // An override below 0 falls back to the shader.
    material->SetOwnTagValue(renderType, -1);
    EXPECT_EQ("Opaque", material->GetTag("RenderType", false, "none"));
}

TEST_F(MaterialCopies, TheChecksumCoversShaderKeywordsAndSavedValuesOnly)
{
    Shader* colored = NewNamedShader("Test/Colored", kColoredBody);
    Material* a = NewMaterial(colored);
    Material* b = NewMaterial(colored);
    b->SetName("Other");
    b->SetCustomRenderQueue(3100);
    b->SetOwnTagValue(ShaderTagRegistry::GetID("RenderType"), ShaderTagRegistry::GetID("Cutout"));
    // Name, queue and own tag all differ by now, and still the checksums have to agree.
    EXPECT_EQ(a->ComputeCRC(), b->ComputeCRC());

    b->SetFloat(ID("_Glow"), 0.1f);
    EXPECT_NE(a->ComputeCRC(), b->ComputeCRC());
    // Brings the floats level again, so that the keyword alone accounts for the difference checked
    // next.
    a->SetFloat(ID("_Glow"), 0.1f);
    a->EnableKeyword("CRC_ON");
    EXPECT_NE(a->ComputeCRC(), b->ComputeCRC());

    // The input: shader, keywords, then each map in ID order.
    std::string bytes;
    a->AppendCRCInput(bytes);
    // 4 bytes for the shader, 16 for the keywords, 8 for the one float and 20 for the one colour
    // make 48. An entry is a 4-byte ID followed by its value: 4 bytes for a float, 16 for the four
    // colour components.
    EXPECT_EQ(4u + 16u + 8u * 1u + 20u * 1u, bytes.size());
}

// Users keep a material's checksum until its change count moves: every
// change the checksum can see moves it, reads leave it, and no two
// materials share a count.
TEST_F(MaterialCopies, TheChangeCountMovesWithEveryChangeTheChecksumSeesAndOnlyThen)
{
    Shader* colored = NewNamedShader("Test/Colored", kColoredBody);
    Shader* plain = NewNamedShader("Test/Plain", "SubShader { Pass { } }");
    struct Case
    {
        const char* what;
        // A plain function pointer is enough, because the lambdas capture nothing. Each gets all
        // three objects, whether it uses them or not.
        void (*action)(Material& material, Material& other, Shader& shader);
        bool changes;
    };
    // Each row does one thing to a fresh material. Handing out the saved values for writing counts
    // as a change in itself, since a write through the reference cannot be noticed afterwards. The
    // last row uses std::as_const to pick the read-only overload, which must leave the count
    // alone.
    const Case cases[] = {
        {"a colour set",
         [](Material& m, Material&, Shader&) {
             m.SetColor(ID("_Color"), ColorRGBAf{1, 0, 0, 1});
         },
         true},
        {"a colour component set", [](Material& m, Material&, Shader&) { m.SetColorComponent(ID("_Color"), 1, 0.25f); },
         true},
        {"a float set", [](Material& m, Material&, Shader&) { m.SetFloat(ID("_Glow"), 0.75f); }, true},
        {"a keyword enabled", [](Material& m, Material&, Shader&) { m.EnableKeyword("COUNT_ON"); }, true},
        {"keywords set", [](Material& m, Material&, Shader&) { m.SetKeywordsFromString("COUNT_A COUNT_B"); }, true},
        {"another shader", [](Material& m, Material&, Shader& s) { m.SetShader(&s); }, true},
        {"no shader", [](Material& m, Material&, Shader&) { m.SetShader(nullptr); }, true},
        {"another material's values", [](Material& m, Material& o, Shader&) { m.CopyPropertiesFromMaterial(o); }, true},
        {"the saved values handed out for editing",
         [](Material& m, Material&, Shader&) { m.GetSavedProperties().m_Floats[ID("_Glow")] = 0.0f; }, true},
        {"a reset", [](Material& m, Material&, Shader&) { m.Reset(); }, true},
        {"a colour read", [](Material& m, Material&, Shader&) { m.GetColor(ID("_Color")); }, false},
        {"the checksum", [](Material& m, Material&, Shader&) { m.ComputeCRC(); }, false},
        {"the saved values read",
         [](Material& m, Material&, Shader&) { std::as_const(m).GetSavedProperties().m_Colors.size(); }, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Material* material = NewMaterial(colored);
        Material* other = NewMaterial(colored);
        // Differs from the 0.5 the tested material starts with, so copying the values over really
        // changes something.
        other->SetFloat(ID("_Glow"), 0.125f);
        EXPECT_NE(material->GetChangeCount(), other->GetChangeCount());
        // Taken before the checksum is computed, so a checksum that moved the count would fail the
        // rows that expect no change.
        const uint64_t before = material->GetChangeCount();
        const uint32_t checksum = material->ComputeCRC();
        c.action(*material, *other, *plain);
        EXPECT_EQ(c.changes, material->GetChangeCount() != before);
        // Holds whatever the row claims: a new checksum with an old count would leave users with a
        // stale value. The reverse is allowed, as the count may move while the checksum stays the
        // same.
        if (material->ComputeCRC() != checksum)
        {
            EXPECT_NE(before, material->GetChangeCount()) << "the checksum moved without the count";
        }
    }
}
}  // namespace
