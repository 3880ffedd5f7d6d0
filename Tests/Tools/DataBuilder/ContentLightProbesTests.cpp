// The content's light probes: a bake lights the side of a probe that faces
// its lights more than the side turned away; the probe text builds or is
// refused at its place; and the entrance's built probes read back through
// their stored form with their cells and light the book trolley where it
// stands, brighter from above and the doorway than from the room's back.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "Runtime/Lighting/LightProbes.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Renderers/LightmapSettings.h"
#include "Tests/Support/ContentSceneFile.h"
#include "Tests/Tools/DataBuilder/ContentTextCase.h"
#include "Tools/DataBuilder/BuildScriptManager.h"
#include "Tools/DataBuilder/ContentLightProbes.h"
#include "Tools/DataBuilder/ContentObjects.h"
#include "Tools/DataBuilder/DataFolderBuilder.h"
#include "Tools/DataBuilder/ObjectStoredForm.h"

namespace
{
// The red light a surface facing `direction` gets from the probe, as the
// shaders read the coefficients.
float RedFrom(const SphericalHarmonicsL2& sh, const Vector3f& direction)
{
    // Callers may pass a direction of any length except zero: (0, 1, 1) becomes about (0, 0.707,
    // 0.707) before the polynomial is taken.
    const Vector3f n = Normalize(direction);
    // Only the first nine of the 27 coefficients are read, which are the red ones.
    const float* c = sh.coefficients;
    // The two terms in c[6] together make c[6] * (3z² - 1). Facing +z the sum is c[0] + c[2] + 2 *
    // c[6]; facing +y it is c[0] + c[1] - c[6] - c[8].
    return c[3] * n.x + c[1] * n.y + c[2] * n.z + c[0] - c[6] + c[4] * n.x * n.y + c[5] * n.y * n.z +
           3.0f * c[6] * n.z * n.z + c[7] * n.x * n.z + c[8] * (n.x * n.x - n.y * n.y);
}

TEST(ProbeBake, TheSideFacingALightIsBrighterAndAPointLightFadesWithDistance)
{
    ProbeBake bake;
    bake.ambient[0] = bake.ambient[1] = bake.ambient[2] = 0.2f;
    ProbeBakeLight sun;
    // The direction is the way the light travels, down and towards -z, so the side that faces the
    // light looks along (0, 1, 1).
    sun.direction = Normalize(Vector3f(0.0f, -1.0f, -1.0f));
    bake.lights.push_back(sun);
    const SphericalHarmonicsL2 lit = BakeProbeLighting(bake, Vector3f(0.0f, 0.0f, 0.0f));
    // The ambient is the same from both sides and cancels in the comparison, so the margin of 0.5
    // has to come from the sun alone.
    EXPECT_GT(RedFrom(lit, Vector3f(0.0f, 1.0f, 1.0f)), RedFrom(lit, Vector3f(0.0f, -1.0f, -1.0f)) + 0.5f);

    ProbeBake lamp;
    ProbeBakeLight point;
    point.directional = false;
    point.position = Vector3f(0.0f, 2.0f, 0.0f);
    point.range = 5.0f;
    lamp.lights.push_back(point);
    // The lamp hangs at y = 2 with a range of 5. The three probes below it are at distances 1, 4
    // and 6, so the first two are in range and the last is not.
    const SphericalHarmonicsL2 near = BakeProbeLighting(lamp, Vector3f(0.0f, 1.0f, 0.0f));
    const SphericalHarmonicsL2 far = BakeProbeLighting(lamp, Vector3f(0.0f, -2.0f, 0.0f));
    const SphericalHarmonicsL2 beyond = BakeProbeLighting(lamp, Vector3f(0.0f, -4.0f, 0.0f));
    const Vector3f up(0.0f, 1.0f, 0.0f);
    EXPECT_GT(RedFrom(near, up), RedFrom(far, up));
    EXPECT_GT(RedFrom(near, up), RedFrom(near, Vector3f(0.0f, -1.0f, 0.0f)));
    // The comparison is exact, which also needs the untouched default ambient of the lamp's bake
    // to add nothing.
    EXPECT_EQ(0.0f, beyond.At(0, 0)) << "past its range a point light gives nothing";
}

// Four points that do not share a plane, the fewest that enclose a volume. The cases below
// therefore need four coefficient entries.
constexpr const char* kCorners = "[{x: 0, y: 0, z: 0}, {x: 2, y: 0, z: 0}, {x: 0, y: 2, z: 0}, {x: 0, y: 0, z: 2}]";

// The name is written for a LightProbes only; another class gets nothing but its id, its class and
// the 'probes' key that it is to be refused for.
std::string ProbesText(const std::string& probes, const std::string& objectClass = "LightProbes")
{
    const std::string name = objectClass == "LightProbes" ? "\n    m_Name: Probes" : "";
    return "file: mainData\nobjects:\n  - id: 1\n    class: " + objectClass + name + "\n    probes: " + probes + "\n";
}

// Writes a list of lists in which each entry starts with 0.5 and goes on with zeros:
// Coefficients(2, 3) gives [[0.5, 0, 0], [0.5, 0, 0]]. Entry count and entry length vary apart, so
// a case can get just one of them wrong.
std::string Coefficients(int entries, int numbers)
{
    std::string list = "[";
    for (int e = 0; e < entries; ++e)
    {
        list += e == 0 ? "[" : ", [";
        for (int n = 0; n < numbers; ++n)
            list += n == 0 ? "0.5" : ", 0";
        list += "]";
    }
    return list + "]";
}

using ProbesTextCase = ContentTextCase;

class ProbesContentText : public testing::TestWithParam<ProbesTextCase>
{
};

// The one body serves accepted and refused text alike; the case's last string decides which is
// expected.
TEST_P(ProbesContentText, BuildsOrIsRefusedAtItsPlace) { ExpectBuildsOrIsRefused(GetParam()); }

// An empty last string marks text that builds, any other is the message expected. The two short
// cases differ: three full entries for four probes miss a probe, while four entries of 9 numbers
// miss part of each probe. The plane case has four points too, all at y = 0, so their number is
// enough but no cell can be made.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProbesContentText,
    testing::Values(
        ProbesTextCase{
            "BuildsFromCoefficients",
            ProbesText(std::string("{positions: ") + kCorners + ", coefficients: " + Coefficients(4, 27) + "}"), ""},
        ProbesTextCase{"BuildsFromABake",
                       ProbesText(std::string("{positions: ") + kCorners +
                                  ", bake: {ambient: {r: 0.2, g: 0.2, b: 0.2}, lights: [{direction: {x: 0, y: -1, z: "
                                  "0}}, {position: {x: 1, y: 1, z: 1}, range: 3, intensity: 2}]}}"),
                       ""},
        ProbesTextCase{"OnlyLightProbesTakeProbes",
                       ProbesText(std::string("{positions: ") + kCorners + "}", "TagManager"),
                       "only a LightProbes takes 'probes'"},
        ProbesTextCase{
            "CoefficientsShortOfTheProbes",
            ProbesText(std::string("{positions: ") + kCorners + ", coefficients: " + Coefficients(3, 27) + "}"),
            "one entry of 27 numbers for each of the 4 probes"},
        ProbesTextCase{
            "ACoefficientEntryShort",
            ProbesText(std::string("{positions: ") + kCorners + ", coefficients: " + Coefficients(4, 9) + "}"),
            "a probe's coefficients are 27 numbers"},
        ProbesTextCase{"BothCoefficientsAndABake",
                       ProbesText(std::string("{positions: ") + kCorners + ", coefficients: " + Coefficients(4, 27) +
                                  ", bake: {}}"),
                       "either 'coefficients' or a 'bake'"},
        ProbesTextCase{
            "APointLightWithoutRange",
            ProbesText(std::string("{positions: ") + kCorners + ", bake: {lights: [{position: {x: 1, y: 1, z: 1}}]}}"),
            "a point light's 'range' is above 0"},
        ProbesTextCase{"AnUnknownKey", ProbesText(std::string("{positions: ") + kCorners + ", bake: {sky: 1}}"),
                       "'sky' is not a key of bake"},
        ProbesTextCase{"PositionsInOnePlane",
                       ProbesText("{positions: [{x: 0, y: 0, z: 0}, {x: 1, y: 0, z: 0}, {x: 0, y: 0, z: 1}, {x: 1, "
                                  "y: 0, z: 1}], bake: {}}"),
                       "the probes' cells cannot be built: the light probes all lie in one plane"},
        ProbesTextCase{"APositionThatIsNoPoint", ProbesText("{positions: [{x: 0, y: 0}], bake: {}}"),
                       "a probe position is {x, y, z}"}),
    ContentTextCaseName);

