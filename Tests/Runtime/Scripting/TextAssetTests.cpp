// Text assets and script assets in their stored forms: counted text that
// may hold zero bytes, 4-byte padding, the type tree, an older tree without
// the path, and the converting read of a version-1 script asset.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Runtime/Mono/MonoScriptTransfer.h"
#include "Runtime/Objects/ClassInfo.h"
#include "Runtime/Scripting/TextAssetTransfer.h"
#include "Runtime/Shaders/CGProgram.h"
#include "Runtime/Shaders/Shader.h"
#include "Tests/Runtime/Numerics/TypeTreeLines.h"
#include "Tests/Runtime/Serialize/ConvertingReadTestSupport.h"
#include "Tests/Support/LogCapture.h"

namespace
{
using ScriptString = TextAsset::ScriptString;

// Checks the exact bytes of text and script assets, what a read gives back, and how older layouts
// arrive in the present classes. WriteToBytes and ReadFromBytes cover the plain binary form. Older
// layouts are small structs that carry the type name of the class they precede; Store writes them
// and ReadConverting reads the result into a TextAsset or MonoScript. Text takes an explicit
// length, because the strings under test may contain zero bytes.
ScriptString Text(const char* bytes, size_t count) { return ScriptString(bytes, count); }

// Copies the bytes instead of casting the pointer, so the offset need not be aligned. The caller
// must make sure that four bytes are there.
int32_t ReadInt(const DynamicArray<uint8_t>& bytes, size_t offset)
{
    int32_t value = 0;
    std::memcpy(&value, bytes.data() + offset, sizeof(value));
    return value;
}

// A text asset as stored before the path was added.
struct TextAssetWithoutPath
{
    // The same type name as the present class, so that the stored tree differs from it just in the
    // missing field.
    static const char* GetTypeString() { return "TextAsset"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(name, "m_Name", kMetaHidden);
        transfer.Transfer(script, "m_Script", kMetaHidden | kMetaTextHoldsBytes);
    }
    ScriptString name;
    ScriptString script;
};

// A script asset of class version 1, with its assembly identifier.
struct MonoScriptVersion1
{
    static const char* GetTypeString() { return "MonoScript"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // Marks the stored layout as version 1, which is how the read into MonoScript can tell
        // that it has an assembly identifier to convert.
        transfer.SetVersion(1);
        transfer.Transfer(name, "m_Name", kMetaHidden);
        transfer.Transfer(className, "m_ClassName");
        transfer.Transfer(nameSpace, "m_Namespace");
        transfer.Transfer(assemblyIdentifier, "m_AssemblyIdentifier");
    }
    ScriptString name;
    ScriptString className = "Spinner";
    // A recognisable value: the conversion replaces it for some identifiers and leaves it alone
    // for others.
    ScriptString nameSpace = "Kept";
    ScriptString assemblyIdentifier;
};

TEST(TextAsset, ZeroBytesInTheTextRoundTripByteForByte)
{
    TextAsset written(kMemBaseObjectId, kCreateAndRegister);
    // The length must be given, since the first byte is zero and a plain C string would end there
    // as an empty one.
    const ScriptString bytes = Text("\0a\0\0b\0", 6);
    written.SetText(bytes);
    written.SetPathName("Assets/Data.bytes");
    const DynamicArray<uint8_t> stored = WriteToBytes(written);

    TextAsset read(kMemBaseObjectId, kCreateAndRegister);
    ReadResult result = ReadFromBytes<StreamedBinaryRead<false>>(read, stored);
    EXPECT_FALSE(result.outOfBounds);
    // Consuming exactly the stored size shows that no byte was left over, in particular after the
    // padding that follows the 6 text bytes.
    EXPECT_EQ(stored.size(), result.consumed);
    EXPECT_EQ(bytes, read.GetText());
    EXPECT_EQ(ScriptString("Assets/Data.bytes"), read.GetPathName());
    // Writing the read object again also catches differences that the getters would not show.
    const DynamicArray<uint8_t> again = WriteToBytes(read);
    EXPECT_TRUE(std::equal(stored.begin(), stored.end(), again.begin(), again.end()));
}

TEST(TextAsset, TextIsPaddedToFourBytesBeforeThePath)
{
    TextAsset asset(kMemBaseObjectId, kCreateAndRegister);
    asset.SetText(Text("hello", 5));
    asset.SetPathName("p");
    const DynamicArray<uint8_t> stored = WriteToBytes(asset);
    // m_Name: an empty count; m_Script: count, 5 bytes, 3 zero bytes.
    ASSERT_EQ(4u + 4u + 8u + 4u + 4u, stored.size());
    EXPECT_EQ(0, ReadInt(stored, 0));
    EXPECT_EQ(5, ReadInt(stored, 4));
    EXPECT_EQ(0, std::memcmp(stored.data() + 8, "hello\0\0\0", 8));
    // The empty name takes 4 bytes, the text count 4 and the padded text 8, so the count of the
    // path is at offset 16. Its single character is padded to 4 as well.
    EXPECT_EQ(1, ReadInt(stored, 16));
}

TEST(TextAsset, ACountBeyondTheDataFailsTheRead)
{
    LogCapture console;
    TextAsset asset(kMemBaseObjectId, kCreateAndRegister);
    asset.SetText(Text("abcd", 4));
    DynamicArray<uint8_t> stored = WriteToBytes(asset);
    const int32_t tooMany = 1 << 20;
    // Offset 4 is the count of m_Script, just after the empty name's count. The stored form has 16
    // bytes in all, far fewer than the 1048576 now claimed.
    std::memcpy(stored.data() + 4, &tooMany, sizeof(tooMany));

    TextAsset read(kMemBaseObjectId, kCreateAndRegister);
    ReadResult result = ReadFromBytes<StreamedBinaryRead<false>>(read, stored);
    EXPECT_TRUE(result.outOfBounds);
    // The text must not have been sized from the false count.
    EXPECT_LE(read.GetText().size(), stored.size());
    EXPECT_TRUE(console.Contains("is corrupted"));
}

TEST(TextAsset, TheTypeTreeHoldsTwoAlignedStrings)
{
    TextAsset asset(kMemBaseObjectId, kCreateAndRegister);
    TypeTree tree;
    GenerateTypeTree(asset, tree, 0);
    // Each line gives depth, type, name, byte size, flags and version. The m_Script node and all
    // its children carry the additional bit 0x4000000, which the other two strings lack.
    const std::vector<std::string> expected = {
        "0 TextAsset Base -1 0x8000 v1",
        "1 string m_Name -1 0x8001 v1",
        "2 Array Array -1 0x4001 v1 array",
        "3 int size 4 0x1 v1",
        "3 char data 1 0x1 v1",
        "1 string m_Script -1 0x4008001 v1",
        "2 Array Array -1 0x4004001 v1 array",
        "3 int size 4 0x4000001 v1",
        "3 char data 1 0x4000001 v1",
        "1 string m_PathName -1 0x8001 v1",
        "2 Array Array -1 0x4001 v1 array",
        "3 int size 4 0x1 v1",
        "3 char data 1 0x1 v1",
    };
    EXPECT_EQ(expected, TypeTreeLines(tree));
}

TEST(TextAsset, AnOlderTreeWithoutThePathLeavesItEmpty)
{
    TextAssetWithoutPath old;
    old.script = Text("x\0y", 3);
    const StoredForm form = Store(old, false);
    TextAsset read(kMemBaseObjectId, kCreateAndRegister);
    ConvertedRead result = ReadConverting(form, read, false);
    EXPECT_FALSE(result.outOfBounds);
    EXPECT_EQ(old.script, read.GetText());
    // The stored tree has no m_PathName, so the read has nothing to put there and the new object's
    // empty path remains.
    EXPECT_TRUE(read.GetPathName().empty());
}

TEST(MonoScript, AVersionOneScriptConvertsItsAssemblyIdentifier)
{
    struct Case
    {
        const char* identifier;
        const char* assemblyName;
        const char* nameSpace;
    };
    // The first two identifiers map to a fixed library and also replace the stored namespace.
    // "Game" is built into the library name "Assembly - Game.dll" and leaves the namespace "Kept"
    // as stored.
    const Case cases[] = {
        {"Moxel Engine Special", "MoxelEngine.dll", "MoxelEngine"},
        {"Moxel Editor Special", "MoxelEditor.dll", "MoxelEditor"},
        {"Game", "Assembly - Game.dll", "Kept"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.identifier);
        MonoScriptVersion1 old;
        old.assemblyIdentifier = c.identifier;
        const StoredForm form = Store(old, false);
        MonoScript script(kMemBaseObjectId, kCreateAndRegister);
        EXPECT_FALSE(ReadConverting(form, script, false).outOfBounds);
        EXPECT_EQ(ScriptString("Spinner"), script.GetScriptClassName());
        EXPECT_EQ(ScriptString(c.assemblyName), script.GetAssemblyName());
        EXPECT_EQ(ScriptString(c.nameSpace), script.GetNameSpace());
    }
}

TEST(MonoScript, TheStoredFormLeavesOutTheTextAndRoundTrips)
{
    MonoScript written(kMemBaseObjectId, kCreateAndRegister);
    written.SetScriptClassName("Spinner");
    written.SetNameSpace("Game");
    written.SetExecutionOrder(-3);
    // The text is set so that its absence can be seen: stored, it would add a count and 12
    // characters to the 49 bytes expected below.
    written.SetText(Text("never stored", 12));
    const DynamicArray<uint8_t> stored = WriteToBytes(written);
    // name, order, hash, three names ("Spinner" padded to 8), the flag.
    EXPECT_EQ(4u + 4u + 16u + 12u + 8u + 4u + 1u, stored.size());

    MonoScript read(kMemBaseObjectId, kCreateAndRegister);
    EXPECT_FALSE(ReadFromBytes<StreamedBinaryRead<false>>(read, stored).outOfBounds);
    EXPECT_EQ(-3, read.GetExecutionOrder());
    // The full name joins namespace and class name with a dot.
    EXPECT_EQ(std::string("Game.Spinner"), read.GetScriptFullClassName());
    EXPECT_TRUE(read.GetText().empty());
}
}  // namespace

