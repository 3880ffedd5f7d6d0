// Names in content text: enum fields, tags and layers by their names (a
// number still reads), references by an object's m_Name, and the refusals
// of both at their file, line and column; and the one pass over the
// objects that give a key.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Lighting/LightProbes.h"
#include "Runtime/Lighting/ReflectionProbe.h"
#include "Runtime/Objects/GameObject.h"
#include "Tests/Runtime/FileSystem/ScratchFolder.h"
#include "Tests/Support/LogCapture.h"
#include "Tests/Tools/DataBuilder/ContentBuild.h"
#include "Tools/DataBuilder/ContentKeyedObjects.h"
#include "Tools/DataBuilder/ContentObjects.h"
#include "Tools/DataBuilder/DataFolderBuilder.h"

namespace
{

// Feeds short YAML parts to the builder and checks what the names in them turn into. Accepted
// values are read from objects that FilledPart fills in memory, while references are checked by
// building two whole folders and comparing their bytes. Refusals are checked through the captured
// log, by place and by message. Places are given as exact lines and columns, so a change to the
// spacing of a text here also changes the place expected for it.
constexpr const char* kTagManager =
    "  - {id: 90, class: TagManager, tags: [Shelf], layers: [Default, TransparentFX, Ignore Raycast, \"\", Water, UI, "
    "\"\", \"\", Books]}\n";

// The one part's objects, filled as the builder fills them; destroyed at scope end.
class FilledPart
{
public:
    // The mapping is bound to the references of m_File, which works because m_File is declared
    // before it and so already exists.
    explicit FilledPart(const std::string& text) : m_Mapping(m_File.references)
    {
        // The steps stop at the first failure, and exactly one file must result, since begin() is
        // used as that file. A failure leaves filled false, so tests assert it before they use the
        // objects.
        filled = AddContentPart("case.yaml", text, m_Files) && m_Files.size() == 1 &&
                 FillFromContent(m_Files.begin()->second, IndexContent(m_Files), m_File);
    }
    // The body runs before the members are destroyed, so the file and its mapping still exist
    // while the objects go.
    ~FilledPart() { DestroyBuiltObjects(m_File); }
    // A copy would destroy the same objects a second time.
    FilledPart(const FilledPart&) = delete;
    FilledPart& operator=(const FilledPart&) = delete;

    // Looks an object up by the id written in the text; an id that was not built gives null.
    Object* Get(int64_t id) const
    {
        for (const BuiltObject& built : m_File.objects)
        {
            if (built.pathID == id)
                return built.object;
        }
        return nullptr;
    }
    // Valid only once a part has been read, since begin() of an empty map must not be
    // dereferenced.
    const ContentFile& Content() const { return m_Files.begin()->second; }
    const BuiltFile& File() const { return m_File; }

