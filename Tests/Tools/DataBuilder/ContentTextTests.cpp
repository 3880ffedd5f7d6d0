// The content text front-end: each refusal names its file, line and column;
// types come from the class's tree; fields left out keep a fresh object's
// values; hierarchy lists are derived in file order; and every data file,
// dumped to text and built again, gives the same bytes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Renderers/LODGroup.h"
#include "Runtime/Renderers/MeshRenderer.h"
#include "Runtime/Renderers/SkinnedMeshRenderer.h"
#include "Tests/Runtime/FileSystem/ScratchFolder.h"
#include "Tests/Support/LogCapture.h"
#include "Tests/Tools/DataBuilder/ContentBuild.h"
#include "Tools/DataBuilder/ContentObjects.h"
#include "Tools/DataBuilder/DataFileDump.h"
#include "Tools/DataBuilder/DataFolderBuilder.h"

namespace
{
using ContentFiles = std::map<std::string, ContentFile>;

// Dumps every file of the first folder, builds the dumps into the second
// and expects each file's bytes unchanged.
void ExpectDumpsBuildTheSameBytes(const std::string& built, const std::string& rebuilt)
{
    ContentParts dumps;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(built))
    {
        // A resource file holds the sources' bytes as they are, no objects to dump.
        if (!entry.is_regular_file() || entry.path().extension() == ".resource")
            continue;
        // The name is the path below the folder, so a file in a subfolder keeps its place:
        // Resources/extra becomes the part "Resources/extra.yaml", and the "file:" line in its
        // dump leads back there.
        const std::string name = std::filesystem::relative(entry.path(), built).string();
        dumps.emplace_back(name + ".yaml", Dump(built, name));
    }
    // With no dumps the loop below would compare nothing and pass, so an empty folder is a
    // failure. A failed ASSERT leaves this helper only; the test that called it goes on.
    ASSERT_FALSE(dumps.empty());
    // The dumps are built in one call because they may refer to each other: a reference such as
    // {file: shared, id: 6} is refused when no part builds that file.
    ASSERT_TRUE(BuildParts(dumps, rebuilt));
    for (const auto& [part, text] : dumps)
    {
        // Takes off the five characters of ".yaml" added above: "scene.yaml" has ten, so the first
        // five, "scene", remain.
        const std::string name = part.substr(0, part.size() - 5);
        EXPECT_EQ(ReadBytes(built + "/" + name), ReadBytes(rebuilt + "/" + name)) << name;
    }
}

struct RefusalCase
{
    // This also becomes the name of the test, with characters other than letters and digits turned
    // into underscores. Names within a suite must be unique, so two rows have to differ in more
    // than such characters.
    const char* what;
    const char* text;
    const char* place;  // "part:line:column:" of the refused text
    // A piece of the message is enough. The row for 1.5 in m_Layer, for instance, ends before the
    // type's name and so does not depend on it.
    const char* message;
};