namespace
{
TEST(TextAsset, ShadersAndProgramsAreTextAssetsThatKeepTheirText)
{
    for (int classID : {Shader::kClassID, CGProgram::kClassID})
    {
        const ClassInfo* info = Object::ClassIDToClassInfo(classID);
        ASSERT_NE(nullptr, info);
        ASSERT_NE(nullptr, info->base);
        // TextAsset must be the direct base, not just some ancestor.
        EXPECT_EQ(TextAsset::kClassID, info->base->classID);
        Object* produced = Object::Produce(classID, 0, kMemBaseObjectId, kCreateAndRegister);
        auto* asset = DynamicObjectCast<TextAsset>(produced);
        ASSERT_NE(nullptr, asset);
        // A shader answers whether it runs on a runtime shader of its own.
        EXPECT_EQ(classID == CGProgram::kClassID, asset->SetTextAndRefresh(Text("Shader \"Unlit\" {}", 17)));
        // The text is kept whichever answer SetTextAndRefresh gave, so a false result does not
        // mean that it was refused.
        EXPECT_EQ(Text("Shader \"Unlit\" {}", 17), asset->GetText());
        EXPECT_TRUE(asset->GetScriptClassName().empty());
        // Object::Produce made this object, so it has to be destroyed explicitly, unlike the local
        // assets in the other tests.
        DestroySingleObject(produced);
    }
}
}  // namespace
