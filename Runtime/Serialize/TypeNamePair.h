// A pair of type or field names ordered by strcmp of the first, then of the
// second: the key of the converting read's registries.
#pragma once

#include <cstring>
#include <utility>

using TypeNamePair = std::pair<const char*, const char*>;

struct TypeNamePairLess
{
    bool operator()(const TypeNamePair& a, const TypeNamePair& b) const
    {
        const int first = std::strcmp(a.first, b.first);
        return first != 0 ? first < 0 : std::strcmp(a.second, b.second) < 0;
    }
};
