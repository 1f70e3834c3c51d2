// The keyword lookup: exact, case-sensitive, the empty field is keyword 0.
#include "keyword.h"

#include <gtest/gtest.h>

using marlin::Keyword;

// find_keyword matches whole names only and by exact case, so "ld" (lower case), "LDX" (longer)
// and "L" (a prefix of LD) all give std::nullopt.
TEST(Keyword, LookupIsExactAndCaseSensitive) {
    EXPECT_EQ(marlin::find_keyword(""), Keyword::None);
    EXPECT_EQ(marlin::find_keyword("ADC"), Keyword::ADC);
    EXPECT_EQ(marlin::find_keyword("XOR"), Keyword::XOR);
    EXPECT_EQ(marlin::find_keyword("LD"), Keyword::LD);
    EXPECT_EQ(marlin::find_keyword("ld"), std::nullopt);
    EXPECT_EQ(marlin::find_keyword("LDX"), std::nullopt);
    EXPECT_EQ(marlin::find_keyword("L"), std::nullopt);
    // The loop below checks every enumerator from 0 to 83, with None first, so it covers the whole
    // table.
    EXPECT_EQ(marlin::keyword_count, 84);
    // Each name from keyword_name must look up to its own enumerator, so the two functions stay
    // inverse over the table.
    for (int k = 0; k < marlin::keyword_count; ++k)
        EXPECT_EQ(marlin::find_keyword(marlin::keyword_name(static_cast<Keyword>(k))),
                  static_cast<Keyword>(k));
}
