// A content text that the builder either builds or refuses with a message,
// built from a scratch content folder into a scratch data folder.
#pragma once

#include <string>

#include <gtest/gtest.h>

struct ContentTextCase
{
    const char* name;
    std::string text;
    const char* message;  // empty: builds
};

// The text as the one file of a content folder builds when the case's
// message is empty, else fails logging it.
void ExpectBuildsOrIsRefused(const ContentTextCase& textCase);

inline std::string ContentTextCaseName(const testing::TestParamInfo<ContentTextCase>& info) { return info.param.name; }
