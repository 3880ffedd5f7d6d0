// The stored input settings: the axis layout byte by byte, round trips in
// both byte orders, key names resolved on read, non-finite floats from
// outside, the type tree, and old settings gaining the submit and cancel
// axes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "Runtime/Input/InputManagerTransfer.h"
#include "Tests/Runtime/Player/ManagerTestSupport.h"
#include "Tests/Runtime/Serialize/ConvertingReadTestSupport.h"
#include "Tests/Support/NonFiniteFloats.h"

namespace
{

// Stored input settings of a chosen class version, as a plain value.
template <int16_t Version>
struct StoredInputSettings
{
    DECLARE_SERIALIZE(InputManager)
    InputManager::AxisList m_Axes;
};

template <int16_t Version>
template <class TransferFunction>
void StoredInputSettings<Version>::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(Version);
    transfer.Transfer(m_Axes, "m_Axes", kMetaScriptVisible);
}

// Same stored fields: both axes write the same bytes.
void ExpectSameStoredAxis(InputAxis expected, InputAxis actual)
{
    EXPECT_EQ(ToVector(WriteToBytes(expected)), ToVector(WriteToBytes(actual)));
    EXPECT_EQ(expected.GetNameHash(), actual.GetNameHash());
}

InputAxis MakeWheelAxis()
{
    InputAxis axis("Zoom");
    axis.descriptiveName = "In";
    axis.descriptiveNegativeName = "Out";
    axis.MakeMouseAxis(2);
    axis.positiveButton = StringToKey("joystick 3 button 7");
    axis.altNegativeButton = StringToKey("[+]");
    axis.joyNum = 4;
    axis.invert = true;
    axis.value = 0.7f;
    axis.rawValue = -0.3f;
    return axis;
}

TEST(InputSettingsTransfer, JumpAxisTakes68Bytes)
{
    LocalManager<InputManager> input;
    InputAxis& jump = input->GetAxes()[5];
    ASSERT_STREQ("Jump", jump.GetName().c_str());
    const DynamicArray<uint8_t> bytes = WriteToBytes(jump);
    ASSERT_EQ(68u, bytes.size());
    // Name, two empty descriptions, the empty negative button, then "space".
    int32_t length = 0;
    std::memcpy(&length, bytes.data() + 20, sizeof(length));
    EXPECT_EQ(5, length);
    EXPECT_EQ(0, std::memcmp(bytes.data() + 24, "space\0\0\0", 8));
    float gravity = 0;
    std::memcpy(&gravity, bytes.data() + 40, sizeof(gravity));
    EXPECT_EQ(1000.0f, gravity);
}

class InputSettingsRoundTrip : public testing::TestWithParam<bool>
{
};

TEST_P(InputSettingsRoundTrip, AxesReadBackWithKeyNamesResolvedAndRuntimeValuesUnstored)
{
    LocalManager<InputManager> written;
    written->GetAxes().push_back(MakeWheelAxis());
    InputAxis unnamed("Unnamed");
    unnamed.MakeKeyAxis(65, 0, 297, StringToKey("z"));  // 65 and 297 have no names
    written->GetAxes().push_back(unnamed);

    const DynamicArray<uint8_t> file = WriteSingleObjectFile(*written, InputManager::kClassID, GetParam());
    LocalManager<InputManager> read;
    const ManagerReadResult result = ReadSingleObjectFile(file, *read);
    ASSERT_TRUE(result.read);
    EXPECT_FALSE(result.converted);

    ASSERT_EQ(written->GetAxes().size(), read->GetAxes().size());
    for (size_t i = 0; i < read->GetAxes().size(); ++i)
    {
        SCOPED_TRACE(i);
        if (i + 1 == read->GetAxes().size())
        {
            const InputAxis& back = read->GetAxes()[i];
            EXPECT_EQ(0, back.positiveButton);
            EXPECT_EQ(0, back.altPositiveButton);
            EXPECT_EQ(StringToKey("z"), back.altNegativeButton);
            continue;
        }
        ExpectSameStoredAxis(written->GetAxes()[i], read->GetAxes()[i]);
    }
    const InputAxis& wheel = read->GetAxes()[read->GetAxes().size() - 2];
    EXPECT_EQ(0.0f, wheel.value);
    EXPECT_EQ(0.0f, wheel.rawValue);
}

