// Syntax colour spans of source lines.
#include "z80_syntax.h"

#include <QString>
#include <gtest/gtest.h>

using namespace bittern;

namespace {

// "kind:text" of each span, for readable expectations.
std::vector<std::string> spans(const QString &line) {
    std::vector<std::string> out;
    const char *names[] = {"label", "mnemonic", "directive", "register", "number", "string", "comment"};
    for (const SyntaxSpan &s : scan_z80_line(line))
        out.push_back(std::string(names[int(s.kind)]) + ":" + line.mid(s.start, s.length).toStdString());
    return out;
}

using V = std::vector<std::string>;

} // namespace

TEST(Z80Syntax, Lines) {
    EXPECT_EQ(spans("START:  LD      HL,TEXT ; go"),
              (V{"label:START:", "mnemonic:LD", "register:HL", "comment:; go"}));
    EXPECT_EQ(spans("        ORG     0100H"), (V{"directive:ORG", "number:0100H"}));
    EXPECT_EQ(spans("LOOP    DJNZ    LOOP"), (V{"label:LOOP", "mnemonic:DJNZ"}));
    // MACRO and ENDM are no instructions: they colour as directives.
    EXPECT_EQ(spans("PRINT   MACRO"), (V{"label:PRINT", "directive:MACRO"}));
    EXPECT_EQ(spans("        ENDM"), (V{"directive:ENDM"}));
    EXPECT_EQ(spans("TEXT:   DEFM    'it''s; here' ;c"),
              (V{"label:TEXT:", "directive:DEFM", "string:'it''s; here'", "comment:;c"}));
    EXPECT_EQ(spans("; only a comment"), (V{"comment:; only a comment"}));
    EXPECT_EQ(spans("        JR      Z,DONE"), (V{"mnemonic:JR", "register:Z"}));
    EXPECT_EQ(spans("        EX      AF,AF'"), (V{"mnemonic:EX", "register:AF", "register:AF'"}));
    EXPECT_EQ(spans("        LD      (IX+5),C"), (V{"mnemonic:LD", "register:IX", "number:5", "register:C"}));
    // The assembler's keywords are upper case: "ld" is no mnemonic, and neither is a macro.
    EXPECT_EQ(spans("        ld      a,b"), (V{"register:a", "register:b"}));
    EXPECT_EQ(spans("        MYMAC   1"), (V{"number:1"}));
    // A condition is a register-like word only as the first operand of a jump.
    EXPECT_EQ(spans("        CALL    NZ,PO"), (V{"mnemonic:CALL", "register:NZ"}));
    EXPECT_EQ(spans(""), V{});
}
