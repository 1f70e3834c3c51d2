// The directives in both passes: ORG, EQU, DEFL, DEFB, DEFW, DEFS, DEFM, END, COND,
// ENDC, INCL, LIST, MEXP and PAGE.
#include "assembly.h"

namespace marlin {

// Returns how many bytes the directive adds to the location counter in pass 1. DEFB and DEFW count
// 1 and 2 bytes whatever their operand. DEFM counts the characters between the quotes, and DEFS
// counts its operand. All other directives count 0; instead they set state such as line_value_,
// location_, end_flag_ or the include stack. For example, `DEFS 10` returns 10 and `DEFM 'AB'`
// returns 2.
int Assembly::pass1_directive(Keyword keyword) {
    switch (keyword) {
    case Keyword::COND: {
        std::optional<int32_t> v = value_of(0);
        if (v && *v == 0) { // a condition that cannot be evaluated keeps the lines
            skip_label_ = true;
            skip_to_endc();
        }
        return 0;
    }
    case Keyword::DEFB: return 1;
    case Keyword::DEFW: return 2;
    case Keyword::DEFL:
        defl_flag_ = true;
        [[fallthrough]];
    case Keyword::EQU:
        // In pass 1 an unusable value becomes 0 without a diagnostic; pass 2 evaluates it again
        // and reports Operand1Illegal.
        line_value_ = value_of(0).value_or(0);
        return 0;
    case Keyword::DEFM: return defm_length();
    // The operand itself is the size, so an unusable operand reserves nothing in this pass.
    case Keyword::DEFS: return value_of(0).value_or(0);
    case Keyword::END: end_flag_ = true; return 0;
    // A failed open is ignored here; pass 2 calls open_include again and reports the failure
    // there.
    case Keyword::INCL: open_include(fields_.operand_text(0)); return 0;
    case Keyword::MACRO:
        skip_label_ = true; // the name is the macro's, not a label
        define_macro();
        return 0;
    // ORG sets the location directly, with 0 when the operand cannot be evaluated.
    case Keyword::ORG: location_ = value_of(0).value_or(0); return 0;
    default: return 0; // ENDC, ENDM, LIST, MEXP, PAGE
    }
}

// Emits the directive's bytes into code_ and sets r.bytes, then returns the result for the caller
// to list and count. r.max_operands is set for the caller's operand-count check. r.finished marks
// a line the caller must not list as usual: LIST, PAGE, and a false COND.
Assembly::LineResult Assembly::pass2_directive(Keyword keyword) {
    LineResult r;
    r.max_operands = 1;
    const bool second = fields_.operand_count >= 2;
    switch (keyword) {
    case Keyword::ORG: {
        if (second) diagnostics_.warning(Operand2Ignored);
        std::optional<int32_t> v = value_of(0);
        if (!v) {
            diagnostics_.error(Operand1Illegal);
            break;
        }
        location_ = *v;
        // The hex record built so far is flushed, and a new one starts at the new address, so
        // bytes after ORG never join a record that began at the old address.
        hex_.flush();
        hex_.restart(*v);
        address_.set_address(*v);
        break;
    }
    case Keyword::DEFL:
        defl_flag_ = true;
        [[fallthrough]];
    case Keyword::EQU: {
        std::optional<int32_t> v = value_of(0);
        if (!v) diagnostics_.error(Operand1Illegal);
        if (second) diagnostics_.warning(Operand2Ignored);
        line_value_ = v.value_or(0);
        // The listing shows the value in the two byte fields instead of an address; for 0x1234,
        // bytes_[1] receives the value shifted right by 8, which is 0x12.
        address_.clear();
        bytes_[0].set_byte(uint32_t(line_value_));
        bytes_[1].set_byte(uint32_t(line_value_) >> 8);
        break;
    }
    case Keyword::DEFB: {
        std::optional<int32_t> v = value_of(0);
        // The range -128..255 accepts signed and unsigned bytes, so -1 is stored as 0xFF. A bad
        // value still emits one zero byte, which keeps pass 2 at the size pass 1 counted.
        if (!v || *v < -128 || *v > 255) {
            diagnostics_.error(Operand1Illegal);
            v = 0;
        }
        if (second) diagnostics_.warning(Operand2Ignored);
        code_[0] = uint8_t(*v);
        r.bytes = 1;
        break;
    }
    case Keyword::DEFW: {
        std::optional<int32_t> v = value_of(0);
        if (!v) diagnostics_.error(Operand1Illegal);
        if (second) diagnostics_.warning(Operand2Ignored);
        // DEFW is stored low byte first: 0x1234 gives 34 12. An unusable value gives 00 00 and
        // still two bytes.
        code_[0] = uint8_t(v.value_or(0));
        code_[1] = uint8_t(uint32_t(v.value_or(0)) >> 8);
        r.bytes = 2;
        break;
    }
    case Keyword::DEFS: {
        std::optional<int32_t> v = value_of(0);
        if (!v) {
            diagnostics_.error(Operand1Illegal);
            break;
        }
        // The addition is done in uint32_t so that it wraps instead of overflowing a signed int.
        // No bytes are emitted, and the hex record restarts after the gap, so the reserved space
        // is left out of the hex output.
        location_ = int32_t(uint32_t(location_) + uint32_t(*v));
        hex_.flush();
        hex_.restart(location_);
        break;
    }
    case Keyword::DEFM: return defm();
    case Keyword::END: {
        end_flag_ = true;
        // Pending data is flushed before the end record is written, and hex_ended_ marks that the
        // hex output is closed.
        hex_.flush();
        hex_.clear();
        hex_ended_ = true;
        // With no operand, the end record carries no start address; with one, it carries the
        // value, which is also listed as two code bytes.
        if (fields_.operand_count == 0) {
            hex_.end_record();
            break;
        }
        if (second) diagnostics_.warning(Operand2Ignored);
        address_.clear();
        std::optional<int32_t> v = value_of(0);
        if (v) hex_.end_record(*v);
        else diagnostics_.error(Operand1Illegal);
        code_[0] = uint8_t(v.value_or(0));
        code_[1] = uint8_t(uint32_t(v.value_or(0)) >> 8);
        r.bytes = 2;
        break;
    }
    case Keyword::COND: {
        // Clearing address_ keeps the listing from showing an address on this line.
        address_.clear();
        std::optional<int32_t> v = value_of(0);
        // An unusable condition reports the error but keeps the lines that follow, as pass 1 does.
        if (!v) {
            diagnostics_.error(Operand1Illegal);
        } else if (*v == 0) {
            // The COND line uses up its number but is not listed; its diagnostics
            // stay pending for the next listed line.
            if (fields_.operand_count > 1) diagnostics_.warning(TooManyOperands);
            skip_label_ = true;
            skip_to_endc();
            r.finished = true;
        }
        break;
    }
    case Keyword::ENDC:
    case Keyword::ENDM:
        address_.clear();
        // ENDC and ENDM take no operand, so any operand draws the caller's operand-count warning.
        r.max_operands = 0;
        break;
    case Keyword::INCL: {
        address_.clear();
        std::string_view operand = fields_.operand_text(0);
        // The quotes are checked here so that a malformed operand and a missing file get different
        // errors; open_include repeats the same check.
        if (operand.size() < 2 || operand.front() != '\'' || operand.back() != '\'')
            diagnostics_.error(Operand1Illegal);
        else if (!open_include(operand))
            diagnostics_.error(IncludeNotFound);
        break;
    }
    case Keyword::LIST:
        set_flag(list_on_);
        r.finished = true; // never listed
        break;
    case Keyword::MEXP:
        address_.clear();
        set_flag(mexp_on_);
        break;
    case Keyword::PAGE:
        // PAGE takes back its own line number and starts a new page only while listing is on; the
        // PAGE line itself is never listed.
        if (list_on_) {
            --line_number_;
            listing_.page_break(date_text_, time_text_, source_path_);
        }
        r.finished = true;
        break;
    // The macro was already defined in pass 1, so pass 2 only skips over its body.
    case Keyword::MACRO: return skip_macro_definition();
    default: break;
    }
    return r;
}

// Sets flag from ON or OFF, compared exactly, or from any evaluable value, where nonzero means on.
// Any other operand is an error and leaves flag unchanged.
void Assembly::set_flag(bool &flag) {
    std::string_view operand = fields_.operand_text(0);
    if (operand == "ON") {
        flag = true;
    } else if (operand == "OFF") {
        flag = false;
    } else if (std::optional<int32_t> v = value_of(0)) {
        flag = *v != 0;
    } else {
        diagnostics_.error(Operand1Illegal);
    }
}

// Reads and splits lines until one whose opcode is ENDC, or until input ends. Nested CONDs are not
// counted, so the first ENDC ends the skip.
void Assembly::skip_to_endc() {
    // Dropped lines go through the line reader, so include files and macro bodies are
    // followed; they are neither listed nor numbered.
    while (read_line()) {
        split_line();
        if (fields_.opcode_text() == "ENDC") break;
    }
    skip_label_ = true;
}

// Returns false for an unquoted operand, when the include depth or the total open count is at its
// limit, or when the file opens neither as given nor beside the main source. On success the file
// becomes the new top of the include stack.
bool Assembly::open_include(std::string_view operand) {
    if (operand.size() < 2 || operand.front() != '\'' || operand.back() != '\'') return false;
    if (include_depth_ >= max_include_depth) return false; // never overwrite an open file
    // include_opens_ only rises here, so it bounds the total number of includes in an assembly,
    // not only the nesting.
    if (include_opens_ >= max_include_opens) return false;
    std::string path(operand.substr(1, operand.size() - 2));
    // The new file goes in the slot just above the current one; depth is raised only after a
    // successful open.
    SourceFile &file = files_[size_t(include_depth_ + 1)];
    bool opened = file.open(path);
    // A relative path not found here is also looked for beside the main source.
    if (!opened && !path.empty() && path[0] != '/' && !source_dir_.empty()) {
        path = source_dir_ + "/" + path;
        opened = file.open(path);
    }
    if (opened) {
        ++include_depth_;
        ++include_opens_;
        // The id is registered under the path that actually opened, which after the fallback is
        // the joined path.
        file_ids_[size_t(include_depth_)] = register_file(path);
    }
    return opened;
}

// Gives pass 1's DEFM size: the number of characters between the quotes, e.g. 'HELLO' gives 5, or
// 0 when the operand is not quoted.
int Assembly::defm_length() {
    std::string_view text = fields_.operand_text(0);
    if (line_from_expansion_) text = whole_argument(text);
    if (text.size() < 2 || text.front() != '\'' || text.back() != '\'') return 0;
    return int(text.size() - 2);
}

// Emits the string in groups of four bytes, and each group is listed and written to hex at once.
// Up to three remaining bytes go back in r.bytes for the caller to emit. For 'HELLO', "HELL" is
// listed at the current address and the location advances by 4; then 'O' is left in code_[0] with
// r.bytes = 1.
Assembly::LineResult Assembly::defm() {
    LineResult r;
    r.max_operands = 1;
    std::string_view text = fields_.operand_text(0);
    if (line_from_expansion_) text = whole_argument(text);
    if (text.size() < 2 || text.front() != '\'' || text.back() != '\'') {
        diagnostics_.error(Operand1Illegal);
        return r;
    }
    std::string_view chars = text.substr(1, text.size() - 2);
    check_label(); // before the groups are listed: its diagnostics belong to the first
    size_t i = 0;
    // i only grows by 4 while at least four characters remain, so i never passes chars.size() and
    // the unsigned subtraction cannot wrap.
    for (; chars.size() - i >= 4; i += 4) {
        for (int k = 0; k < 4; ++k) code_[k] = uint8_t(chars[i + size_t(k)]);
        listing_line(4);
        hex_.add(code_, 4);
        location_ = int32_t(uint32_t(location_) + 4);
        // The listing address moves with the location, so each group's line shows its own address.
        address_.set_address(location_);
    }
    for (; i < chars.size(); ++i) code_[r.bytes++] = uint8_t(chars[i]);
    return r;
}

} // namespace marlin
