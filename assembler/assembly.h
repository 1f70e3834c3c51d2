// The state of one assembly run and its per-line handlers (internal to the library).
#pragma once

#include "assembler.h"
#include "diagnostics.h"
#include "encoder.h"
#include "hex_writer.h"
#include "keyword.h"
#include "line_fields.h"
#include "listing_writer.h"
#include "macro_table.h"
#include "source_file.h"
#include "symbol_table.h"
#include "text_output.h"

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>

namespace marlin {

/// Thrown when a capacity limit ends the assembly; the text has been shown already.
struct FatalCondition {};

/// One assembly: created afresh for each call, so every call starts from the
/// initial values.
class Assembly final : private EncodeContext {
public:
    Assembly(AssemblyHost &host, const AssemblyOptions &options);
    AssemblyOutcome run(const std::string &source_path);

    /// Include files nest below the main source up to this depth.
    static constexpr int max_include_depth = 14;
    /// Macro expansions nest up to this depth.
    static constexpr int max_expansion_depth = 9;
    /// Calls that replace the innermost expansion at the deepest level before the
    /// assembler decides the macro recurses without end.
    static constexpr int max_replacements = 1000;
    /// Include files opened in one pass. Past it INCL fails as if the file were
    /// missing: files that include each other more than once would otherwise
    /// multiply, 14 levels deep, into more lines than any assembly can finish.
    static constexpr int max_include_opens = 256;
    /// Lines that expansions may yield in one pass. Past it a macro call is an error
    /// and ends the expansions: macros that each call the next several times would
    /// otherwise multiply, 9 levels deep, into more lines than any assembly can finish.
    static constexpr int max_expansion_lines = 100000;

private:
    // What a pass-2 action yields.
    struct LineResult {
        int bytes = 0;        // code bytes in code_
        int max_operands = 0; // more operands get warning 4
        bool finished = false; // the action wrote (or suppressed) the listing itself
    };

    // Files and passes (assembly.cpp).
    bool open_files(const std::string &source_path, AssemblyOutcome &outcome);
    void pass1();
    void prepare_pass2();
    void pass2();
    void finish();
    bool read_line();
    void split_line();
    void pass1_line();
    void pass2_line();
    void check_label();
    void close_includes();
    int register_file(const std::string &name);
    std::string_view file_name(int file) const;
    SourcePlace source_place(Place place) const;
    void note_expansion_origin();

    // Directives (directives.cpp).
    int pass1_directive(Keyword keyword);
    LineResult pass2_directive(Keyword keyword);
    void skip_to_endc();
    bool open_include(std::string_view operand);
    int defm_length();
    LineResult defm();
    void set_flag(bool &flag);

    // Macros (macros.cpp).
    void define_macro();
    LineResult skip_macro_definition();
    bool call_macro(std::string_view name);
    bool next_expansion_line();
    void end_expansions();
    std::string_view substitute(std::string_view text, std::string &out) const;
    std::string_view local_prefix();
    /// DEFM's operand: the whole argument when it names a parameter of the expansion.
    std::string_view whole_argument(std::string_view operand) const;
    bool in_expansion() const { return depth_ > 0; }

    // Listing and diagnostics (assembly_listing.cpp).
    void listing_line(int count);
    void report_pending();
    void fatal(std::string_view text, bool message_box);

    // Expressions for directives: evaluates operand `index` (with argument
    // substitution inside expansions); records error 10 in pass 2.
    std::optional<int32_t> value_of(int index);
    std::optional<int32_t> evaluate_text(std::string_view text);

    // EncodeContext
    std::optional<int32_t> evaluate(std::string_view text) override { return evaluate_text(text); }
    void error(int code) override { if (pass_ == 2) diagnostics_.error(code); }
    void warning(int code) override { if (pass_ == 2) diagnostics_.warning(code); }
    int32_t line_value() const override { return line_value_; }

    AssemblyHost &host_;
    AssemblyOptions options_;

    // Names.
    std::string source_path_;   // lower-cased once the progress line is out
    std::string file_name_;     // lower-cased with the first diagnostic
    bool file_name_lowered_ = false;
    std::string source_dir_;    // where INCL looks when a path is not found as given
    std::string date_text_, time_text_;

    // Files: slot 0 the main source, 1 to 14 nested include files.
    std::array<SourceFile, max_include_depth + 1> files_;
    std::array<int, max_include_depth + 1> file_ids_{}; // index into file_names_
    std::deque<std::string> file_names_;                 // as opened, each once
    int include_depth_ = 0;
    int include_opens_ = 0; // in this pass
    TextOutput listing_file_;
    TextOutput hex_file_;
    ListingWriter listing_{listing_file_};
    HexWriter hex_{hex_file_};
    bool hex_ended_ = false;

    // The current line.
    char line_text_[max_line_length + 1] = {};
    int line_length_ = 0;
    LineFields fields_;
    std::array<std::string_view, max_operands_stored> operands_{};
    std::string_view raw_label() const { return {raw_label_, size_t(raw_label_length_)}; }
    char raw_label_[max_word_length + 1] = {}; // the label as written, without a local prefix
    int raw_label_length_ = 0;
    bool line_from_expansion_ = false;
    LineOrigin line_origin_;
    bool label_checked_ = false;
    bool skip_label_ = false;   // the line defines no label (MACRO, a dropped COND)

    // Counters and flags.
    int pass_ = 1;
    int32_t location_ = 0;
    int32_t line_value_ = 0;
    int line_number_ = 0;
    int last_full_line_ = 0;
    bool defl_flag_ = false;
    bool end_flag_ = false;
    bool list_on_ = true;
    bool mexp_on_ = true;
    char flag_char_ = ' ';

    // Listing columns of the current line.
    ColumnText address_;
    ColumnText bytes_[4];
    uint8_t code_[4] = {};

    SymbolTable symbols_;
    MacroTable macros_;
    PendingDiagnostics diagnostics_;

    // Macro expansion state.
    struct Level {
        Macro *macro = nullptr;
        size_t position = 0;
        int line_index = -1; // of the body line read last
        std::array<std::string, max_operands_stored> arguments;
    };
    static_assert(LineOrigin::max_steps >= max_expansion_depth);
    std::array<Level, max_expansion_depth> levels_;
    int depth_ = 0;
    int replacements_ = 0;
    int expansion_lines_ = 0; // in this pass
    char prefix_[16] = {};
    std::string substituted_;
    std::string scratch_;
};

} // namespace marlin
