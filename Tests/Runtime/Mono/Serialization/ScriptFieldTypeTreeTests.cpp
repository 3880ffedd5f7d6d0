// The type trees that script fields describe themselves with: node names,
// types, sizes, versions, meta flags and alignment marks.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Platform/ScriptRuntime/ClassOf.h"
#include "Platform/ScriptRuntime/ObjectAllocation.h"
#include "Runtime/Mono/Serialization/TransferScriptFields.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"
#include "ScriptFieldFixtures.h"
#include "Tests/Runtime/Mono/Glue/LoadedMonoManager.h"
#include "Tests/Support/LogCapture.h"

namespace
{
using namespace fieldfixtures;

// Each constant is a single bit of a node's m_MetaFlag, so masking with it and comparing to zero
// tells whether the bit is set.
constexpr uint32_t kScriptField = 0x800;
constexpr uint32_t kBoolean = 0x100;
constexpr uint32_t kCharacter = 0x2000000;
constexpr uint32_t kAlignAfter = 0x4000;
constexpr uint32_t kCompoundMath = 0x200000;

// Looks at direct children only and returns the first match. A miss fails the test without
// stopping it and gives a null iterator, so a caller that goes on to read the node should assert
// on it first.
TypeTreeIterator FindChild(const TypeTreeIterator& parent, const char* name)
{
    for (TypeTreeIterator child = parent.Children(); !child.IsNull(); child = child.Next())
    {
        if (std::strcmp(child.Name(), name) == 0)
            return child;
    }
    ADD_FAILURE() << "no child " << name << " under " << parent.Name();
    return TypeTreeIterator();
}

// Gives each direct child as "name:type" in stored order, so one comparison checks names, types,
// order and count.
std::vector<std::string> ChildNames(const TypeTreeIterator& parent)
{
    std::vector<std::string> names;
    for (TypeTreeIterator child = parent.Children(); !child.IsNull(); child = child.Next())
        names.push_back(std::string(child.Name()) + ":" + child.Type());
    return names;
}

class ScriptFieldTypeTree : public testing::Test
{
protected:
    // The iterator returned points into the fixture's tree, so it is of use only while that tree
    // is left alone. A test that describes a second script replaces the tree first.
    template <class Script>
    TypeTreeIterator Describe(Script* script)
    {
        TypeTreeTransfer transfer(tree, 0, nullptr, 0);
        // The script's fields need a parent node. This opens the "Base" root they are added under,
        // and EndField closes it.
        transfer.BeginField("Base", "MonoBehaviour", nullptr, kNoTransferMetaFlags);
        TransferScriptFields(transfer, script, ostrac::ClassOf<Script>(), nullptr);
        transfer.EndField();
        return tree.Root();
    }