    bool filled = false;

private:
    std::map<std::string, ContentFile> m_Files;
    BuiltFile m_File;
    // Has to stay below m_File: members are made in the order declared and destroyed in reverse,
    // so the mapping goes before the references it was given.
    ScopedReferenceMapping m_Mapping;
};

// Whether a logged message starts at the place and holds the message.
bool Logged(const LogCapture& log, const std::string& place, const std::string& message)
{
    for (const std::string& logged : log.Messages())
    {
        // rfind from position 0 matches at the start only. The closing colon of a place matters:
        // without it "case.yaml:3:4" would also match column 42. A place may stop after the line,
        // as "case.yaml:12:" does, and then leaves the column open.
        if (logged.rfind(place, 0) == 0 && logged.find(message) != std::string::npos)
            return true;
    }
    return false;
}

// One row of the table: an object's text, a function that reads one field from it and the number
// that field should hold. Readers return int64_t, so enums, tags and layers fit one table.
struct NamedValueCase
{
    const char* what;
    const char* object;  // one object of the part, at line 4 after the tag manager
    int64_t (*read)(Object&);
    int64_t expected;
};

// The readers cast without a check, so a row has to pair each reader with an object of the class
// it casts to.
int64_t ClearFlags(Object& object) { return static_cast<Camera&>(object).GetClearFlags(); }
int64_t RenderingPath(Object& object) { return static_cast<Camera&>(object).GetStoredRenderingPath(); }
int64_t Tag(Object& object) { return static_cast<Moxel::GameObject&>(object).GetTag(); }
int64_t Layer(Object& object) { return static_cast<Moxel::GameObject&>(object).GetLayer(); }
int64_t ProbeMode(Object& object) { return static_cast<ReflectionProbe&>(object).GetMode(); }
int64_t ProbeRefresh(Object& object) { return static_cast<ReflectionProbe&>(object).GetRefreshMode(); }

// The last two kinds of number come from the tag manager's text. Shelf is its first own tag and
// gets 20000, apart from the built-in tags such as MainCamera at 5. A layer's number is its
// position in the list, where empty names count too: Books follows eight entries, two of them
// empty after UI, and is layer 8.
const NamedValueCase kNamedValues[] = {
    {"clear flags by name", "{id: 1, class: Camera, m_ClearFlags: SolidColor}", &ClearFlags, Camera::kSolidColor},
    {"clear flags by the scripts' other name", "{id: 1, class: Camera, m_ClearFlags: Color}", &ClearFlags,
     Camera::kSolidColor},
    {"clear flags by number", "{id: 1, class: Camera, m_ClearFlags: 3}", &ClearFlags, Camera::kDepthOnly},
    {"rendering path by name", "{id: 1, class: Camera, m_RenderingPath: Deferred}", &RenderingPath,
     Camera::kRenderPathDeferred},
    {"rendering path by a negative number", "{id: 1, class: Camera, m_RenderingPath: -1}", &RenderingPath,
     Camera::kRenderPathUsePlayerSettings},
    {"built-in tag", "{id: 1, class: GameObject, m_Tag: MainCamera}", &Tag, 5},
    {"the tag manager's own tag", "{id: 1, class: GameObject, m_Tag: Shelf}", &Tag, 20000},
    {"built-in layer with a space", "{id: 1, class: GameObject, m_Layer: Ignore Raycast}", &Layer, 2},
    {"the tag manager's own layer", "{id: 1, class: GameObject, m_Layer: Books}", &Layer, 8},
    {"layer by number", "{id: 1, class: GameObject, m_Layer: 4}", &Layer, 4},
    {"reflection probe mode", "{id: 1, class: ReflectionProbe, m_Mode: Realtime}", &ProbeMode,
     kReflectionProbeRealtime},
    {"reflection probe refresh", "{id: 1, class: ReflectionProbe, m_RefreshMode: OnRequest}", &ProbeRefresh,
     kReflectionProbeOnRequest},
};

TEST(ContentNames, EnumTagAndLayerFieldsTakeTheirNamesAndNumbers)
{
    for (const NamedValueCase& named : kNamedValues)
    {
        // Made before the part, so that what the fill logs is at hand for the failure message.
        LogCapture log;
        FilledPart part(std::string("file: data\nobjects:\n") + kTagManager + "  - " + named.object + "\n");
        ASSERT_TRUE(part.filled) << named.what << "\n" << log.Text();
        ASSERT_NE(nullptr, part.Get(1)) << named.what;
        EXPECT_EQ(named.expected, named.read(*part.Get(1))) << named.what;
    }
}

// A name and the ID it stands for build the same bytes, within a file and
// across files; a game object's name reaches its one component of the
// field's class, a name given to objects of two classes names the one of the
// field's class, and the derived child lists follow named fathers.
TEST(ContentNames, NamedReferencesBuildTheBytesOfTheIDsTheyName)
{
    // Block is the name of both a mesh and a material. The mesh field has to pick object 7 by
    // class, not the first or last match by name.
    const std::string assets = "file: assets\nobjects:\n  - {id: 7, class: Mesh, m_Name: Block}\n"
                               "  - {id: 8, class: Material, m_Name: Oak}\n"
                               "  - {id: 9, class: Material, m_Name: Block}\n";
    // MESH, MATERIAL and FATHER in capitals are places to fill in. The search is case-sensitive,
    // so it passes over MeshFilter, m_Materials and m_Father.
    const std::string scene = "file: scene\nobjects:\n"
                              "  - id: 1\n    class: GameObject\n    m_Name: Till\n    components:\n"
                              "      - {id: 2, class: Transform}\n"
                              "      - {id: 3, class: MeshFilter, m_Mesh: MESH}\n"
                              "      - {id: 4, class: MeshRenderer, m_Materials: [MATERIAL]}\n"
                              "  - id: 5\n    class: GameObject\n    m_Name: Drawer\n    components:\n"
                              "      - {id: 6, class: Transform, m_Father: FATHER}\n";
    // Each replaced length is that of its placeholder: 4, 8 and 6 characters. The scene is copied
    // first, so both builds start from the same text.
    const auto sceneWith = [&](const std::string& mesh, const std::string& material, const std::string& father) {
        std::string text = scene;
        text.replace(text.find("MESH"), 4, mesh);
        text.replace(text.find("MATERIAL"), 8, material);
        text.replace(text.find("FATHER"), 6, father);
        return text;
    };
    ScratchFolder folder;
    // The father is given here as the Transform with id 2. The second build names Till, the game
    // object that holds this Transform, and has to arrive at the same component.
    ASSERT_TRUE(BuildParts({{"assets.yaml", assets},
                            {"scene.yaml", sceneWith("{file: assets, id: 7}", "{file: assets, id: 8}", "{id: 2}")}},
                           folder.Path("ids")));
    ASSERT_TRUE(BuildParts(
        {{"assets.yaml", assets},
         {"scene.yaml", sceneWith("{file: assets, name: Block}", "{file: assets, name: \"Oak\"}", "{name: Till}")}},
        folder.Path("names")));
    // Both builds are asserted first, because ReadBytes gives an empty vector for a file it cannot
    // open and two of those would compare equal.
    for (const char* file : {"assets", "scene"})
        EXPECT_EQ(ReadBytes(folder.Path("ids") + "/" + file), ReadBytes(folder.Path("names") + "/" + file)) << file;
}

// A row holds whole parts and not one object, because some refusals need two files, or two parts
// that add to the same file.
struct NameRefusalCase
{
    const char* what;
    ContentParts parts;
    const char* place;  // "part:line:column:" of the refused text
    const char* message;
};

// Lines and columns count from 1 and point at the refused value, not its key: in the first row 41
// characters stand before Sky, hence column 42. In the duplicate row only the two materials are
// listed, since the game object of that name has no material to offer. The two components in the
// next row are of different classes, but both are Renderers, which is what the field takes.
const NameRefusalCase kNameRefusals[] = {
    {"unknown enum name",
     {{"case.yaml", "file: data\nobjects:\n  - {id: 1, class: Camera, m_ClearFlags: Sky}\n"}},
     "case.yaml:3:42:",
     "'m_ClearFlags' takes no name 'Sky'; it takes 'Skybox', 'SolidColor', 'Color', 'Depth', 'Nothing' or a number"},
    {"unknown tag",
     {{"case.yaml",
       std::string("file: data\nobjects:\n") + kTagManager + "  - {id: 1, class: GameObject, m_Tag: Till}\n"}},
     "case.yaml:4:39:",
     "'m_Tag' takes no name 'Till'; it takes 'Untagged', 'Respawn', 'Finish', 'EditorOnly', 'MainCamera', 'Player', "
     "'GameController', 'Shelf' or a number"},
    {"unknown layer",
     {{"case.yaml", "file: data\nobjects:\n  - {id: 1, class: GameObject, m_Layer: Books}\n"}},
     "case.yaml:3:41:",
     "'m_Layer' takes no name 'Books'; it takes 'Default', 'TransparentFX', 'Ignore Raycast', 'Water', 'UI' or a "
     "number"},
    {"missing name",
     {{"case.yaml", "file: data\nobjects:\n  - {id: 1, class: Transform, m_Father: {name: Till}}\n"}},
     "case.yaml:3:48:",
     "'data' has no object named 'Till'"},
    {"missing name in another file",
     {{"assets.yaml", "file: assets\nobjects:\n  - {id: 7, class: Mesh, m_Name: Block}\n"},
      {"case.yaml", "file: data\nobjects:\n  - {id: 1, class: MeshFilter, m_Mesh: {file: assets, name: Brick}}\n"}},
     "case.yaml:3:61:",
     "'assets' has no object named 'Brick'"},
    {"duplicate name",
     {{"first.yaml", "file: data\nobjects:\n  - {id: 1, class: Material, m_Name: Till}\n"},
      {"case.yaml", "file: data\nobjects:\n  - {id: 2, class: Material, m_Name: Till}\n"
                    "  - {id: 4, class: GameObject, m_Name: Till}\n"
                    "  - {id: 3, class: MeshRenderer, m_Materials: [{name: Till}]}\n"}},
     "case.yaml:5:55:",
     "'Till' names more than one object of 'data': first.yaml:3:38 and case.yaml:3:38"},
    {"game object with two components of the class",
     {{"case.yaml", "file: data\nobjects:\n  - id: 1\n    class: GameObject\n    m_Name: Till\n    components:\n"
                    "      - {id: 2, class: MeshRenderer}\n      - {id: 3, class: SkinnedMeshRenderer}\n"
                    "  - id: 4\n    class: LODGroup\n    m_LODs:\n      - {screenRelativeHeight: 0.1, "
                    "fadeTransitionWidth: 0, renderers: [{renderer: {name: Till}}]}\n"}},
     "case.yaml:12:",
     "'Till' has more than one Renderer"},
    {"name and id at once",
     {{"case.yaml", "file: data\nobjects:\n  - {id: 1, class: GameObject, m_Name: Till}\n"
                    "  - {id: 2, class: Transform, m_GameObject: {id: 1, name: Till}}\n"}},
     "case.yaml:4:45:",
     "a reference is null, {id: n} or {name: text}, either with a 'file'"},
};

TEST(ContentNames, RefusalsNameTheirPlaceAndWhatIsAllowed)
{
    for (const NameRefusalCase& refusal : kNameRefusals)
    {
        ScratchFolder folder;
        LogCapture log;
        EXPECT_FALSE(BuildParts(refusal.parts, folder.Root())) << refusal.what;
        // A failed build alone would not show why it failed, so the log must hold the expected
        // place and message in one entry.
        EXPECT_TRUE(Logged(log, refusal.place, refusal.message))
            << refusal.what << ": " << refusal.place << " " << refusal.message << "\nlogged:\n"
            << log.Text();
    }
}

// A tag manager text of the wrong form is refused once, at its place, by
// its own file's build; the names read meanwhile are the built-in ones, so
// nothing else follows from it.
TEST(ContentNames, ATagManagerTextOfTheWrongFormIsRefusedOnce)
{
    ScratchFolder folder;
    LogCapture log;
    EXPECT_FALSE(BuildParts({{"case.yaml", "file: data\nobjects:\n  - {id: 90, class: TagManager, tags: 3}\n"
                                           "  - {id: 1, class: GameObject, m_Tag: MainCamera}\n"}},
                            folder.Root()));
    // The count is what proves the single refusal; a second message about the game object's tag
    // would fail here.
    ASSERT_EQ(1u, log.Messages().size()) << log.Text();
    EXPECT_TRUE(Logged(log, "case.yaml:3:", "'tags' is a sequence, not a scalar")) << log.Text();
}

// Build runs for each object of exactly the class that gives the key; any
// other is reported at its key, and the pass fails with it or a failed build.
TEST(ContentKeyedObjects, EachObjectOfTheClassIsBuiltAndAnyOtherReported)
{
    // One object for each path: the first gives no key and is passed over, the second is built,
    // and the third gives the key but has the wrong class.
    FilledPart part(
        "file: data\nobjects:\n  - {id: 1, class: LightProbes}\n  - {id: 2, class: LightProbes, probes: a}\n"
        "  - {id: 3, class: GameObject, probes: b}\n");
    ASSERT_TRUE(part.filled);
    LogCapture log;
    std::vector<std::string> built;
    const bool passed =
        ForEachKeyedObject<LightProbes>(part.Content(), part.File(), "probes",
                                        [&](const ContentObject& object, const YAML::Node& given, LightProbes& probes) {
                                            // The callback must receive the built object that
                                            // belongs to the content object, not just one of the
                                            // right class.
                                            EXPECT_EQ(part.Get(object.id), &probes);
                                            built.push_back(given.Scalar());
                                            return true;
                                        });
    // The callback returned true, so this failure comes from the third object alone.
    EXPECT_FALSE(passed);
    // Just the value a was seen, so neither the object without the key nor the game object reached
    // the callback.
    EXPECT_EQ(std::vector<std::string>{"a"}, built);
    ASSERT_EQ(1u, log.Messages().size()) << log.Text();
    EXPECT_TRUE(Logged(log, "case.yaml:5:40:", "only a LightProbes takes 'probes'")) << log.Text();

    LogCapture failedLog;
    EXPECT_FALSE(ForEachKeyedObject<Moxel::GameObject>(
        part.Content(), part.File(), "probes",
        [](const ContentObject&, const YAML::Node&, Moxel::GameObject&) { return false; }));
    EXPECT_TRUE(Logged(failedLog, "case.yaml:4:41:", "only a GameObject takes 'probes'")) << failedLog.Text();
}

// A class derived from the key's class is not taken for it: a Cubemap is a
// Texture2D, but an atlas belongs to a plain texture only.
TEST(ContentKeyedObjects, ADerivedClassIsNotTheKeysClass)
{
    ScratchFolder folder;
    LogCapture log;
    EXPECT_FALSE(BuildParts(
        {{"case.yaml", "file: data\nobjects:\n  - {id: 1, class: Cubemap, atlas: {maximum: 64}}\n"}}, folder.Root()));
    // The column is that of the atlas value, the opening brace after 35 characters.
    EXPECT_TRUE(Logged(log, "case.yaml:3:36:", "only a Texture2D takes 'atlas'")) << log.Text();
}
}  // namespace
