// Diagnostic texts and the pending lists of a line.
#include "diagnostics.h"

#include <gtest/gtest.h>

namespace {

// error_text and warning_text turn a numeric code into fixed text. An error code with no text of
// its own, such as 10, yields the generic form "Undefined error N.".
TEST(Diagnostics, Texts) {
    EXPECT_EQ(marlin::error_text(0), "Opcode illegal.");
    EXPECT_EQ(marlin::error_text(7), "Macro definition error.");
    EXPECT_EQ(marlin::error_text(10), "Undefined error 10.");
    EXPECT_EQ(marlin::warning_text(2), "Operand 2 illegal, ignored.");
    EXPECT_EQ(marlin::warning_text(3), "Label illegal, ignored.");
    EXPECT_EQ(marlin::warning_text(4), "Too many operands.");
}

// Twelve errors are reported but only ten stay pending, so pending_error(9) is the tenth. The
// totals still count all twelve. clear_pending empties only the line's lists; only reset zeroes
// the totals.
TEST(Diagnostics, ALineKeepsTenCodesOfEachKindButCountsAll) {
    marlin::PendingDiagnostics d;
    for (int i = 0; i < 12; ++i) d.error(i);
    d.warning(4);
    EXPECT_EQ(d.pending_error_count(), 10);
    EXPECT_EQ(d.pending_error(9), 9);
    EXPECT_EQ(d.total_errors(), 12);
    d.clear_pending();
    EXPECT_FALSE(d.has_pending_errors());
    EXPECT_EQ(d.total_errors(), 12);
    EXPECT_EQ(d.total_warnings(), 1);
    d.reset();
    EXPECT_EQ(d.total_errors(), 0);
}

} // namespace
