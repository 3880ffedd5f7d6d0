// Character references in a plain page: decoded where the ';' lies within
// the longest reference's reach, left as text where it lies beyond.
#include <gtest/gtest.h>

#include "Classes/Shell/WebView/PlainPageText.h"

TEST(PlainPageText, DecodesReferencesOnlyWithinTheirLongestLength)
{
    const std::string padding(kLongestReferenceName, '0');
    struct Case
    {
        std::string html;
        std::string text;
    };
    const Case cases[] = {
        {"a &amp; b", "a & b"},
        {"&#x41;&#66;&quot;&nbsp;x", "AB\" x"},
        {"&#" + std::string(kLongestNumericReferenceName - 3, '0') + "65;", "A"},
        {"&#" + std::string(kLongestNumericReferenceName - 2, '0') + "65;",
         "&#" + std::string(kLongestNumericReferenceName - 2, '0') + "65;"},
        {"&" + padding + ";", "&" + padding + ";"},
        {"&amp" + padding + ";", "&amp" + padding + ";"},
        {"&&&amp;", "&&&"},
        {"&", "&"},
        {"&unknown;", "&unknown;"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.text, PlainPageFromHTML(c.html).text) << c.html;
    EXPECT_EQ(kLongestNumericReferenceName, kLongestReferenceName) << "no name in the table is longer";
}

TEST(PlainPageText, KeepsAPageOfAmpersandsWhoseOnlySemicolonEndsIt)
{
    // Only the last '&' reaches the ';'; it and "amp;" become one '&'.
    const std::string html = std::string(4096, '&') + "amp;";
    EXPECT_EQ(std::string(4096, '&'), PlainPageFromHTML(html).text);
}
