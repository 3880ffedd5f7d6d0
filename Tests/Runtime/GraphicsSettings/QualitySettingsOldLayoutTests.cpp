// Quality settings stored in older layouts, read through the converting
// read: per-platform defaults (version 4), six named level fields (version
// 3, and version 2 without shadow projection), and the vertical-sync flag
// of a level's version 1.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/GraphicsSettings/QualitySettingsTransfer.h"
#include "Tests/Runtime/Player/ManagerTestSupport.h"
#include "Tests/Runtime/Serialize/ConvertingReadTestSupport.h"

namespace
{
// Small structs write quality settings in earlier layouts, and each test fills one and passes it
// to Convert, which reads it into a current QualitySettings. The outer structs declare themselves
// under the name QualitySettings and set the version they imitate, so the reader takes them for
// stored settings of that age. The tests then check the level list and the current index that
// result. Several of them first change the target, to show that a value came from the data and was
// not simply left there.
struct StoredQualityVersion4
{
    DECLARE_SERIALIZE(QualitySettings)
    int32_t m_DefaultStandaloneQuality = 5;
    int32_t m_DefaultWebPlayerQuality = 5;
    // The only default that is not 5, so a current index of 1 after reading can have come from no
    // other field.
    int32_t m_DefaultMobileQuality = 1;
    int32_t m_EditorQuality = 5;
    QualitySettings::LevelList m_QualitySettings;
};

template <class TransferFunction>
void StoredQualityVersion4::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(4);
    TRANSFER(m_DefaultStandaloneQuality);
    TRANSFER(m_DefaultWebPlayerQuality);
    TRANSFER(m_DefaultMobileQuality);
    TRANSFER(m_EditorQuality);
    TRANSFER(m_QualitySettings);
}

// Version 4 without the per-platform defaults.
struct StoredLevelsVersion4
{
    DECLARE_SERIALIZE(QualitySettings)
    QualitySettings::LevelList m_QualitySettings;
};

template <class TransferFunction>
void StoredLevelsVersion4::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(4);
    TRANSFER(m_QualitySettings);
}

// Versions 3 and 2: one field per level, named after it.
template <int16_t Version>
struct StoredNamedLevels
{
    // A plain array and not a stored list: Transfer writes each element as a field of its own.
    DECLARE_SERIALIZE(QualitySettings)
    QualitySetting levels[QualitySettings::kDefaultLevelCount];
};

template <int16_t Version>
template <class TransferFunction>
void StoredNamedLevels<Version>::Transfer(TransferFunction& transfer)
{
    // Versions 3 and 2 share this function, so the number set here is the only thing that differs
    // between them.
    transfer.SetVersion(Version);
    // These are the stored field names. Their order must match the level indices, and there must
    // be kDefaultLevelCount of them, since the loop indexes both arrays together.
    const char* const names[] = {"Fastest", "Fast", "Simple", "Good", "Beautiful", "Fantastic"};
    for (int i = 0; i < QualitySettings::kDefaultLevelCount; ++i)
        transfer.Transfer(levels[i], names[i]);
}

// A level of version 1: the vertical sync was a flag.
struct StoredLevelVersion1
{
    // Gives the struct the type name of a current level, so its data is matched as an old
    // QualitySetting.
    static const char* GetTypeString() { return "QualitySetting"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TRANSFER(name);
        TRANSFER(pixelLightCount);
        TRANSFER(syncToVBL);
        // The flag above takes a single byte, so the stream is padded before the next level in the
        // list begins.
        transfer.Align();
    }
    CoreString name;
    int32_t pixelLightCount = 0;
    bool syncToVBL = false;
};

struct StoredQualityWithLevelVersion1
{
    DECLARE_SERIALIZE(QualitySettings)
    int32_t m_CurrentQuality = 0;
    std::vector<StoredLevelVersion1> m_QualitySettings;
};

template <class TransferFunction>
void StoredQualityWithLevelVersion1::Transfer(TransferFunction& transfer)
{
    // The settings are at version 5 and only their levels are old: StoredLevelVersion1 sets no
    // version of its own.
    transfer.SetVersion(5);
    TRANSFER(m_CurrentQuality);
    TRANSFER(m_QualitySettings);
}

std::vector<std::string> LevelNames(const QualitySettings& settings)
{
    std::vector<std::string> names;
    for (const QualitySetting& level : settings.GetLevels())
        names.push_back(level.name.c_str());
    return names;
}

const std::vector<std::string> kDefaultNames = {"Fastest", "Fast", "Simple", "Good", "Beautiful", "Fantastic"};

