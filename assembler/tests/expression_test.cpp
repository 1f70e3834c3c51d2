// The expression evaluator: operators and precedence, numbers, characters, symbols.
#include "expression.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// A nullopt value means the evaluator must report the text invalid and leave value at 0.
struct ExpressionCase {
    std::string text;
    std::optional<int32_t> value; // nullopt: invalid
    bool division_by_zero = false;
};

class Expressions : public testing::TestWithParam<ExpressionCase> {
protected:
    // Symbols are defined with from_expansion set, so "011LOOP", which starts with a digit, is
    // stored rather than ignored.
    void SetUp() override {
        for (auto [name, value] : {std::pair<const char *, int32_t>{"COUNTER1", 11},
                                   {"MAXVALUE", 99}, {"START", 0x100}, {"_x9", 7},
                                   {"011LOOP", 0x55}, {"LOOP", 0x66}})
            symbols.define(name, value, false, true);
    }
    marlin::SymbolTable symbols;
};

TEST_P(Expressions, Evaluate) {
    const ExpressionCase &c = GetParam();
    // The scope holds the symbol table, 0x1000 as the value of "$", and an empty local prefix.
    marlin::ExpressionScope scope{&symbols, 0x1000, {}};
    marlin::ExpressionResult r = marlin::evaluate_expression(c.text, scope);
    EXPECT_EQ(r.valid, c.value.has_value()) << c.text;
    // An invalid result must also carry value 0, hence the comparison with value_or(0).
    EXPECT_EQ(r.value, c.value.value_or(0)) << c.text;
    EXPECT_EQ(r.division_by_zero, c.division_by_zero) << c.text;
}

// Values wrap to 32 bits: "2147483647+1" and "4294967296" wrap, and "1<<33" is expected to give 2.
// "COUNTER12" finds COUNTER1 through the eight significant characters. Names are case-sensitive,
// so "start" fails. Text left after a complete expression is ignored, but an unknown character
// anywhere is not.
INSTANTIATE_TEST_SUITE_P(
    Cases, Expressions,
    testing::Values(
        // Precedence and associativity.
        ExpressionCase{"1+2*3", 7}, ExpressionCase{"(1+2)*3", 9}, ExpressionCase{"1<<4|1", 17},
        ExpressionCase{"-1>>1", -1}, ExpressionCase{"7/2", 3}, ExpressionCase{"-7/2", -3},
        ExpressionCase{"7%-2", 1}, ExpressionCase{"0&&1||1", 1}, ExpressionCase{"(1||2)+3", 4},
        ExpressionCase{"2==2==1", 1}, ExpressionCase{"1<2<3", 1}, ExpressionCase{"-2*3", -6},
        ExpressionCase{"6&3^1|8", 11}, ExpressionCase{"~0", -1}, ExpressionCase{"!5", 0},
        ExpressionCase{"!0+1", 2}, ExpressionCase{"3!=3", 0}, ExpressionCase{"2>=3", 0},
        ExpressionCase{"2<=3", 1}, ExpressionCase{"1<<33", 2}, ExpressionCase{"+-+5", -5},
        ExpressionCase{"2147483647+1", INT32_MIN},
        ExpressionCase{"(-2147483647-1)/-1", INT32_MIN},
        // Numbers in every base; the letter after the digits decides.
        ExpressionCase{"0FFH", 255}, ExpressionCase{"0ffh", 255}, ExpressionCase{"377Q", 255},
        ExpressionCase{"11111111B", 255}, ExpressionCase{"255D", 255}, ExpressionCase{"255", 255},
        ExpressionCase{"12AB", std::nullopt}, ExpressionCase{"8Q", std::nullopt},
        ExpressionCase{"1AQ", std::nullopt}, ExpressionCase{"1A", std::nullopt},
        ExpressionCase{"4294967296", 0},
        // Characters, "$" and symbols (8 significant characters).
        ExpressionCase{"'A'", 65}, ExpressionCase{"'AB'", std::nullopt},
        ExpressionCase{"'''", 39}, ExpressionCase{"'\xff'", -1}, ExpressionCase{"'A", std::nullopt},
        ExpressionCase{"$+3", 0x1003}, ExpressionCase{"START+1", 0x101},
        ExpressionCase{"COUNTER12", 11}, ExpressionCase{"MAX", std::nullopt},
        ExpressionCase{"FFH", std::nullopt}, ExpressionCase{"_x9*2", 14},
        ExpressionCase{"start", std::nullopt},
        // Leftovers are ignored; bad tokens anywhere are not.
        ExpressionCase{"5)", 5}, ExpressionCase{"5=3", std::nullopt}, ExpressionCase{"", std::nullopt},
        ExpressionCase{"(1", std::nullopt}, ExpressionCase{"1+", std::nullopt},
        ExpressionCase{"1#", std::nullopt},
        // Division by zero is reported; a remainder by zero is only invalid.
        ExpressionCase{"10/0", std::nullopt, true}, ExpressionCase{"10%0", std::nullopt, false},
        ExpressionCase{"1||10/0", std::nullopt, true}));

// Names are compared on eight characters, so "COUNTER1" finds the stored "COUNTER12". "COUNTER"
// differs from it at the eighth character and is invalid.
TEST(ExpressionSymbols, ShortReferenceFindsLongerNameAgreeingInEightCharacters) {
    marlin::SymbolTable symbols;
    symbols.define("COUNTER12", 5, false, false);
    marlin::ExpressionScope scope{&symbols, 0, {}};
    EXPECT_EQ(marlin::evaluate_expression("COUNTER1", scope).value, 5);
    EXPECT_FALSE(marlin::evaluate_expression("COUNTER", scope).valid);
}

// With local prefix "011", "LOOP" is first looked up as "011LOOP" and gives 2. Under prefix "021"
// no such name exists, so the lookup falls back to the plain "LOOP" and gives 1.
TEST(ExpressionSymbols, LocalFormIsTriedFirstInsideAnExpansion) {
    marlin::SymbolTable symbols;
    symbols.define("LOOP", 1, false, false);
    symbols.define("011LOOP", 2, false, true);
    marlin::ExpressionScope inside{&symbols, 0, "011"};
    EXPECT_EQ(marlin::evaluate_expression("LOOP", inside).value, 2);
    marlin::ExpressionScope other{&symbols, 0, "021"};
    EXPECT_EQ(marlin::evaluate_expression("LOOP", other).value, 1);
}

} // namespace