// Lines and columns count from 1. In the first row "    class: Bookshelf" is the fourth line, and
// four spaces plus the seven characters of "class: " put the value at column 12. A name that is
// not known as a field is reported at the key, as m_Colour at column 5, while a value of the wrong
// type is reported at the value, as abc at column 26. When a text is changed, its place has to be
// counted again.
const RefusalCase kRefusals[] = {
    {"unknown class", "file: data\nobjects:\n  - id: 1\n    class: Bookshelf\n",
     "case.yaml:4:12:", "unknown class 'Bookshelf'"},
    // Found by the fuzz target: the missing class was used as a text.
    {"object without a class", "file: data\nobjects:\n  - {id: 1, cls: Transform}\n",
     "case.yaml:3:5:", "unknown class ''"},
    {"unknown field", "file: data\nobjects:\n  - id: 1\n    class: TimeManager\n    m_Colour: red\n",
     "case.yaml:5:5:", "'TimeManager' has no field 'm_Colour'"},
    {"unknown nested field", "file: data\nobjects:\n  - id: 1\n    class: Transform\n    m_LocalScale: {x: 1, w: 2}\n",
     "case.yaml:5:26:", "'Vector3f' has no field 'w'"},
    {"duplicate key", "file: data\nobjects:\n  - id: 1\n    class: TimeManager\n    class: TagManager\n",
     "case.yaml:5:5:", "duplicate key 'class'"},
    {"duplicate id", "file: data\nobjects:\n  - id: 1\n    class: TimeManager\n  - id: 1\n    class: TagManager\n",
     "case.yaml:5:9:", "the id 1 is taken in 'data'"},
    {"id not positive", "file: data\nobjects:\n  - id: 0\n    class: TimeManager\n",
     "case.yaml:3:9:", "an object's 'id' is a positive whole number"},
    {"anchor", "file: data\nobjects:\n  - id: 1\n    class: GameObject\n    m_Name: &name Till\n",
     "case.yaml:5:", "anchors are not allowed in content"},
    {"alias",
     "file: data\nobjects:\n  - id: 1\n    class: GameObject\n    m_Name: &name Till\n  - id: 2\n    class: "
     "GameObject\n"
     "    m_Name: *name\n",
     "case.yaml:8:", "aliases are not allowed in content"},
    {"tag", "file: data\nobjects:\n  - id: 1\n    class: GameObject\n    m_Name: !!str Till\n",
     "case.yaml:5:", "tags are not allowed in content ('tag:yaml.org,2002:str')"},
    {"binary block for a text", "file: data\nobjects:\n  - id: 1\n    class: GameObject\n    m_Name: !!binary AQID\n",
     "case.yaml:5:13:", "'m_Name' is no sequence of bytes: a binary block cannot give it"},
    {"binary block for a map", "file: data\nobjects:\n  - id: 1\n    class: GameObject\n    m_Name: !!binary {a: 1}\n",
     "case.yaml:5:", "tags are not allowed in content ('tag:yaml.org,2002:binary')"},
    {"float for an integer", "file: data\nobjects:\n  - id: 1\n    class: GameObject\n    m_Layer: 1.5\n",
     "case.yaml:5:14:", "'m_Layer': '1.5' is not a value of type"},
    {"text for a float",
     "file: data\nobjects:\n  - id: 1\n    class: Transform\n    m_LocalPosition: {x: abc, y: 0, z: 0}\n",
     "case.yaml:5:26:", "'x': 'abc' is not a value of type 'float'"},
    {"float past the largest",
     "file: data\nobjects:\n  - id: 1\n    class: Transform\n    m_LocalPosition: {x: 3.5e38, y: 0, z: 0}\n",
     "case.yaml:5:26:", "'x': '3.5e38' is not a value of type 'float'"},
    {"yes for a truth value", "file: data\nobjects:\n  - id: 1\n    class: GameObject\n    m_IsActive: yes\n",
     "case.yaml:5:17:", "'m_IsActive': 'yes' is not a value of type 'bool'"},
    {"integer out of range", "file: data\nobjects:\n  - id: 1\n    class: GameObject\n    m_Tag: 70000\n",
     "case.yaml:5:12:", "'m_Tag': '70000' is not a value of type"},
    {"map for a text", "file: data\nobjects:\n  - id: 1\n    class: GameObject\n    m_Name: {first: 1}\n",
     "case.yaml:5:13:", "'m_Name' is a text, not a map"},
    {"missing object", "file: data\nobjects:\n  - id: 1\n    class: Transform\n    m_Father: {id: 9}\n",
     "case.yaml:5:20:", "'data' has no object 9"},
    {"missing file", "file: data\nobjects:\n  - id: 1\n    class: Transform\n    m_Father: {file: nowhere, id: 1}\n",
     "case.yaml:5:22:", "no data file 'nowhere' is built"},
    {"reference to an object of another class",
     "file: data\nobjects:\n  - {id: 1, class: GameObject}\n  - id: 2\n    class: Transform\n    m_Father: {id: 1}\n",
     "case.yaml:6:15:", "'m_Father' (PPtr<Transform>) takes a Transform, but object 1 of 'data' is a GameObject"},
    {"script's reference to an object of another class",
     "file: data\nobjects:\n  - {id: 1, class: MonoScript, m_ClassName: Shelf, m_AssemblyName: Game.dll}\n"
     "  - {id: 3, class: BoxCollider}\n  - id: 2\n    class: MonoBehaviour\n    m_Script: {id: 1}\n    sign: {id: 3}\n",
     "case.yaml:8:11:", "'sign' (PPtr<$Transform>) takes a Transform, but object 3 of 'data' is a BoxCollider"},
    {"malformed reference", "file: data\nobjects:\n  - id: 1\n    class: Transform\n    m_Father: {path: 1}\n",
     "case.yaml:5:15:", "a reference is null, {id: n} or {name: text}, either with a 'file'"},
    {"resource path with capitals",
     "file: data\nobjects:\n  - id: 1\n    class: ResourceManager\n    m_Container:\n      - {first: Texts/Intro, "
     "second: null}\n",
     "case.yaml:6:17:", "the resource path 'Texts/Intro' has capital letters"},
    {"component list that disagrees",
     "file: data\nobjects:\n  - id: 1\n    class: GameObject\n    m_Component: []\n"
     "  - {id: 2, class: Transform, m_GameObject: {id: 1}}\n",
     "case.yaml:5:18:", "'m_Component' does not agree with the objects that name this one"},
    {"child list that disagrees", "file: data\nobjects:\n  - id: 1\n    class: Transform\n    m_Children: [{id: 1}]\n",
     "case.yaml:5:17:", "'m_Children' does not agree with the objects that name this one"},
    {"component that names another owner",
     "file: data\nobjects:\n  - id: 1\n    class: GameObject\n    components:\n"
     "      - {id: 2, class: Transform, m_GameObject: {id: 3}}\n  - {id: 3, class: GameObject}\n",
     "case.yaml:6:49:", "a component listed under a game object belongs to it"},
    {"file outside the data folder", "file: ../data\nobjects: []\n",
     "case.yaml:1:7:", "'../data' is not a file name within the data folder"},
    {"file at an absolute path", "file: /tmp/data\nobjects: []\n",
     "case.yaml:1:7:", "'/tmp/data' is not a file name within the data folder"},
    {"version the reader refuses", "file: data\nversion: 99\nobjects: []\n",
     "case.yaml:2:10:", "version 99 is not one the reader accepts"},
    {"malformed text", "file: data\nobjects: [\n", "case.yaml:", "end of sequence flow not found"},
    {"second document", "file: data\nobjects: []\n---\nfile: more\nobjects: []\n",
     "case.yaml:", "a content file is one YAML document"},
    // Found by the fuzz target: the library's document loop never ended.
    {"stray comma", "\n,", "case.yaml:", "a content file is one YAML document"},
    {"script reference to no script asset",
     "file: data\nobjects:\n  - {id: 1, class: GameObject}\n  - id: 2\n    class: MonoBehaviour\n"
     "    m_Script: {id: 1}\n",
     "case.yaml:6:15:", "'m_Script' names no MonoScript"},
    {"fields of a script whose class is missing",
     "file: data\nobjects:\n  - {id: 1, class: MonoScript, m_ClassName: Vanished, m_AssemblyName: Game.dll}\n"
     "  - id: 2\n    class: MonoBehaviour\n    m_Script: {id: 1}\n    capacity: 3\n",
     "case.yaml:6:15:", "no assembly holds the class 'Vanished' of the script"},
    {"field the script does not have",
     "file: data\nobjects:\n  - {id: 1, class: MonoScript, m_ClassName: Shelf, m_AssemblyName: Game.dll}\n"
     "  - id: 2\n    class: MonoBehaviour\n    m_Script: {id: 1}\n    shelves: 3\n",
     "case.yaml:7:5:", "'MonoBehaviour' has no field 'shelves'"},
    {"text for a script's number",
     "file: data\nobjects:\n  - {id: 1, class: MonoScript, m_ClassName: Shelf, m_AssemblyName: Game.dll}\n"
     "  - id: 2\n    class: MonoBehaviour\n    m_Script: {id: 1}\n    capacity: many\n",
     "case.yaml:7:15:", "'capacity': 'many' is not a value of type 'int'"},
    {"shader text that does not parse",
     "file: data\nobjects:\n  - id: 1\n    class: Shader\n    m_Name: Broken\n"
     "    m_Script: \"Shader \\\"Broken\\\" {\\n  SubShader { }\\n}\"\n",
     "case.yaml:6:15:", "shader 'Broken' does not build: line 2: Parse error: syntax error"},
    {"blend-shape frames that do not rise",
     "file: data\nobjects:\n  - id: 1\n    class: Mesh\n    geometry:\n      positions: [[0, 0, 0]]\n"
     "      blendShapes:\n        - name: A\n          frames:\n            - {fullWeight: 0, vertices: []}\n",
     "case.yaml:10:15:", "a channel's frames rise in full weight from above 0"},
};

