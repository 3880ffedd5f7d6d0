// A text's font settings: the defaults a new text starts from against the
// all-zero new record, and the stored form read back: the sizes clamped
// after loading, and data stored under the fields' former names.
#include <gtest/gtest.h>

#include <cstdint>

#include "Managed/Engine/MonoBehaviour.h"
#include "Managed/Engine/SerializationAttributes.h"
#include "Managed/EngineUI/FontData.h"
#include "Platform/ScriptRuntime/ObjectAllocation.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "Tests/Runtime/Mono/Glue/LoadedMonoManager.h"
#include "Tests/Runtime/Mono/Serialization/ScriptFieldStreams.h"

namespace fontdatatest
{
using MoxelEngine::FontStyle;
using MoxelEngine::TextAnchor;
using MoxelEngine::UI::FontData;

// The settings as earlier scripts stored them: four fields under the
// names they had then, beside the sizes under their current ones.
namespace former
{
class FontData : public ostrac::Object
{
public:
    int32_t fontSize = 0;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool richText = false;
    int32_t m_MinSize = 0;
    int32_t m_MaxSize = 0;
};
}  // namespace former

// A component holding the settings in the stored form given.
template <class Settings>
class FontHolder : public MoxelEngine::MonoBehaviour
{
public:
    ostrac::Ref<Settings> m_FontData = ostrac::New<Settings>();
};
using CurrentHolder = FontHolder<FontData>;
using FormerHolder = FontHolder<former::FontData>;
}  // namespace fontdatatest

OSTRAC_GAME_CLASS(fontdatatest::former::FontData, ostrac::Object)
{
    klass.Serializable();
    OSTRAC_FIELDS(fontSize, fontStyle, alignment, richText, m_MinSize, m_MaxSize);
}
OSTRAC_GAME_CLASS(fontdatatest::CurrentHolder, MoxelEngine::MonoBehaviour) { OSTRAC_FIELDS(m_FontData); }
OSTRAC_GAME_CLASS(fontdatatest::FormerHolder, MoxelEngine::MonoBehaviour) { OSTRAC_FIELDS(m_FontData); }

namespace fontdatatest
{
namespace
{
using ostrac::Ref;

// The stored forms move through memory with the script manager the player
// loads, which knows the UI library's assembly.
class FontSettings : public testing::Test
{
protected:
    LoadedMonoManager m_Manager{{"MoxelEngine.dll", "MoxelEngine.UI.dll", "Game.dll"}};
};

TEST_F(FontSettings, ANewTextStartsFromTheDefaultsWhileANewRecordIsZero)
{
    Ref<FontData> defaults = FontData::defaultFontData();
    EXPECT_EQ(nullptr, defaults->font().Get());
    EXPECT_EQ(14, defaults->fontSize());
    EXPECT_EQ(FontStyle::Normal, defaults->fontStyle());
    EXPECT_FALSE(defaults->bestFit());
    EXPECT_EQ(10, defaults->minSize());
    EXPECT_EQ(40, defaults->maxSize());
    EXPECT_EQ(TextAnchor::UpperLeft, defaults->alignment());
    EXPECT_TRUE(defaults->richText());
    EXPECT_EQ(MoxelEngine::HorizontalWrapMode::Wrap, defaults->horizontalOverflow());
    EXPECT_EQ(MoxelEngine::VerticalWrapMode::Truncate, defaults->verticalOverflow());
    EXPECT_EQ(1.0f, defaults->lineSpacing());
    defaults->set_fontSize(20);
    EXPECT_EQ(14, FontData::defaultFontData()->fontSize()) << "each call makes a record of its own";

    Ref<FontData> blank = ostrac::New<FontData>();
    EXPECT_EQ(0, blank->fontSize());
    EXPECT_EQ(0, blank->maxSize());
    EXPECT_FALSE(blank->richText());
    EXPECT_EQ(0.0f, blank->lineSpacing());
    blank->set_fontSize(500);
    EXPECT_EQ(500, blank->fontSize()) << "code stores any size";
}

TEST_F(FontSettings, StoredSizesAreClampedIntoTheirRangeWhenRead)
{
    struct Case
    {
        int32_t stored;
        int32_t read;
    };
    const Case cases[] = {{500, 300}, {-3, 0}, {300, 300}, {0, 0}, {17, 17}};
    Ref<CurrentHolder> stored = ostrac::New<CurrentHolder>();
    Ref<CurrentHolder> read = ostrac::New<CurrentHolder>();
    for (const Case& c : cases)
    {
        stored->m_FontData->set_fontSize(c.stored);
        stored->m_FontData->set_minSize(c.stored);
        stored->m_FontData->set_maxSize(c.stored);
        ASSERT_TRUE(ConvertScriptFields(*stored, *read));
        EXPECT_EQ(c.read, read->m_FontData->fontSize()) << "stored " << c.stored;
        EXPECT_EQ(c.read, read->m_FontData->minSize()) << "stored " << c.stored;
        EXPECT_EQ(c.read, read->m_FontData->maxSize()) << "stored " << c.stored;
    }
}

TEST_F(FontSettings, SettingsStoredUnderTheirFormerNamesAreRead)
{
    Ref<FormerHolder> stored = ostrac::New<FormerHolder>();
    stored->m_FontData->fontSize = 24;
    stored->m_FontData->fontStyle = FontStyle::BoldAndItalic;
    stored->m_FontData->alignment = TextAnchor::LowerRight;
    stored->m_FontData->richText = true;
    stored->m_FontData->m_MaxSize = 500;
    Ref<CurrentHolder> read = ostrac::New<CurrentHolder>();

    ASSERT_TRUE(ConvertScriptFields(*stored, *read));
    EXPECT_EQ(24, read->m_FontData->fontSize());
    EXPECT_EQ(FontStyle::BoldAndItalic, read->m_FontData->fontStyle());
    EXPECT_EQ(TextAnchor::LowerRight, read->m_FontData->alignment());
    EXPECT_TRUE(read->m_FontData->richText());
    EXPECT_EQ(300, read->m_FontData->maxSize()) << "clamped after a read under former names too";
}
}  // namespace
}  // namespace fontdatatest
