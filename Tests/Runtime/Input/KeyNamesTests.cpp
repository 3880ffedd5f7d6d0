// Key codes and key names both ways: the fixed table, generated joystick
// names, exact case-sensitive lookups and codes without names.
#include <gtest/gtest.h>

#include <string>

#include "Runtime/Input/KeyNames.h"

namespace
{
// Checks StringToKey and KeyToString against each other, first on a hand-written sample and then
// over the whole code range from 0 up to kKeyCodeCount. Code 0 doubles as the answer for an
// unknown name, so it must have no name itself. The tests share no changing state and can run in
// any order.
struct NamedCode
{
    const char* name;
    int32_t code;
};

const NamedCode kNamedCodes[] = {
    {"backspace", 8},     {"tab", 9},           {"clear", 12},           {"return", 13},
    {"pause", 19},        {"escape", 27},       {"space", 32},           {"!", 33},
    {"\"", 34},           {"$", 36},            {"&", 38},               {"'", 39},
    {"/", 47},            {"0", 48},            {"9", 57},               {":", 58},
    {"@", 64},            {"[", 91},            {"\\", 92},              {"`", 96},
    {"a", 97},            {"z", 122},           {"delete", 127},         {"world 0", 160},
    {"world 95", 255},    {"[0]", 256},         {"[9]", 265},            {"[.]", 266},
    {"[+]", 270},         {"enter", 271},       {"equals", 272},         {"up", 273},
    {"down", 274},        {"right", 275},       {"left", 276},           {"page down", 281},
    {"f1", 282},          {"f15", 296},         {"numlock", 300},        {"left shift", 304},
    {"left ctrl", 306},   {"left alt", 308},    {"right cmd", 309},      {"alt gr", 313},
    {"undo", 322},        {"mouse 0", 323},     {"mouse 6", 329},        {"joystick button 0", 330},
    {"joystick button 19", 349}, {"joystick 1 button 0", 350}, {"joystick 11 button 19", 569},
};

TEST(KeyNames, NamesAndCodesMapBothWays)
{
    for (const NamedCode& entry : kNamedCodes)
    {
        EXPECT_EQ(entry.code, StringToKey(entry.name)) << entry.name;
        // The std::string makes this a comparison of characters; two plain char pointers would be
        // compared by address.
        EXPECT_EQ(entry.name, std::string(KeyToString(entry.code).c_str())) << entry.code;
    }
}

TEST(KeyNames, JoystickButtonNamesFollowTheirCodes)
{
    // Each joystick owns a run of kJoystickButtonCount codes, and run 0 belongs to the names
    // without a joystick number. With base 330 and 20 buttons, joystick 2 button 3 is 330 + 40 + 3
    // = 373.
    for (int32_t joystick = 1; joystick <= kJoystickCount; ++joystick)
    {
        for (int32_t button = 0; button < kJoystickButtonCount; ++button)
        {
            const std::string name = "joystick " + std::to_string(joystick) + " button " + std::to_string(button);
            EXPECT_EQ(kJoystickButtonKeyBase + kJoystickButtonCount * joystick + button, StringToKey(name.c_str()))
                << name;
        }
    }
}

TEST(KeyNames, UnnamedCodesGiveTheEmptyName)
{
    // The last two values lie just outside the code range, one on each side, and must give the
    // empty name too.
    const int32_t unnamed[] = {0, 7, 10, 11, 14, 31, 37, 65, 90, 123, 126, 128, 159, 297, 299, -1, kKeyCodeCount};
    for (int32_t code : unnamed)
        EXPECT_TRUE(KeyToString(code).empty()) << code;
}

TEST(KeyNames, EveryNamedCodeRoundTripsAndTheTableHas478Names)
{
    int named = 0;
    for (int32_t code = 0; code < kKeyCodeCount; ++code)
    {
        const CoreString name = KeyToString(code);
        if (name.empty())
            continue;
        ++named;
        // Two codes sharing one name would fail here, because the lookup can return just one of
        // them.
        EXPECT_EQ(code, StringToKey(name.c_str())) << name.c_str();
    }
    EXPECT_EQ(478, named);
}

TEST(KeyNames, LookupIsExactAndCaseSensitive)
{
    // Counting on from "mouse 6" would give 330, which is "joystick button 0", and "joystick 12
    // button 0" would come to 570, one past the last joystick code.
    const char* const unknown[] = {"Left Shift", "A", "SPACE", "", " space", "space ", "mouse 7", "joystick 12 button 0"};
    for (const char* name : unknown)
        EXPECT_EQ(0, StringToKey(name)) << '"' << name << '"';
    EXPECT_EQ(0, StringToKey(nullptr));
}
}  // namespace
