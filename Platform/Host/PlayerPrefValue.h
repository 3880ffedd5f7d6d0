// One stored preference: a number that carries the C type code it was
// stored with, as the phone's number objects did ('c' a truth value or
// character, 'i' a 32-bit integer, 'q' a 64-bit one, 'f' a float, 'd' a
// double ...), or a text. Reads test the code, so a value stored as one
// type answers the caller's default when read as another.
#pragma once

#include <cstdint>
#include <map>
#include <string>

struct PlayerPrefValue
{
    static constexpr char kTextType = '@';

    static PlayerPrefValue Integer(char type, int64_t value);
    static PlayerPrefValue Real(char type, double value);
    static PlayerPrefValue Text(std::string value);

    // The integer and character codes "cCiIsSlLqQ".
    bool IsInteger() const;
    // Exactly 'f' or 'd'.
    bool IsReal() const;
    bool IsText() const { return type == kTextType; }

    // Same code and value; reals compare by their bits, so a NaN equals itself.
    bool operator==(const PlayerPrefValue& other) const;

    char type = kTextType;
    // Integer codes; an unsigned 64-bit value keeps its bits.
    int64_t integer = 0;
    // 'f' (a float's exact value) and 'd'.
    double real = 0;
    std::string text;
};

using PlayerPrefsEntries = std::map<std::string, PlayerPrefValue>;

// The code's value range, for the integer codes; false for any other code.
bool GetPlayerPrefIntegerRange(char type, bool& isUnsigned, uint64_t& largest, int64_t& smallest);