// The fixture adds nothing to its base; it ties the parameter type to the suite, so that the test
// below runs once for each row of the table.
class ContentRefusal : public testing::TestWithParam<RefusalCase>
{
};

TEST_P(ContentRefusal, NamesFileLineAndColumnAndWritesNothing)
{
    const RefusalCase& refusal = GetParam();
    ScratchFolder folder;
    LogCapture log;
    // The part's name is the first piece of the place in each row, so renaming it here means
    // changing the whole table.
    EXPECT_FALSE(BuildParts({{"case.yaml", refusal.text}}, folder.Root()));
    bool reported = false;
    // Place and text must be found in the same message, since two messages that each hold one half
    // would prove nothing. Further messages are tolerated here; the test for errors that follow
    // from a refusal is the one that counts them. Calling rfind with position 0 can match at the
    // start only, which makes it a prefix test.
    for (const std::string& message : log.Messages())
        reported = reported || (message.rfind(refusal.place, 0) == 0 && message.find(refusal.message) != std::string::npos);
    // The first message is printed to help with a failure; the check for an empty list comes first
    // because there is no element 0 to read when nothing was logged.
    EXPECT_TRUE(reported) << refusal.place << " " << refusal.message << "\nlogged: "
                          << (log.Messages().empty() ? "" : log.Messages()[0]);
    // Refusing is not enough: the data file the text asks for must not be left behind, not even in
    // part.
    EXPECT_FALSE(std::filesystem::exists(folder.Path("data")));
}

