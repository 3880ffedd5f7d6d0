// CGProgram: a text asset of its own class whose stored form is exactly a
// TextAsset's; one read from stored bytes has the text and an empty name.
#include <gtest/gtest.h>

#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Scripting/TextAssetTransfer.h"
#include "Runtime/Shaders/CGProgram.h"
#include "Tests/Runtime/Objects/ObjectTransferRunner.h"

namespace
{
TEST(CGProgram, IsStoredAsATextAssetAndAnswersAnEmptyName)
{
    TextAsset* text = ProduceObject<TextAsset>();
    text->SetName("Lighting.cginc");
    text->SetText(TextAsset::ScriptString("half4 frag() { return 1; }"));
    CGProgram* program = ProduceObject<CGProgram>();
    EXPECT_EQ(DescribeTypeTreeOf(*text).size(), DescribeTypeTreeOf(*program).size());

    const std::vector<uint8_t> bytes =
        WriteStoredWith([&](BinaryWriteTransfer& transfer) { text->VirtualTransferWrite(transfer); });
    StreamedBinaryRead<false> read(kNoTransferInstructionFlags, kMemBaseObjectId);
    const StoredReadResult result = ReadStoredWith(read, *program, bytes);
    EXPECT_TRUE(result.atEnd);
    EXPECT_EQ(text->GetText(), program->GetText());
    EXPECT_STREQ("", program->GetName());
    EXPECT_EQ(CGProgram::kClassID, program->GetClassIDVirtual());
    DestroySingleObject(text);
    DestroySingleObject(program);
}
}  // namespace
