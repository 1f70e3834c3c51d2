// Field splitting: label, opcode and operands of a source line.
#include "line_fields.h"

namespace marlin {

void split_fields(std::string_view line, LineFields &f) {
    // The counts are reset first, so a blank or comment-only line leaves no label, opcode or
    // operands.
    f.label_length = 0;
    f.opcode_length = 0;
    f.operand_count = 0;

    const size_t n = line.size();
    size_t i = 0;
    auto at_end_or_comment = [&] { return i >= n || line[i] == ';'; };
    auto skip_blanks = [&] {
        while (i < n && is_field_blank(line[i])) ++i;
    };
    // Reads a word up to a blank, ';' or (when colon_ends) ':'; keeps its first ten
    // characters.
    auto read_word = [&](char *out, int &length, bool colon_ends) {
        length = 0;
        while (i < n) {
            char c = line[i];
            if (is_field_blank(c) || c == ';' || (colon_ends && c == ':')) break;
            if (length < max_word_length) out[length++] = c;
            ++i;
        }
        out[length] = '\0';
    };

    skip_blanks();
    if (at_end_or_comment()) return;

    char word[max_word_length + 1];
    int word_length = 0;
    read_word(word, word_length, true);
    bool colon = i < n && line[i] == ':';
    // The first word is a label when the line starts with a non-blank in its first column or when
    // a colon follows the word. "START LD A,1" and "  LOOP: DJNZ LOOP" have labels; "  NOP" has
    // only the opcode NOP. The opcode read after a label does not stop at ':'.
    if (!is_field_blank(line[0]) || colon) {
        // The copy includes the terminating '\0', at most eleven bytes of the 16-byte label.
        for (int k = 0; k <= word_length; ++k) f.label[k] = word[k];
        f.label_length = word_length;
        if (at_end_or_comment()) return;
        if (colon) ++i;
        skip_blanks();
        read_word(f.opcode.data(), f.opcode_length, false);
    } else {
        for (int k = 0; k <= word_length; ++k) f.opcode[k] = word[k];
        f.opcode_length = word_length;
    }

    skip_blanks();
    if (at_end_or_comment()) return;

    // Each pass reads one operand up to an unquoted ',', an unquoted ';' or the end. Blanks
    // outside quotes are dropped, so "( IX + 2 )" is stored as "(IX+2)". Inside quotes everything
    // is kept, including ',' and ';'.
    for (;;) {
        skip_blanks();
        const int slot = f.operand_count;
        char scratch[max_operand_length + 1];
        // Operands past the tenth are read into scratch and discarded, but they are still counted.
        char *out = slot < max_operands_stored ? f.operand[slot].data() : scratch;
        int length = 0;
        bool more = false;
        if (!at_end_or_comment()) {
            char first = line[i++];
            out[length++] = first;
            bool quoted = first == '\'';
            while (i < n) {
                if (length == max_operand_length) { // the rest of the line is swallowed
                    i = n;
                    break;
                }
                char c = line[i++];
                if (quoted) {
                    out[length++] = c;
                    if (c == '\'') {
                        // For example 'it''s' is stored as 'it's'.
                        if (i < n && line[i] == '\'') ++i; // a doubled quote is stored once
                        else quoted = false;
                    }
                } else if (c == ',') {
                    // A trailing comma, as in "A,", yields a second, empty operand on the next
                    // pass.
                    more = true;
                    break;
                } else if (c == ';') {
                    i = n;
                    break;
                } else if (!is_field_blank(c)) {
                    out[length++] = c;
                }
            }
        } else {
            i = n; // ";" or the end: an empty operand, and the line is done
        }
        out[length] = '\0';
        if (slot < max_operands_stored) f.operand_length[slot] = length;
        ++f.operand_count;
        if (!more) break;
    }
}

} // namespace marlin
