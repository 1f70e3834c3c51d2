// Field splitting: labels, colons, blanks, quotes, limits and operand slots.
#include "line_fields.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct FieldsCase {
    std::string line;
    std::string label;
    std::string opcode;
    std::vector<std::string> operands;
    int count = -1; // -1: operands.size()
};

class FieldSplitting : public testing::TestWithParam<FieldsCase> {};

TEST_P(FieldSplitting, GivesTheFields) {
    const FieldsCase &c = GetParam();
    marlin::LineFields f;
    marlin::split_fields(c.line, f);
    EXPECT_EQ(f.label_text(), c.label);
    EXPECT_EQ(f.opcode_text(), c.opcode);
    EXPECT_EQ(f.operand_count, c.count < 0 ? int(c.operands.size()) : c.count);
    for (size_t i = 0; i < c.operands.size(); ++i)
        EXPECT_EQ(f.operand_text(int(i)), c.operands[i]) << "operand " << i;
}

const std::string long_operand(70, 'X');

INSTANTIATE_TEST_SUITE_P(
    Lines, FieldSplitting,
    testing::Values(
        FieldsCase{"", "", "", {}},
        FieldsCase{"   ; only a comment", "", "", {}},
        FieldsCase{"LOOP: DJNZ LOOP ; again", "LOOP", "DJNZ", {"LOOP"}},
        FieldsCase{"  LD A , ( IX + 3 )", "", "LD", {"A", "(IX+3)"}},
        FieldsCase{"X EQU 5", "X", "EQU", {"5"}},
        FieldsCase{"  START:", "START", "", {}},
        FieldsCase{"LABEL:NOP", "LABEL", "NOP", {}},
        FieldsCase{"  LABEL NOP", "", "LABEL", {"NOP"}},
        FieldsCase{"\tLD\tA, B", "", "LD", {"A", "B"}},
        FieldsCase{"\tDEFB 1,", "", "DEFB", {"1", ""}},
        FieldsCase{"\tDEFB 1, ;x", "", "DEFB", {"1", ""}},
        // Quotes protect blanks, commas and ";" only from the start of an operand.
        FieldsCase{"\tDEFM 'A, B;C'", "", "DEFM", {"'A, B;C'"}},
        FieldsCase{"\tDEFM 'IT''S'", "", "DEFM", {"'IT'S'"}},
        FieldsCase{"\tLD A,''''", "", "LD", {"A", "'''"}},
        FieldsCase{"\tCP 1+' '", "", "CP", {"1+''"}},
        // Words keep ten characters; ":" ends a label word but not an opcode word.
        FieldsCase{"VERYLONGLABEL: VERYLONGOPCODE", "VERYLONGLA", "VERYLONGOP", {}},
        FieldsCase{"A:B:C D", "A", "B:C", {"D"}},
        FieldsCase{"L ; comment", "L", "", {}},
        FieldsCase{"L", "L", "", {}},
        // An operand of more than 64 characters swallows the rest of the line.
        FieldsCase{"\tDEFB " + long_operand + ",2 ; c", "", "DEFB",
                   {std::string(64, 'X')}},
        // Bytes 80 to FF are blanks.
        FieldsCase{"\x80L\xff NOP", "", "L", {"NOP"}},
        // Ten slots; further operands are only counted.
        FieldsCase{"\tX 1,2,3,4,5,6,7,8,9,10,11,12", "", "X",
                   {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}, 12},
        // The first character of an operand is stored whatever it is.
        FieldsCase{"\tLD ,A", "", "LD", {",A"}}));

} // namespace