INSTANTIATE_TEST_SUITE_P(InputSettings, InputSettingsRoundTrip, testing::Bool());

TEST(InputSettingsTransfer, FewerStoredAxesShrinkTheList)
{
    StoredInputSettings<2> stored;
    stored.m_Axes.push_back(MakeWheelAxis());
    const DynamicArray<uint8_t> file = WriteSingleObjectFile(stored, InputManager::kClassID);
    LocalManager<InputManager> read;
    ASSERT_TRUE(ReadSingleObjectFile(file, *read).read);
    ASSERT_EQ(1u, read->GetAxes().size());
    ExpectSameStoredAxis(stored.m_Axes[0], read->GetAxes()[0]);
}

// Stored settings come from outside: floats that are not numbers would
// reach scripts as NaN, so they read as the constructor's defaults.
class NonFiniteSettings : public testing::TestWithParam<bool>
{
};

TEST_P(NonFiniteSettings, ReadAsTheDefaults)
{
    const bool converting = GetParam();
    InputAxis stored("Broken");
    stored.MakeJoystickAxis(0);
    stored.dead = kNaN;
    stored.sensitivity = kInfinity;
    stored.gravity = -kInfinity;
    InputAxis kept("Kept");
    kept.MakeJoystickAxis(1);

    InputAxis read("Other");
    InputAxis readKept("Other");
    if (converting)
    {
        RegisterAllConverters();
        const StoredForm form = Store(stored, false);
        ReadConverting(form, read, false);
        const StoredForm keptForm = Store(kept, true);
        ReadConverting(keptForm, readKept, true);
        ClearConverters();
    }
    else
    {
        ReadFromBytes<StreamedBinaryRead<false>>(read, WriteToBytes(stored));
        ReadFromBytes<StreamedBinaryRead<false>>(readKept, WriteToBytes(kept));
    }
    EXPECT_EQ(InputAxis::kDefaultDeadZone, read.dead);
    EXPECT_EQ(InputAxis::kDefaultSensitivity, read.sensitivity);
    EXPECT_EQ(InputAxis::kDefaultGravity, read.gravity);
    EXPECT_EQ(kJoystickAxis, read.type);
    ExpectSameStoredAxis(kept, readKept);
}

INSTANTIATE_TEST_SUITE_P(InputSettings, NonFiniteSettings, testing::Bool());