// The entrance's probes as the builder makes them, read back through their
// stored form into a fresh asset.
TEST(EntranceLightProbes, LoadWithTheirCellsAndLightTheTrolleyFromAboveAndTheDoorway)
{
    std::map<std::string, ContentFile> content;
    ASSERT_TRUE(LoadContentFolder(MOXEL_CONTENT_FOLDER, content));
    const ContentIndex index = IndexContent(content);
    const BuildScriptManager scripts(content, index);
    const ContentFile* entrance = FindSceneFile(content, "Entrance");
    ASSERT_NE(nullptr, entrance);
    BuiltFile file;
    file.name = entrance->name;
    // Made outside the block below, because the built objects are destroyed at the end of that
    // block and this one has to outlive them.
    auto* stored =
        static_cast<LightProbes*>(Object::Produce(LightProbes::kClassID, 0, kMemBaseObjectId, kCreateAndRegister));
    {
        // The mapping is in place before the fill and stays until the stored form has been read;
        // it ends with the block, before the asset is woken.
        ScopedReferenceMapping mapping(file.references);
        ASSERT_TRUE(FillFromContent(*entrance, index, file));
        // Runs after the fill, since it works on the objects that the fill put into the file.
        ASSERT_TRUE(BuildContentLightProbes(*entrance, file));
        LightProbes* built = nullptr;
        LightmapSettings* settings = nullptr;
        // The whole list is walked and a later match replaces an earlier one, so this relies on
        // the scene having one object of each class.
        for (const BuiltObject& object : file.objects)
        {
            if (auto* found = DynamicObjectCast<LightProbes>(object.object))
                built = found;
            if (auto* found = DynamicObjectCast<LightmapSettings>(object.object))
                settings = found;
        }
        ASSERT_NE(nullptr, built);
        ASSERT_NE(nullptr, settings);
        // The settings hold the probes by instance ID, so this shows that the reference leads to
        // the very object built here.
        EXPECT_EQ(built->GetInstanceID(), settings->GetLightProbesInstanceID());
        ObjectStoredForm form;
        MakeObjectStoredForm(*built, form);
        ASSERT_TRUE(ReadObjectStoredForm(*stored, form.tree, form.bytes));
        // From here on built and settings point to destroyed objects; only stored may be used.
        DestroyBuiltObjects(file);
    }
    // The wake follows the read, so it works on the data just read in.
    stored->AwakeFromLoad(0);
    EXPECT_EQ(18, stored->GetProbeCount());
    EXPECT_EQ(18u, stored->GetBakedCoefficients().size());
    EXPECT_GT(stored->GetTetrahedronCount(), 0);
    EXPECT_TRUE(IsLightProbeDataValid(stored->GetData()));

    const Vector3f trolley(-2.6f, 0.4f, -4.5f);
    // -1 stands for no known cell. The call writes the cell it ends in back into this variable.
    int cached = -1;
    SphericalHarmonicsL2 sh;
    stored->GetInterpolatedLightProbe(trolley, cached, sh, 1.0f);
    // An assertion that ends the test, because the value is used as an index on the next line.
    ASSERT_GE(cached, 0);
    // A fourth index that is not negative means the cell is a full tetrahedron with a probe at
    // each corner, so the point is enclosed and not merely near the outside.
    EXPECT_GE(stored->GetData().tetrahedra[static_cast<size_t>(cached)].indices[3], 0)
        << "the trolley stands inside the probes";
    // The flat ambient alone gives red 0.3 from every side.
    EXPECT_GT(RedFrom(sh, Vector3f(0.0f, 0.5f, 0.866f)), 0.35f);
    // The direction is of unit length, 30 degrees above +z, and is compared with its exact
    // opposite.
    EXPECT_GT(RedFrom(sh, Vector3f(0.0f, 0.5f, 0.866f)), RedFrom(sh, Vector3f(0.0f, -0.5f, -0.866f)) + 0.2f);
    // The walk from its cell ends there again at once.
    const int first = cached;
    stored->GetInterpolatedLightProbe(trolley, cached, sh, 1.0f);
    EXPECT_EQ(first, cached);
    DestroySingleObject(stored);
}
}  // namespace