// GoogleTest takes only letters, digits and underscores in the names of parameterized tests, so
// the row's description is rewritten: "text for a script's number" becomes
// "text_for_a_script_s_number".
INSTANTIATE_TEST_SUITE_P(DataBuilder, ContentRefusal, testing::ValuesIn(kRefusals),
                         [](const testing::TestParamInfo<RefusalCase>& info) {
                             std::string name = info.param.what;
                             // The cast is needed because isalnum is undefined for negative values
                             // other than EOF, which a plain char can hold for characters outside
                             // ASCII.
                             for (char& c : name)
                                 c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

// A refusal that leaves later checks nothing sound to work on is the only
// one reported: the errors that would follow from it are not.
struct SoleRefusalCase
{
    const char* what;
    // Pairs of part name and text, in the order they are handed to the builder. There can be
    // several because a refusal may concern a reference from one data file into another.
    std::vector<std::pair<std::string, std::string>> parts;
    const char* place;
    const char* message;
};

// Each row holds a second mistake that exists only because of the first. In mainDta there is no
// object 14, as the script is in mainData, but the misspelt name alone is to be reported. Where
// script 14 is missing, capacity and genre cannot be checked against its class, and no complaint
// about unknown fields may follow. The columns point at the value that is wrong: in "    m_Script:
// {id: 14}" the 14 begins at column 20.
const SoleRefusalCase kSoleRefusals[] = {
    {"misspelt data file",
     {{"managers.yaml", "file: mainData\nobjects:\n  - {id: 3, class: BuildSettings, scenes: [Entrance.yaml]}\n"
                        "  - {id: 14, class: MonoScript, m_ClassName: Shelf, m_AssemblyName: Game.dll}\n"},
      {"scene.yaml", "file: mainDta\nobjects:\n  - id: 2\n    class: MonoBehaviour\n    m_Script: {id: 14}\n"
                     "    capacity: 3\n"}},
     "scene.yaml:1:7:",
     "unknown data file 'mainDta'"},
    {"script asset that is missing",
     {{"scene.yaml", "file: data\nobjects:\n  - id: 2\n    class: MonoBehaviour\n    m_Script: {id: 14}\n"
                     "    capacity: 3\n    genre: Poetry\n"}},
     "scene.yaml:5:20:",
     "'data' has no object 14"},
    {"script asset of another file that is missing",
     {{"scripts.yaml", "file: scripts\nobjects:\n  - {id: 1, class: GameObject}\n"},
      {"scene.yaml", "file: data\nobjects:\n  - id: 2\n    class: MonoBehaviour\n"
                     "    m_Script: {file: scripts, id: 14}\n    capacity: 3\n"}},
     "scene.yaml:5:35:",
     "'scripts' has no object 14"},
};

// IDs are the file's, across every part that names it: a component of a
// second part may not take an ID the first part gave out.
TEST(ContentText, AnIDTakenInAnotherPartOfTheFileIsRefused)
{
    ScratchFolder folder;
    LogCapture log;
    // Each part is sound by itself, and the game objects have different IDs, 1 and 3. The clash is
    // between the two transforms listed inline under them, so components written in that form have
    // to be counted among the file's IDs as well.
    EXPECT_FALSE(BuildParts({{"first.yaml", "file: data\nobjects:\n  - {id: 1, class: GameObject, components: "
                                            "[{id: 2, class: Transform}]}\n"},
                             {"second.yaml", "file: data\nobjects:\n  - {id: 3, class: GameObject, components: "
                                             "[{id: 2, class: Transform}]}\n"}},
                            folder.Root()));
    bool reported = false;
    for (const std::string& message : log.Messages())
        reported = reported || (message.rfind("second.yaml:3:", 0) == 0 &&
                                message.find("the id 2 is taken in 'data'") != std::string::npos);
    EXPECT_TRUE(reported);
    EXPECT_FALSE(std::filesystem::exists(folder.Path("data")));
}

TEST(ContentText, ErrorsThatFollowFromARefusalAreNotReported)
{
    for (const SoleRefusalCase& refusal : kSoleRefusals)
    {
        // A new log for each row matters here, since the messages are counted; one kept across
        // rows would hold the earlier refusals too.
        ScratchFolder folder;
        LogCapture log;
        EXPECT_FALSE(BuildParts(refusal.parts, folder.Root())) << refusal.what;
        const std::vector<std::string> messages = log.Messages();
        // Collected before the count is checked, so that a failure shows the surplus messages and
        // not just their number.
        std::string logged;
        for (const std::string& message : messages)
            logged += message + "\n";
        // This has to be an ASSERT: the two checks below read element 0, which does not exist if
        // nothing was logged. It ends the test, so the rows after a failing one are not tried.
        ASSERT_EQ(1u, messages.size()) << refusal.what << "\nlogged:\n" << logged;
        EXPECT_EQ(0u, messages[0].rfind(refusal.place, 0)) << refusal.what << ": " << messages[0];
        EXPECT_NE(std::string::npos, messages[0].find(refusal.message)) << refusal.what << ": " << messages[0];
    }
}

// The objects of one part, filled as the builder fills them; destroyed at scope end.
class FilledContent
{
public:
    // Goes through parsing, indexing and filling, but writes no data file, so the tests can look
    // at the objects themselves. The result is kept in filled because a constructor has no return
    // value; tests assert it before they use Get.
    explicit FilledContent(const std::string& text) : m_Mapping(m_File.references)
    {
        ContentFiles files;
        // The order of the conditions matters: the text must have been taken and have given
        // exactly one file before begin() may be dereferenced. The map of parsed files ends with
        // the constructor; what the tests read later is held in m_File.
        filled = AddContentPart("part.yaml", text, files) && files.size() == 1 &&
                 FillFromContent(files.begin()->second, IndexContent(files), m_File);
    }
    // The body of a destructor runs before the members are destroyed, so the objects go while the
    // reference mapping and the file that lists them still exist.
    ~FilledContent() { DestroyBuiltObjects(m_File); }
    // The destructor destroys the objects, so a copy holding the same pointers would destroy them
    // a second time.
    FilledContent(const FilledContent&) = delete;
    FilledContent& operator=(const FilledContent&) = delete;

    // Looks an object up by the ID the text gives it. The cast is not checked at run time, so T
    // has to fit the class written for that ID in the text.
    template <class T>
    T& Get(int64_t id)
    {
        for (const BuiltObject& built : m_File.objects)
        {
            if (built.pathID == id)
                return *static_cast<T*>(built.object);
        }
        // ADD_FAILURE marks the test as failed without ending it, and a reference has to refer to
        // something, so the first object stands in. That needs a list with at least one object, a
        // further reason to assert filled first.
        ADD_FAILURE() << "no object " << id;
        return *static_cast<T*>(m_File.objects.front().object);
    }

    bool filled;

private:
    // The file must be declared before the mapping: members are constructed in the order of their
    // declaration, and the mapping is given this file's references. They are destroyed in reverse,
    // so the mapping also ends before the table it was made from.
    BuiltFile m_File;
    ScopedReferenceMapping m_Mapping;
};

TEST(ContentText, ShaderTextsThatBuildAreAccepted)
{
    ScratchFolder folder;
    EXPECT_TRUE(BuildParts({{"case.yaml", "file: data\nobjects:\n  - id: 1\n    class: Shader\n    m_Name: Fixed\n"
                                          "    m_Script: \"Shader \\\"Fixed\\\" {\\n  SubShader { Pass { } }\\n}\"\n"}},
                           folder.Root()));
}

TEST(ContentText, FieldsLeftOutKeepTheFreshObjectsValues)
{
    FilledContent content("file: data\nobjects:\n  - id: 1\n    class: Transform\n    m_LocalScale: {y: 3}\n");
    ASSERT_TRUE(content.filled);
    Transform& transform = content.Get<Transform>(1);
    // Only y given: x and z keep a fresh transform's scale, the rest too.
    EXPECT_EQ(1.0f, transform.GetLocalScale().x);
    EXPECT_EQ(3.0f, transform.GetLocalScale().y);
    EXPECT_EQ(1.0f, transform.GetLocalScale().z);
    EXPECT_EQ(0.0f, transform.GetLocalPosition().x);
    // A w of 1 is that of the identity rotation; a transform filled with zeros instead of a fresh
    // object's values would show 0 here.
    EXPECT_EQ(1.0f, transform.GetLocalRotation().w);
}

TEST(ContentText, TypesComeFromTheTreeNotFromTheText)
{
    // YAML would take no for false and 007 for a number.
    FilledContent content("file: data\nobjects:\n  - {id: 1, class: GameObject, m_Name: no}\n"
                          "  - {id: 2, class: GameObject, m_Name: 007}\n");
    ASSERT_TRUE(content.filled);
    EXPECT_STREQ("no", content.Get<Moxel::GameObject>(1).GetName());
    EXPECT_STREQ("007", content.Get<Moxel::GameObject>(2).GetName());
}

TEST(ContentText, ComponentAndChildListsFollowFileOrder)
{
    // No list is written out in full: object 1 shows one component inline, and the MeshFilter with
    // ID 5 joins it from elsewhere through its m_GameObject. Transforms 6 and 7 name 2 as their
    // father, which makes them its children although 2 says nothing of them. The parts of the
    // hierarchy are deliberately given in both forms, inline and standing alone, because the
    // derived lists have to take in both.
    FilledContent content(
        "file: data\nobjects:\n"
        "  - id: 1\n    class: GameObject\n    components:\n      - {id: 2, class: Transform}\n"
        "  - id: 3\n    class: GameObject\n    components:\n      - {id: 6, class: Transform, m_Father: {id: 2}}\n"
        "  - {id: 5, class: MeshFilter, m_GameObject: {id: 1}}\n"
        "  - {id: 4, class: GameObject, components: [{id: 7, class: Transform, m_Father: {id: 2}}]}\n");
    ASSERT_TRUE(content.filled);
    Moxel::GameObject& first = content.Get<Moxel::GameObject>(1);
    // The counts are asserted, here and for the children, because the checks after them read by
    // index.
    ASSERT_EQ(2, first.GetComponentCount());
    EXPECT_EQ(&content.Get<Transform>(2), first.GetComponentPtrAtIndex(0));
    EXPECT_EQ(Transform::kClassID, first.GetComponentClassIDAtIndex(0));
    // The second component is the MeshFilter, which comes after the inline transform in the text.
    EXPECT_EQ(33, first.GetComponentClassIDAtIndex(1));
    Transform& root = content.Get<Transform>(2);
    ASSERT_EQ(2, root.GetChildrenCount());
    EXPECT_EQ(&content.Get<Transform>(6), root.GetChild(0));
    EXPECT_EQ(&content.Get<Transform>(7), root.GetChild(1));
    // The same link seen from the child: m_Father gives the parent, and the parent's list of
    // children is derived from it.
    EXPECT_EQ(&root, content.Get<Transform>(7).GetParent());
}

TEST(ContentText, GivenListsThatAgreeAreAccepted)
{
    // Lists may be written out as long as they say what the objects say. Transform 2 names object
    // 1 as its game object, so m_Component has to hold it; the table above has the same pair
    // refused for an empty list. No transform names 2 as its father, so here the empty m_Children
    // is the right one.
    FilledContent content("file: data\nobjects:\n"
                          "  - {id: 1, class: GameObject, m_Component: [{first: 4, second: {id: 2}}]}\n"
                          "  - {id: 2, class: Transform, m_GameObject: {id: 1}, m_Children: []}\n");
    EXPECT_TRUE(content.filled);
}

TEST(ContentText, EveryBuiltFileDumpedAndBuiltAgainGivesTheSameBytes)
{
    ScratchFolder folder;
    // The content comes from the folder that MOXEL_CONTENT_FOLDER names at compile time, not from
    // a text in this test, so whatever is added there falls under the round trip without a change
    // here.
    ASSERT_TRUE(BuildDataFolder(folder.Path("built"), MOXEL_CONTENT_FOLDER));
    ExpectDumpsBuildTheSameBytes(folder.Path("built"), folder.Path("rebuilt"));
}

// A file's externals are entered at their first reference: objects listed
// out of their ID order still name the other files in the order a dump,
// which lists objects by ID, gives them.
TEST(ContentText, ObjectsListedOutOfOrderNameTheirExternalsAsTheirDumpDoes)
{
    ScratchFolder folder;
    // Read in the order of the text, object 2 would enter file b first and then object 1 file a.
    // The dump lists object 1 first and so enters a before b. Were the externals entered in text
    // order, the two builds would number them differently and their bytes would not match.
    ASSERT_TRUE(BuildParts({{"a.yaml", "file: a\nobjects:\n  - {id: 1, class: Mesh}\n"},
                            {"b.yaml", "file: b\nobjects:\n  - {id: 1, class: Mesh}\n"},
                            {"scene.yaml", "file: scene\nobjects:\n"
                                           "  - {id: 2, class: MeshFilter, m_Mesh: {file: b, id: 1}}\n"
                                           "  - {id: 1, class: MeshFilter, m_Mesh: {file: a, id: 1}}\n"}},
                           folder.Path("built")));
    ExpectDumpsBuildTheSameBytes(folder.Path("built"), folder.Path("rebuilt"));
}

// Older versions and files without type trees go through the same round trip.
TEST(ContentText, FileSettingsSurviveTheRoundTrip)
{
    const char* const kSettings[] = {"version: 15\ntypeTrees: false\n", "version: 9\ntypeTrees: true\n",
                                     "version: 9\ntypeTrees: false\n"};
    for (const char* settings : kSettings)
    {
        // Each setting builds a file of the same name, so it gets folders of its own; otherwise
        // the comparison could meet files of the round before.
        ScratchFolder folder;
        const std::string text = std::string("file: scene\n") + settings +
                                 "objects:\n  - {id: 1, class: GameObject, m_Name: Till, m_IsActive: true}\n"
                                 "  - {id: 2, class: Transform, m_GameObject: {id: 1}, m_LocalPosition: {x: 2.5}}\n";
        ASSERT_TRUE(BuildParts({{"scene.yaml", text}}, folder.Path("built"))) << settings;
        // The dump has to carry both lines, in this order and spelling, because the second build
        // learns the version and the choice about type trees from nowhere else.
        EXPECT_NE(std::string::npos, Dump(folder.Path("built"), "scene").find(settings)) << settings;
        ExpectDumpsBuildTheSameBytes(folder.Path("built"), folder.Path("rebuilt"));
    }
}

// Script components of a script in their own file and in another, and one
// whose class is missing, which keeps its script without fields.
TEST(ContentText, ScriptComponentsRoundTripThroughTheirScriptsLayouts)
{
    ScratchFolder folder;
    // The two Shelf components leave out different fields, so between them they show the values
    // the script's class starts with. The one in scripts gives a capacity of 3 and gets the price
    // 4.5; the one in scene gives the price 2.5 and gets the capacity 12. The component of
    // Vanished gives no field of its own: with one, such as a capacity, it would be refused, as
    // the table above shows.
    ASSERT_TRUE(BuildParts(
        {{"scripts.yaml", "file: scripts\nobjects:\n"
                          "  - {id: 1, class: MonoScript, m_ClassName: Shelf, m_AssemblyName: Game.dll}\n"
                          "  - {id: 2, class: MonoScript, m_ClassName: Vanished, m_AssemblyName: Game.dll}\n"
                          "  - {id: 3, class: MonoBehaviour, m_Script: {id: 1}, capacity: 3, titles: [Dune]}\n"},
         {"scene.yaml", "file: scene\nobjects:\n  - {id: 1, class: GameObject, m_Name: Shelf}\n"
                        "  - {id: 2, class: MonoBehaviour, m_GameObject: {id: 1}, m_Script: {file: scripts, id: 1},"
                        " genre: Poetry, pricePerBook: 2.5}\n"
                        "  - {id: 3, class: MonoBehaviour, m_GameObject: {id: 1}, m_Script: {file: scripts, id: 2}}\n"}},
        folder.Path("built")));
    const std::string scripts = Dump(folder.Path("built"), "scripts");
    EXPECT_NE(std::string::npos, scripts.find("capacity: 3\n    pricePerBook: 4.5\n")) << scripts;
    EXPECT_NE(std::string::npos, scripts.find("titles:\n      - \"Dune\"")) << scripts;
    const std::string scene = Dump(folder.Path("built"), "scene");
    // The reference keeps its file because the script is stored in scripts while the component is
    // in scene. The empty m_Name follows although the text does not give it: it belongs to the
    // component itself and comes before the script's own fields.
    EXPECT_NE(std::string::npos, scene.find("m_Script: {file: scripts, id: 1}\n    m_Name: \"\"\n    capacity: 12\n"))
        << scene;
    EXPECT_NE(std::string::npos, scene.find("genre: \"Poetry\"")) << scene;
    ExpectDumpsBuildTheSameBytes(folder.Path("built"), folder.Path("rebuilt"));
}

// A script's field may name a script component stored after it: every
// script is bound before any field is read, or the reference is written null.
TEST(ContentText, AScriptFieldReachesAScriptComponentStoredAfterIt)
{
    ScratchFolder folder;
    // Component 3 calls 5 first and then 4, and both stand after it in the text. Since the targets
    // run against the order of the IDs, the dump also shows that the calls keep the order they
    // were given in.
    ASSERT_TRUE(BuildParts(
        {{"scene.yaml",
          "file: scene\nobjects:\n"
          "  - {id: 1, class: MonoScript, m_ClassName: ServiceBell, m_AssemblyName: Game.dll}\n"
          "  - {id: 2, class: MonoScript, m_ClassName: Clerk, m_AssemblyName: Game.dll}\n"
          "  - id: 3\n    class: MonoBehaviour\n    m_Script: {id: 1}\n    onRing:\n      m_PersistentCalls:\n"
          "        m_Calls:\n          - {m_Target: {id: 5}, m_MethodName: Serve, m_Mode: 3, m_CallState: 2, "
          "m_Arguments: {m_ObjectArgument: null, m_ObjectArgumentAssemblyTypeName: '', m_IntArgument: 1, "
          "m_FloatArgument: 0, m_StringArgument: '', m_BoolArgument: 0}}\n"
          "          - {m_Target: {id: 4}, m_MethodName: Serve, m_Mode: 3, m_CallState: 2, "
          "m_Arguments: {m_ObjectArgument: null, m_ObjectArgumentAssemblyTypeName: '', m_IntArgument: 2, "
          "m_FloatArgument: 0, m_StringArgument: '', m_BoolArgument: 0}}\n"
          "  - {id: 4, class: MonoBehaviour, m_Script: {id: 2}}\n"
          "  - {id: 5, class: MonoBehaviour, m_Script: {id: 2}}\n"}},
        folder.Path("built")));
    const std::string scene = Dump(folder.Path("built"), "scene");
    // The method's name is part of the search so that the target is found in its own call. A
    // reference that was lost would be dumped as null and match neither search.
    EXPECT_NE(std::string::npos, scene.find("- m_Target: {id: 5}\n            m_MethodName: \"Serve\"")) << scene;
    EXPECT_NE(std::string::npos, scene.find("- m_Target: {id: 4}\n            m_MethodName: \"Serve\"")) << scene;
    ExpectDumpsBuildTheSameBytes(folder.Path("built"), folder.Path("rebuilt"));
}

// A script's field that names an object of another file, an engine object
// or a script component, is written as that reference through the
// externals, not as null, though the object is never in memory here.
TEST(ContentText, AScriptFieldKeepsAReferenceToAnObjectOfAnotherFile)
{
    ScratchFolder folder;
    // The scene is the first part, and both its references lead into a file whose part comes after
    // it. Object 6 is a script component and object 7 a texture, so the two kinds of target are
    // each tried once.
    ASSERT_TRUE(BuildParts(
        {{"scene.yaml",
          "file: scene\nobjects:\n"
          "  - {id: 1, class: MonoScript, m_ClassName: ServiceBell, m_AssemblyName: Game.dll}\n"
          "  - {id: 2, class: MonoScript, m_ClassName: CounterMonitor, m_AssemblyName: Game.dll}\n"
          "  - id: 3\n    class: MonoBehaviour\n    m_Script: {id: 1}\n    onRing:\n      m_PersistentCalls:\n"
          "        m_Calls:\n          - {m_Target: {file: shared, id: 6}, m_MethodName: Serve, m_Mode: 3, "
          "m_CallState: 2, m_Arguments: {m_ObjectArgument: null, m_ObjectArgumentAssemblyTypeName: '', "
          "m_IntArgument: 1, m_FloatArgument: 0, m_StringArgument: '', m_BoolArgument: 0}}\n"
          "  - {id: 4, class: MonoBehaviour, m_Script: {id: 2}, shopView: {file: shared, id: 7}}\n"},
         {"shared.yaml", "file: shared\nobjects:\n"
                         "  - {id: 5, class: MonoScript, m_ClassName: Clerk, m_AssemblyName: Game.dll}\n"
                         "  - {id: 6, class: MonoBehaviour, m_Script: {id: 5}}\n"
                         "  - {id: 7, class: Texture2D, m_Name: View}\n"}},
        folder.Path("built")));
    const std::string scene = Dump(folder.Path("built"), "scene");
    // Neither target is in the scene's own file, so the reference must name shared; {id: 6} alone
    // would mean an object of scene, which has none with that ID.
    EXPECT_NE(std::string::npos, scene.find("- m_Target: {file: shared, id: 6}\n")) << scene;
    EXPECT_NE(std::string::npos, scene.find("shopView: {file: shared, id: 7}\n")) << scene;
    ExpectDumpsBuildTheSameBytes(folder.Path("built"), folder.Path("rebuilt"));
}

// A script field of an engine wrapper type is made through its internal
// calls: the values the text gives are stored, one left out keeps a fresh
// wrapper's, and nothing is logged.
TEST(ContentText, AScriptFieldOfAnEngineWrapperTypeKeepsItsValues)
{
    ScratchFolder folder;
    LogCapture log;
    // The four sides have four different values, so two of them exchanged on the way would show in
    // the dump. Component 3 leaves m_Padding out altogether and is the one expected to come out
    // with zeros.
    ASSERT_TRUE(
        BuildParts({{"scene.yaml",
                     "file: scene\nobjects:\n"
                     "  - {id: 1, class: MonoScript, m_ClassName: HorizontalLayoutGroup, m_Namespace: MoxelEngine.UI, "
                     "m_AssemblyName: MoxelEngine.UI.dll}\n"
                     "  - {id: 2, class: MonoBehaviour, m_Script: {id: 1}, "
                     "m_Padding: {m_Left: 3, m_Right: 4, m_Top: 5, m_Bottom: 6}}\n"
                     "  - {id: 3, class: MonoBehaviour, m_Script: {id: 1}}\n"}},
                   folder.Path("built")));
    // Checked directly after the build, before the dumps, so that it speaks for the building
    // alone.
    EXPECT_TRUE(log.Messages().empty());
    const std::string scene = Dump(folder.Path("built"), "scene");
    EXPECT_NE(std::string::npos,
              scene.find("m_Padding:\n      m_Left: 3\n      m_Right: 4\n      m_Top: 5\n      m_Bottom: 6"))
        << scene;
    EXPECT_NE(std::string::npos,
              scene.find("m_Padding:\n      m_Left: 0\n      m_Right: 0\n      m_Top: 0\n      m_Bottom: 0"))
        << scene;
    ExpectDumpsBuildTheSameBytes(folder.Path("built"), folder.Path("rebuilt"));
}

TEST(ContentText, ReferencesToOtherFilesGoThroughTheExternals)
{
    ScratchFolder folder;
    // One list holds the three forms of a reference: to another file, to the object's own file
    // (here PlayerSettings itself) and null. In the dump the first keeps its file, the second has
    // none, and null is written as ~.
    ASSERT_TRUE(BuildParts({{"settings.yaml", "file: settings\nobjects:\n  - id: 1\n    class: PlayerSettings\n"
                                              "    preloadedAssets: [{file: scene, id: 3}, {id: 1}, null]\n"},
                            {"scene.yaml", "file: scene\nobjects:\n  - {id: 3, class: GameObject}\n"}},
                           folder.Path("built")));
    EXPECT_NE(std::string::npos, Dump(folder.Path("built"), "settings")
                                     .find("preloadedAssets:\n      - {file: scene, id: 3}\n      - {id: 1}\n      - ~"));
    ExpectDumpsBuildTheSameBytes(folder.Path("built"), folder.Path("rebuilt"));
}

// A file in a folder of the data folder dumps under its path there, and
// that text builds it at the same place.
TEST(ContentText, DumpNamesAFileByItsPlaceInTheDataFolder)
{
    ScratchFolder folder;
    // The second name contains a folder, so the file is built below the one that holds mainData.
    // That gives DataFileNameOf a file for which the bare name and the place in the data folder
    // differ.
    ASSERT_TRUE(BuildParts({{"main.yaml", "file: mainData\nobjects:\n  - {id: 1, class: TimeManager}\n"},
                            {"extra.yaml", "file: Resources/extra\nobjects:\n  - {id: 1, class: GameObject}\n"}},
                           folder.Path("built/Data")));
    const std::string extra = folder.Path("built/Data/Resources/extra");
    EXPECT_EQ("Resources/extra", DataFileNameOf(extra));
    EXPECT_EQ("mainData", DataFileNameOf(folder.Path("built/Data/mainData")));
    std::string text;
    ASSERT_TRUE(DumpDataFile(extra, DataFileNameOf(extra), text));
    // Position 0 is required, not just any match: the line with the file's place opens the dump.
    EXPECT_EQ(0u, text.find("file: Resources/extra\n")) << text;
    // Only this one dump is built, which works because its single game object refers to no other
    // file. The folder is a different one, so the place Resources/extra must come from the text.
    ASSERT_TRUE(BuildParts({{"extra.yaml", text}}, folder.Path("rebuilt")));
    EXPECT_EQ(ReadBytes(extra), ReadBytes(folder.Path("rebuilt/Resources/extra")));

    // Outside any data folder a file is named by itself.
    std::filesystem::create_directories(folder.Path("loose/inner"));
    // copy_file creates no folders, so loose/inner has to exist by now. The copy has the same
    // bytes as the file in the data folder; what changes its name is where it lies.
    std::filesystem::copy_file(extra, folder.Path("loose/inner/extra"));
    EXPECT_EQ("extra", DataFileNameOf(folder.Path("loose/inner/extra")));
}

TEST(ContentText, DumpRefusesAnObjectCutShort)
{
    ScratchFolder folder;
    ASSERT_TRUE(BuildParts({{"scene.yaml", "file: scene\nobjects:\n  - {id: 1, class: GameObject, m_Name: Till}\n"}},
                           folder.Path("built")));
    // The name's count made larger than the object.
    std::vector<char> bytes = ReadBytes(folder.Path("built/scene"));
    const std::string till = "Till";
    // The search runs over the whole file because the test does not know where the object's data
    // begins.
    const auto name = std::search(bytes.begin(), bytes.end(), till.begin(), till.end());
    // Without a match the step back of four bytes below would start from the end of the file and
    // damage something else. The name's count stands in the four bytes before its letters. Setting
    // the first of them to 0x7f gives at least 127 in either byte order, while the object holds a
    // name of four letters.
    ASSERT_NE(bytes.end(), name);
    *(name - 4) = 0x7f;
    // The stream is a temporary and closes at the end of this statement, so the dump below reads
    // the complete file. Binary mode keeps the bytes from being translated as text, and the file's
    // length stays what it was: only a count inside it is wrong.
    std::ofstream(folder.Path("built/scene"), std::ios::binary | std::ios::trunc).write(bytes.data(), std::streamsize(bytes.size()));
    LogCapture log;
    std::string text;
    EXPECT_FALSE(DumpDataFile(folder.Path("built/scene"), "scene", text));
    EXPECT_TRUE(log.Contains("scene: object 1 does not fit its stored layout"));
}
// Without type trees a script component's fields are described by no tree
// the dump has: dumping it refuses rather than leaving them out.
TEST(ContentText, DumpRefusesAScriptComponentOfAFileWithoutTypeTrees)
{
    ScratchFolder folder;
    // The build itself succeeds, since the builder gets the fields from the script's class. The
    // dump accepts object 1, a class of the engine, and stops at object 2. Files without type
    // trees that hold engine classes alone do go through the round trip, as the test of the file
    // settings shows.
    ASSERT_TRUE(BuildParts({{"scene.yaml", "file: scene\ntypeTrees: false\nobjects:\n"
                                           "  - {id: 1, class: MonoScript, m_ClassName: Shelf, m_AssemblyName: Game.dll}\n"
                                           "  - {id: 2, class: MonoBehaviour, m_Script: {id: 1}, capacity: 5}\n"}},
                           folder.Path("built")));
    LogCapture log;
    std::string text;
    EXPECT_FALSE(DumpDataFile(folder.Path("built/scene"), "scene", text));
    EXPECT_TRUE(log.Contains("scene: object 2 does not fit its stored layout"));
}
}  // namespace

namespace
{
TEST(ContentText, SkinnedRenderersKeepTheirBonesRootWeightsAndTheMeshsBlendShapes)
{
    // The renderer has one bone, transform 6, so the mesh has one bind pose and both vertices put
    // their full weight on bone index 0. The bone is defined after the renderer that names it. The
    // two frames of the blend shape differ on purpose: only the second gives a normal.
    FilledContent content(
        "file: data\nobjects:\n"
        "  - id: 1\n    class: Mesh\n    geometry:\n      positions: [[0, 0, 0], [0, 1, 0]]\n"
        "      boneWeights: [{weights: [1, 0, 0, 0], bones: [0, 0, 0, 0]}, {weights: [1, 0, 0, 0], bones: [0, 0, 0, "
        "0]}]\n"
        "      bindPoses: [[1, 0, 0, 0, 0, 1, 0, -1, 0, 0, 1, 0, 0, 0, 0, 1]]\n"
        "      blendShapes:\n        - name: Smile\n          frames:\n"
        "            - {fullWeight: 50, vertices: [{index: 1, vertex: [0, 0, -0.5]}]}\n"
        "            - {fullWeight: 100, vertices: [{index: 1, vertex: [0, 0, -1], normal: [0, 1, 0]}]}\n"
        "  - id: 2\n    class: GameObject\n    components:\n      - {id: 3, class: Transform}\n"
        "      - {id: 4, class: SkinnedMeshRenderer, m_Mesh: {id: 1}, m_Bones: [{id: 6}], m_RootBone: {id: 6},"
        " m_BlendShapeWeights: [50], m_Quality: 2, m_UpdateWhenOffscreen: true}\n"
        "  - id: 5\n    class: GameObject\n    components:\n      - {id: 6, class: Transform, m_Father: {id: 3}}\n");
    ASSERT_TRUE(content.filled);
    const SkinnedMeshRenderer& renderer = content.Get<SkinnedMeshRenderer>(4);
    // References are compared by instance ID, which the objects get while they are filled; the IDs
    // 1 and 6 of the text mean something only within the file.
    const int32_t bone = content.Get<Transform>(6).GetInstanceID();
    ASSERT_EQ(1u, renderer.GetBones().size());
    EXPECT_EQ(bone, renderer.GetBones()[0].GetInstanceID());
    EXPECT_EQ(bone, renderer.GetRootBoneInstanceID());
    EXPECT_EQ(content.Get<Mesh>(1).GetInstanceID(), renderer.GetMeshInstanceID());
    EXPECT_EQ(std::vector<float>({50.0f}),
              std::vector<float>(renderer.GetBlendShapeWeights().begin(), renderer.GetBlendShapeWeights().end()));
    EXPECT_EQ(2, renderer.GetQuality());
    EXPECT_TRUE(renderer.GetUpdateWhenOffscreen());
    const BlendShapeData& shapes = content.Get<Mesh>(1).GetBlendShapeData();
    ASSERT_EQ(1u, shapes.channels.size());
    EXPECT_EQ("Smile", shapes.channels[0].name);
    // The common CRC-32 of the name, which curves on "blendShape.Smile" bind by.
    EXPECT_EQ(0xC34B2C0Bu, shapes.channels[0].nameHash);
    // The channel's frames are stored flat: one entry in fullWeights and one in shapes for each,
    // in rising weight, so index 0 is the frame at 50 and index 1 the one at 100.
    EXPECT_EQ(2, shapes.channels[0].frameCount);
    ASSERT_EQ(2u, shapes.fullWeights.size());
    EXPECT_EQ(100.0f, shapes.fullWeights[1]);
    ASSERT_EQ(2u, shapes.shapes.size());
    EXPECT_FALSE(shapes.shapes[0].hasNormals);
    EXPECT_TRUE(shapes.shapes[1].hasNormals);
    // A shape does not hold its vertices but the index of its first one in the list all shapes
    // share, so the second frame's delta is reached through firstVertex.
    EXPECT_EQ(Vector3f(0, 0, -1), shapes.vertices[shapes.shapes[1].firstVertex].vertex);
    // The text gives no tangent deltas and no normal for the first frame: the
    // built data holds zeros there, never whatever the builder's memory held.
    EXPECT_EQ(Vector3f(0, 0, 0), shapes.vertices[shapes.shapes[0].firstVertex].normal);
    for (const BlendShapeVertex& vertex : shapes.vertices)
        EXPECT_EQ(Vector3f(0, 0, 0), vertex.tangent);
}

TEST(ContentText, LODGroupsListTheirLevelsAndRenderersByReference)
{
    // The group, object 3, names renderers that are defined after it, so these references run
    // forward in the text. Level 0 has two renderers, 6 and 9, and level 1 has one, 12; the
    // different counts would show a renderer that ended up in the wrong level.
    FilledContent content(
        "file: data\nobjects:\n"
        "  - id: 1\n    class: GameObject\n    components:\n      - {id: 2, class: Transform}\n"
        "      - id: 3\n        class: LODGroup\n        m_LocalReferencePoint: {x: 0, y: 0.5, z: 0}\n"
        "        m_Size: 2.5\n        m_FadeMode: 1\n        m_AnimateCrossFading: true\n"
        "        m_LODs:\n"
        "          - {screenRelativeHeight: 0.4, fadeTransitionWidth: 0.25, renderers: "
        "[{renderer: {id: 6}}, {renderer: {id: 9}}]}\n"
        "          - {screenRelativeHeight: 0.05, fadeTransitionWidth: 0, renderers: "
        "[{renderer: {id: 12}}]}\n"
        "  - id: 4\n    class: GameObject\n    components:\n"
        "      - {id: 5, class: Transform, m_Father: {id: 2}}\n      - {id: 6, class: MeshRenderer}\n"
        "  - id: 7\n    class: GameObject\n    components:\n"
        "      - {id: 8, class: Transform, m_Father: {id: 2}}\n      - {id: 9, class: MeshRenderer}\n"
        "  - id: 10\n    class: GameObject\n    components:\n"
        "      - {id: 11, class: Transform, m_Father: {id: 2}}\n      - {id: 12, class: MeshRenderer}\n");
    ASSERT_TRUE(content.filled);
    LODGroup& group = content.Get<LODGroup>(3);
    EXPECT_EQ(Vector3f(0, 0.5f, 0), group.GetLocalReferencePoint());
    EXPECT_EQ(2.5f, group.GetSize());
    EXPECT_EQ(LODGroup::kFadeCrossFade, group.GetFadeMode());
    EXPECT_TRUE(group.GetAnimateCrossFading());
    // The text says nothing about whether the group is enabled; this is the value of a fresh one.
    EXPECT_TRUE(group.GetEnabled());
    ASSERT_EQ(2, group.GetLODCount());
    // An exact comparison is right although 0.4 has no exact float: the text and the literal are
    // both rounded to the same nearest value.
    EXPECT_EQ(0.4f, group.GetLOD(0).screenRelativeHeight);
    EXPECT_EQ(0.25f, group.GetLOD(0).fadeTransitionWidth);
    ASSERT_EQ(2u, group.GetLOD(0).renderers.size());
    // The order within a level is that of the text, so each renderer is checked at its own index
    // and not just for being present.
    EXPECT_EQ(content.Get<MeshRenderer>(6).GetInstanceID(), group.GetLOD(0).renderers[0].renderer.GetInstanceID());
    EXPECT_EQ(content.Get<MeshRenderer>(9).GetInstanceID(), group.GetLOD(0).renderers[1].renderer.GetInstanceID());
    ASSERT_EQ(1u, group.GetLOD(1).renderers.size());
    EXPECT_EQ(content.Get<MeshRenderer>(12).GetInstanceID(), group.GetLOD(1).renderers[0].renderer.GetInstanceID());
}
}  // namespace