TEST(InputSettingsTransfer, TypeTreeShape)
{
    const std::vector<std::string> expected = {
        "0 InputManager Base -1 0x8000 v2",
        "1 vector m_Axes -1 0x8800 v1",
        "2 Array Array -1 0x8800 v1 array",
        "3 int size 4 0x800 v1",
        "3 InputAxis data -1 0x8800 v3",
        "4 string m_Name -1 0x8800 v1",
        "5 Array Array -1 0x4801 v1 array",
        "6 int size 4 0x801 v1",
        "6 char data 1 0x801 v1",
        "4 string descriptiveName -1 0x8800 v1",
        "5 Array Array -1 0x4801 v1 array",
        "6 int size 4 0x801 v1",
        "6 char data 1 0x801 v1",
        "4 string descriptiveNegativeName -1 0x8800 v1",
        "5 Array Array -1 0x4801 v1 array",
        "6 int size 4 0x801 v1",
        "6 char data 1 0x801 v1",
        "4 string negativeButton -1 0x8800 v1",
        "5 Array Array -1 0x4801 v1 array",
        "6 int size 4 0x801 v1",
        "6 char data 1 0x801 v1",
        "4 string positiveButton -1 0x8800 v1",
        "5 Array Array -1 0x4801 v1 array",
        "6 int size 4 0x801 v1",
        "6 char data 1 0x801 v1",
        "4 string altNegativeButton -1 0x8800 v1",
        "5 Array Array -1 0x4801 v1 array",
        "6 int size 4 0x801 v1",
        "6 char data 1 0x801 v1",
        "4 string altPositiveButton -1 0x8800 v1",
        "5 Array Array -1 0x4801 v1 array",
        "6 int size 4 0x801 v1",
        "6 char data 1 0x801 v1",
        "4 float gravity 4 0x800 v1",
        "4 float dead 4 0x800 v1",
        "4 float sensitivity 4 0x800 v1",
        "4 bool snap 1 0x800 v1",
        "4 bool invert 1 0x4800 v1",
        "4 int type 4 0x800 v1",
        "4 int axis 4 0x800 v1",
        "4 int joyNum 4 0x800 v1",
    };
    const std::vector<std::string> lines = ManagerTreeLines<InputManager>();
    ASSERT_EQ(expected.size(), lines.size());
    for (size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(expected[i], lines[i]) << i;
}

class OldInputSettings : public testing::Test
{
protected:
    void SetUp() override { RegisterAllConverters(); }
    void TearDown() override { ClearConverters(); }

    template <class Stored>
    void StoreTwoKeyAxes(Stored& stored)
    {
        stored.m_Axes.clear();
        stored.m_Axes.emplace_back("Horizontal").MakeKeyAxis(StringToKey("right"), StringToKey("left"), 0, 0);
        stored.m_Axes.emplace_back("Vertical").MakeKeyAxis(StringToKey("up"), StringToKey("down"), 0, 0);
    }

    std::vector<std::string> AxisNames(const InputManager& input)
    {
        std::vector<std::string> names;
        for (const InputAxis& axis : input.GetAxes())
            names.push_back(axis.GetName().c_str());
        return names;
    }
};

TEST_F(OldInputSettings, Version1GainsSubmitAndCancel)
{
    StoredInputSettings<1> stored;
    StoreTwoKeyAxes(stored);
    const DynamicArray<uint8_t> file = WriteSingleObjectFile(stored, InputManager::kClassID);
    LocalManager<InputManager> read;
    const ManagerReadResult result = ReadSingleObjectFile(file, *read);
    ASSERT_TRUE(result.read);
    EXPECT_TRUE(result.converted);
    const std::vector<std::string> expected = {"Horizontal", "Vertical", "Submit", "Submit", "Cancel"};
    EXPECT_EQ(expected, AxisNames(*read));
    EXPECT_EQ(StringToKey("up"), read->GetAxes()[1].positiveButton);
    EXPECT_EQ(StringToKey("escape"), read->GetAxes()[4].positiveButton);
}

TEST_F(OldInputSettings, Version2IsReadAsStored)
{
    StoredInputSettings<2> stored;
    StoreTwoKeyAxes(stored);
    LocalManager<InputManager> read;
    Convert(stored, *read, true);
    const std::vector<std::string> expected = {"Horizontal", "Vertical"};
    EXPECT_EQ(expected, AxisNames(*read));
    EXPECT_EQ(StringToKey("down"), read->GetAxes()[1].negativeButton);
}

// An axis stored without some fields keeps their current values, buttons
// included.
struct StoredPartialAxis
{
    DECLARE_SERIALIZE(InputAxis)
    CoreString m_Name;
    CoreString positiveButton;
    float dead = 0.0f;
};

template <class TransferFunction>
void StoredPartialAxis::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(3);
    TRANSFER(m_Name);
    TRANSFER(positiveButton);
    TRANSFER(dead);
}

TEST_F(OldInputSettings, AbsentAxisFieldsKeepTheirValues)
{
    StoredPartialAxis stored{"Fire9", "f9", 0.25f};
    InputAxis read("Before");
    read.MakeKeyAxis(StringToKey("a"), StringToKey("b"), StringToKey("c"), StringToKey("d"));
    Convert(stored, read, false);
    EXPECT_STREQ("Fire9", read.GetName().c_str());
    EXPECT_EQ(InputAxis("Fire9").GetNameHash(), read.GetNameHash());
    EXPECT_EQ(StringToKey("f9"), read.positiveButton);
    EXPECT_EQ(StringToKey("b"), read.negativeButton);
    EXPECT_EQ(StringToKey("c"), read.altPositiveButton);
    EXPECT_EQ(0.25f, read.dead);
    EXPECT_EQ(3.0f, read.sensitivity);
}
}  // namespace
