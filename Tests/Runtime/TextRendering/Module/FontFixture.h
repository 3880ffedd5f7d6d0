// A fixture of the font tests: fonts made through the class registry and
// read from a stored form by the engine's own transfers, destroyed after
// each test.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "Runtime/Objects/ClassRegistration.h"
#include "Tests/Runtime/Objects/ObjectTransferRunner.h"
#include "Tests/Runtime/Serialize/ConvertingReadTestSupport.h"
#include "Tests/Runtime/TextRendering/Module/StoredFont.h"

inline constexpr int kAwakeFromLoad = 0;
// The line spacing the layout and text mesh tests give their static fonts.
inline constexpr float kFixtureLineHeight = 16.0f;
inline constexpr char kDejaVuSansFile[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline constexpr char kDejaVuSansBoldFile[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
inline constexpr char kLomaFile[] = "/usr/share/fonts/truetype/tlwg/Loma.ttf";

inline std::vector<char> FontFileBytes(const char* path)
{
    std::ifstream file(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

class FontFixture : public testing::Test
{
protected:
    ~FontFixture() override
    {
        for (Object* object : m_Objects)
            DestroySingleObject(object);
    }

    template <class T = Font>
    T& Make()
    {
        T* object = ProduceObject<T>();
        m_Objects.push_back(object);
        return *object;
    }

    // The stored value read by the plain binary read, then awoken.
    Font& Read(StoredFont& stored, bool swapped = false)
    {
        Font& font = Make();
        std::vector<uint8_t> bytes = WriteStored(stored);
        StoredReadResult result{};
        if (swapped)
        {
            TypeTree tree;
            GenerateTypeTree(stored, tree, kNoTransferInstructionFlags);
            EXPECT_TRUE(ReverseStoredByteOrder(tree.Root(), bytes.data(), bytes.size()));
            result = ReadStored<SwappedBinaryReadTransfer>(font, bytes, kNoTransferInstructionFlags, kMemFontId);
        }
        else
            result = ReadStored(font, bytes, kNoTransferInstructionFlags, kMemFontId);
        EXPECT_FALSE(result.corrupted);
        EXPECT_TRUE(result.atEnd) << "the font reads exactly the stored layout";
        font.AwakeFromLoad(kAwakeFromLoad);
        return font;
    }

    // The stored value of any version read through its type tree, then awoken.
    Font& ReadConverted(StoredFont& stored, bool bigEndian = false)
    {
        Font& font = Make();
        const StoredForm form = Store(stored, bigEndian);
        EXPECT_FALSE(ReadConverting(form, font, bigEndian).outOfBounds);
        font.AwakeFromLoad(kAwakeFromLoad);
        return font;
    }

    // A dynamic font of a font file's bytes.
    static StoredFont DynamicFont(const char* path, std::vector<std::string> names = {})
    {
        StoredFont stored;
        stored.m_ConvertCase = Font::kDynamicConvertCase;
        stored.m_FontData = FontFileBytes(path);
        stored.m_FontNames = std::move(names);
        return stored;
    }

    static StoredFont StaticFont(std::vector<CharacterInfo> records)
    {
        StoredFont stored;
        stored.m_CharacterRects = std::move(records);
        return stored;
    }

    std::vector<Object*> m_Objects;
};