    LogCapture log{LogCaptureHooks::kConsole};
    LoadedMonoManager manager{{"MoxelEngine.dll", "Game.dll"}};
    TypeTree tree;
};

TEST_F(ScriptFieldTypeTree, ScalarsAreNamedByTheirStoredTypesAndSmallOnesAlign)
{
    Ref<AllFields> script = ostrac::New<AllFields>();
    const TypeTreeIterator root = Describe(script.Get());
    const struct
    {
        const char* field;
        const char* type;
        int32_t size;
        // True for the one-byte and two-byte types, whose nodes must carry the align-after bit.
        // The types of four and eight bytes must not carry it.
        bool aligns;
    } cases[] = {
        {"flag", "UInt8", 1, true},         {"tiny", "SInt8", 1, true},
        {"byte", "UInt8", 1, true},         {"shortValue", "SInt16", 2, true},
        {"ushortValue", "UInt16", 2, true}, {"letter", "UInt16", 2, true}, {"number", "int", 4, false},
        {"unsignedNumber", "unsigned int", 4, false}, {"bigNumber", "SInt64", 8, false},
        {"unsignedBig", "UInt64", 8, false}, {"ratio", "float", 4, false},
        {"precise", "double", 8, false},    {"small", "UInt8", 1, true},
    };
    for (const auto& testCase : cases)
    {
        SCOPED_TRACE(testCase.field);
        const TypeTreeIterator node = FindChild(root, testCase.field);
        ASSERT_FALSE(node.IsNull());
        EXPECT_STREQ(testCase.type, node.Type());
        EXPECT_EQ(testCase.size, node.GetNode().m_ByteSize);
        EXPECT_NE(0u, node.GetNode().m_MetaFlag & kScriptField);
        EXPECT_EQ(testCase.aligns, (node.GetNode().m_MetaFlag & kAlignAfter) != 0);
    }
    // A bool and a byte are both stored as "UInt8", and a character and an unsigned short both as
    // "UInt16". Only the meta flag tells them apart, so each pair is checked both ways.
    EXPECT_NE(0u, FindChild(root, "flag").GetNode().m_MetaFlag & kBoolean);
    EXPECT_EQ(0u, FindChild(root, "byte").GetNode().m_MetaFlag & kBoolean);
    EXPECT_NE(0u, FindChild(root, "letter").GetNode().m_MetaFlag & kCharacter);
    EXPECT_EQ(0u, FindChild(root, "ushortValue").GetNode().m_MetaFlag & kCharacter);
}

TEST_F(ScriptFieldTypeTree, LeftOutFieldsHaveNoNode)
{
    Ref<AllFields> script = ostrac::New<AllFields>();
    const std::vector<std::string> names = ChildNames(Describe(script.Get()));
    // The reasons differ: enums of a refused width, a read-only field, one marked as not
    // serialized, private fields without the attribute, and a static. The last two names are not
    // fields that AllFields itself declares.
    for (const char* absent : {"refusedShort", "refusedLong", "readOnlyValue", "notSerialized", "hidden", "s_Static",
                               "beforeCalls", "m_InstanceID", "m_CachedPtr"})
    {
        // rfind with position 0 returns 0 only if the entry starts with the text. The colon makes
        // the whole name count: "hidden:" matches "hidden:int" but would not match
        // "hiddenMore:int".
        for (const std::string& name : names)
            EXPECT_NE(0u, name.rfind(std::string(absent) + ":", 0)) << absent;
    }
    // Private as well, but registered with SerializeField, so it must be there.
    EXPECT_NE(names.end(), std::find(names.begin(), names.end(), "shown:int"));
}

TEST_F(ScriptFieldTypeTree, EngineValueTypesReferencesAndStylesHaveTheirStoredShapes)
{
    Ref<AllFields> script = ostrac::New<AllFields>();
    const TypeTreeIterator root = Describe(script.Get());

    const TypeTreeIterator position = FindChild(root, "position");
    EXPECT_STREQ("Vector3f", position.Type());
    EXPECT_NE(0u, position.GetNode().m_MetaFlag & kCompoundMath);
    EXPECT_EQ((std::vector<std::string>{"x:float", "y:float", "z:float"}), ChildNames(position));

    const TypeTreeIterator matrix = FindChild(root, "matrix");
    EXPECT_STREQ("Matrix4x4f", matrix.Type());
    const std::vector<std::string> elements = ChildNames(matrix);
    ASSERT_EQ(16u, elements.size());
    // The elements go row by row, at index row * 4 + column: e01 is 0 * 4 + 1 = 1 and e10 is 1 * 4
    // + 0 = 4.
    EXPECT_EQ("e01:float", elements[1]);
    EXPECT_EQ("e10:float", elements[4]);

    const TypeTreeIterator tint = FindChild(root, "tint");
    EXPECT_STREQ("ColorRGBA", tint.Type());
    // The tint and the float color below share the type name "ColorRGBA". What sets the tint apart
    // is version 2 and a single packed integer in place of four floats.
    EXPECT_EQ(2, tint.GetNode().m_Version);
    EXPECT_EQ((std::vector<std::string>{"rgba:unsigned int"}), ChildNames(tint));

    const TypeTreeIterator mask = FindChild(root, "mask");
    EXPECT_STREQ("BitField", mask.Type());
    EXPECT_EQ(2, mask.GetNode().m_Version);
    // Masking and comparing with the same value asks for both bits to be set and leaves the others
    // open.
    EXPECT_EQ(0x400001u, FindChild(mask, "m_Bits").GetNode().m_MetaFlag & 0x400001u);

    const TypeTreeIterator texture = FindChild(root, "texture");
    // A script field's reference type has a "$" before the class name. The native style's own
    // references, such as "PPtr<Font>" below, have none.
    EXPECT_STREQ("PPtr<$Texture2D>", texture.Type());
    EXPECT_EQ((std::vector<std::string>{"m_FileID:int", "m_PathID:SInt64"}), ChildNames(texture));

    const TypeTreeIterator style = FindChild(root, "style");
    EXPECT_STREQ("GUIStyle", style.Type());
    const std::vector<std::string> members = ChildNames(style);
    // Asserted first because the checks below index up to 25. Between m_Normal at 1 and m_Border
    // at 9 lie the style states, eight with m_Normal, which agrees with the eight backgrounds that
    // the remap test visits.
    ASSERT_EQ(26u, members.size());
    EXPECT_EQ("m_Name:string", members[0]);
    EXPECT_EQ("m_Normal:GUIStyleState", members[1]);
    EXPECT_EQ("m_Border:RectOffset", members[9]);
    EXPECT_EQ("m_Font:PPtr<Font>", members[13]);
    EXPECT_EQ("m_StretchHeight:bool", members[25]);
    EXPECT_EQ((std::vector<std::string>{"m_Background:PPtr<Texture2D>", "m_TextColor:ColorRGBA"}),
              ChildNames(FindChild(style, "m_Normal")));

    EXPECT_STREQ("AnimationCurve", FindChild(root, "curve").Type());
    EXPECT_STREQ("GradientNEW", FindChild(root, "gradient").Type());
    EXPECT_EQ((std::vector<std::string>{"m_Left:int", "m_Right:int", "m_Top:int", "m_Bottom:int"}),
              ChildNames(FindChild(root, "offset")));
    EXPECT_STREQ("Vector2f", FindChild(root, "uv").Type());
    EXPECT_EQ((std::vector<std::string>{"x:float", "y:float", "z:float", "w:float"}),
              ChildNames(FindChild(root, "tangent")));
    const TypeTreeIterator area = FindChild(root, "area");
    EXPECT_STREQ("Rectf", area.Type());
    EXPECT_EQ(2, area.GetNode().m_Version);
    EXPECT_NE(0u, FindChild(root, "rotation").GetNode().m_MetaFlag & kCompoundMath);
    EXPECT_EQ((std::vector<std::string>{"m_Center:Vector3f", "m_Extent:Vector3f"}), ChildNames(FindChild(root, "box")));
    const TypeTreeIterator color = FindChild(root, "color");
    EXPECT_STREQ("ColorRGBA", color.Type());
    EXPECT_EQ((std::vector<std::string>{"r:float", "g:float", "b:float", "a:float"}), ChildNames(color));
}

TEST_F(ScriptFieldTypeTree, ArraysAndListsShareOneShapeAndNestedClassesNameTheirClass)
{
    Ref<FieldArrays> arrays = ostrac::New<FieldArrays>();
    const TypeTreeIterator arraysRoot = Describe(arrays.Get());
    // One field is a list and the other an array, yet both must give the same nodes, so stored
    // data does not tell which of them the script declares.
    for (const char* field : {"values", "floats"})
    {
        SCOPED_TRACE(field);
        const TypeTreeIterator node = FindChild(arraysRoot, field);
        EXPECT_STREQ("vector", node.Type());
        const TypeTreeIterator array = FindChild(node, "Array");
        EXPECT_EQ((std::vector<std::string>{"size:int", "data:float"}), ChildNames(array));
    }

    // Describe adds to the fixture's tree, so the second script gets an empty one. Iterators into
    // the first tree are not used after this.
    tree = TypeTree();
    Ref<AllFields> script = ostrac::New<AllFields>();
    const TypeTreeIterator root = Describe(script.Get());
    EXPECT_STREQ("FieldInner", FindChild(root, "inner").Type());
    const TypeTreeIterator holders = FindChild(root, "holders");
    // An array of a nested class takes the element's class name where an array of floats says
    // "vector". The element node itself is then called "Generic Mono".
    EXPECT_STREQ("FieldHolder", holders.Type());
    const TypeTreeIterator data = FindChild(FindChild(holders, "Array"), "data");
    EXPECT_STREQ("Generic Mono", data.Type());
    // The holder's reference to its own class is left out, which keeps the description finite.
    EXPECT_EQ((std::vector<std::string>{"value:int"}), ChildNames(data));
    const TypeTreeIterator names = FindChild(FindChild(FindChild(root, "names"), "Array"), "data");
    EXPECT_STREQ("string", names.Type());
    // A description makes no objects in the script.
    EXPECT_FALSE(script->holders);
}
TEST_F(ScriptFieldTypeTree, AReferenceTypeNameKeepsAClassNameOfAnyLength)
{
    Ref<LongReference> script = ostrac::New<LongReference>();
    const TypeTreeIterator texture = FindChild(Describe(script.Get()), "texture");
    // The whole type name is compared, so a name cut short at any length fails, as does a missing
    // closing bracket.
    EXPECT_EQ(std::string("PPtr<$") + kLongTextureName + ">", texture.Type());
}
} // namespace