// Adds nothing to InstalledConverters and only gives these tests their own suite name.
class QualitySettingsOldLayout : public InstalledConverters
{
};

TEST_F(QualitySettingsOldLayout, Version4StartsOnTheMobileDefaultAndRenamesSixLevels)
{
    StoredQualityVersion4 stored;
    for (int i = 0; i < 6; ++i)
    {
        stored.m_QualitySettings.push_back(QualitySetting());
        // The levels are named "0" to "5" with light counts 10 to 15, so names and contents can be
        // followed separately.
        stored.m_QualitySettings.back().name = std::to_string(i).c_str();
        stored.m_QualitySettings.back().pixelLightCount = 10 + i;
    }
    LocalManager<QualitySettings> settings;
    Convert(stored, *settings, false);
    EXPECT_EQ(kDefaultNames, LevelNames(*settings));
    EXPECT_EQ(1, settings->GetCurrentIndex());
    // Level 3 keeps its stored count, 10 + 3 = 13: having exactly six levels replaces the names
    // but not the values.
    EXPECT_EQ(13, settings->GetLevels()[3].pixelLightCount);
}

TEST_F(QualitySettingsOldLayout, Version4KeepsNamesOfOtherCountsAndDefaultsTheMobileLevel)
{
    StoredLevelsVersion4 stored;
    // Two levels are not the six of the default set, so their names stay as stored, even the empty
    // one.
    stored.m_QualitySettings.resize(2);
    stored.m_QualitySettings[1].name = "Mine";
    LocalManager<QualitySettings> settings;
    Convert(stored, *settings, true);
    EXPECT_EQ((std::vector<std::string>{"", "Mine"}), LevelNames(*settings));
    // No mobile default was stored, so the read uses kSimple, not the last level that fresh
    // settings start on.
    EXPECT_EQ(QualitySettings::kSimple, settings->GetCurrentIndex());
}

TEST_F(QualitySettingsOldLayout, Version3ReadsSixNamedFieldsOverTheDefaults)
{
    StoredNamedLevels<3> stored;
    for (int i = 0; i < QualitySettings::kDefaultLevelCount; ++i)
        stored.levels[i] = QualitySettings::MakeDefaultLevel(static_cast<QualitySettings::DefaultLevel>(i));
    stored.levels[4].vSyncCount = 2;
    stored.levels[0].shadowProjection = 1;
    LocalManager<QualitySettings> settings;
    // The target is cut to one level beforehand, so finding all six afterwards shows that the read
    // does not depend on how many were there.
    settings->GetLevels().resize(1);
    Convert(stored, *settings, false);
    EXPECT_EQ(kDefaultNames, LevelNames(*settings));
    EXPECT_EQ(2, settings->GetLevels()[4].vSyncCount);
    EXPECT_EQ(1, settings->GetLevels()[0].shadowProjection);
    EXPECT_EQ(QualitySettings::kSimple, settings->GetCurrentIndex());
}

TEST_F(QualitySettingsOldLayout, Version2LevelsUseTheFirstShadowProjection)
{
    StoredNamedLevels<2> stored;
    LocalManager<QualitySettings> settings;
    Convert(stored, *settings, false);
    ASSERT_EQ(6u, settings->GetLevels().size());
    // Fresh settings have a shadow projection of 1 in each level, so a 0 here comes from reading
    // the old data.
    for (const QualitySetting& level : settings->GetLevels())
        EXPECT_EQ(0, level.shadowProjection);
}

TEST_F(QualitySettingsOldLayout, LevelVersion1VerticalSyncFlag)
{
    StoredQualityWithLevelVersion1 stored;
    stored.m_QualitySettings.resize(2);
    stored.m_QualitySettings[0].syncToVBL = true;
    stored.m_QualitySettings[0].pixelLightCount = 3;
    LocalManager<QualitySettings> settings;
    // Set to 2 in the target so that the 0 expected below proves a cleared flag is written as a
    // count of 0 and not passed over. A set flag becomes 1, as level 0 shows.
    settings->GetLevels()[1].vSyncCount = 2;
    Convert(stored, *settings, false);
    // Fresh settings hold six levels, so the stored list replaces the old one and is not merged
    // into it.
    ASSERT_EQ(2u, settings->GetLevels().size());
    EXPECT_EQ(1, settings->GetLevels()[0].vSyncCount);
    EXPECT_EQ(3, settings->GetLevels()[0].pixelLightCount);
    EXPECT_EQ(0, settings->GetLevels()[1].vSyncCount);
}
}  // namespace
