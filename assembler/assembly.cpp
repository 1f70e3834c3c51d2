// The pass driver: files, the two passes, line reading and the per-line handlers.
#include "assembly.h"

#include "expression.h"

#include <cctype>
#include <cstdio>
#include <ctime>
#include <memory>
#include <new>

namespace marlin {
namespace {

// Drives one assembly from opening its files to closing them. run() opens the source, listing and
// HEX files and reads the source twice; it then either writes the listing tables or, on a
// FatalCondition, deletes the HEX file. Both passes pull lines through read_line(), which takes
// the next line of an active macro expansion before the current include file and falls back to the
// including file when an include ends; split_line() then breaks the line into fields. Pass 1 only
// sizes lines and defines labels, while pass 2 encodes and lists each line and checks its label
// against the pass-1 value.
std::string upper_case(std::string s) {
    for (char &c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::string lower_case(std::string s) {
    for (char &c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Replaces everything from the last "." of the name part that starts at `name_start`
// by `extension`, or appends it when the name has no ".".
std::string with_extension(const std::string &path, size_t name_start,
                           std::string_view extension) {
    // Example: path "src/v1.2/main" with name_start 9 has its only dot at 6, before the name, so
    // ".lst" is appended to give "src/v1.2/main.lst"; "main.asm" with name_start 0 gives
    // "main.lst".
    size_t dot = path.rfind('.');
    std::string out = dot != std::string::npos && dot >= name_start ? path.substr(0, dot) : path;
    out += extension;
    return out;
}

} // namespace

// The diagnostics copy line_origin_ each time a code is recorded, so every code carries the place
// of the line that was current then.
Assembly::Assembly(AssemblyHost &host, const AssemblyOptions &options)
    : host_(host), options_(options) {
    diagnostics_.set_origin(&line_origin_);
}

AssemblyOutcome Assembly::run(const std::string &source_path) {
    AssemblyOutcome outcome;
    if (!open_files(source_path, outcome)) return outcome;
    // The inner handler turns an allocation failure into the same path as a capacity limit:
    // fatal() shows the text and throws FatalCondition, which the outer handler catches.
    try {
        try {
            pass1();
            prepare_pass2();
            pass2();
            finish();
        } catch (const std::bad_alloc &) {
            fatal("Insufficient memory.", false);
        }
    } catch (const FatalCondition &) {
        listing_file_.close();
        hex_file_.close();
        // The listing is kept but the incomplete HEX file is deleted; include files and the main
        // source are closed here because finish() never ran.
        std::remove(outcome.hex_path.c_str());
        close_includes();
        files_[0].close();
        outcome.status = AssemblyStatus::Fatal;
    }
    // The totals are those of pass 2 alone, since prepare_pass2() zeroed them.
    outcome.errors = diagnostics_.total_errors();
    outcome.warnings = diagnostics_.total_warnings();
    // A finished run with any error also loses its HEX file; warnings alone keep it.
    if (outcome.status == AssemblyStatus::Finished && outcome.errors != 0)
        std::remove(outcome.hex_path.c_str());
    return outcome;
}

bool Assembly::open_files(const std::string &source_path, AssemblyOutcome &outcome) {
    // The clock is read once, before the source is opened.
    date_text_ = options_.date_text;
    time_text_ = options_.time_text;
    // A text is built only when the options leave it empty: the date as a two-digit day, a
    // three-letter month name and a four-digit year, the time as hours:minutes:seconds.
    if (date_text_.empty() || time_text_.empty()) {
        static constexpr const char *months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
        std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        char text[32];
        if (date_text_.empty()) {
            std::snprintf(text, sizeof text, "%02d %s %04d", local.tm_mday,
                          months[local.tm_mon % 12], local.tm_year + 1900);
            date_text_ = text;
        }
        if (time_text_.empty()) {
            std::snprintf(text, sizeof text, "%02d:%02d:%02d", local.tm_hour, local.tm_min,
                          local.tm_sec);
            time_text_ = text;
        }
    }

    source_path_ = source_path;
    // Only "/" separates directories; with no slash the whole path is the name and source_dir_
    // stays empty.
    size_t slash = source_path_.rfind('/');
    size_t name_start = slash == std::string::npos ? 0 : slash + 1;
    file_name_ = source_path_.substr(name_start);
    source_dir_ = slash == std::string::npos ? std::string() : source_path_.substr(0, slash);

    // Files are opened by the name as given; only the texts shown are case-mapped.
    file_ids_[0] = register_file(source_path_);
    if (!files_[0].open(source_path_)) {
        // The message shows the path upper-cased, while the file was opened with the path as
        // given.
        host_.message_box("Cannot open " + upper_case(source_path_));
        outcome.status = AssemblyStatus::CannotOpen;
        return false;
    }
    source_path_ = lower_case(source_path_);
    host_.progress("Assembling " + source_path_);

    std::string directory = options_.output_directory;
    if (!directory.empty() && directory.back() != '/') directory += '/';
    // The output names come from the lower-cased path, so listing and HEX files get lower-case
    // names whatever the source's case.
    const std::string name = source_path_.substr(name_start);
    const std::string listing_name = with_extension(name, 0, ".lst");
    outcome.listing_path = directory + listing_name;
    if (!listing_file_.create(outcome.listing_path)) {
        host_.message_box("Cannot open " + upper_case(with_extension(source_path_, name_start, ".lst")));
        outcome.listing_path.clear();
        outcome.status = AssemblyStatus::CannotOpen;
        // Each failure closes what was opened before it, so a CannotOpen outcome leaves no file
        // open.
        files_[0].close();
        return false;
    }
    outcome.hex_path = directory + with_extension(name, 0, ".hex");
    if (!hex_file_.create(outcome.hex_path)) {
        host_.message_box("Cannot open " + upper_case(with_extension(source_path_, name_start, ".hex")));
        outcome.hex_path.clear();
        outcome.status = AssemblyStatus::CannotOpen;
        listing_file_.close();
        files_[0].close();
        return false;
    }
    return true;
}

void Assembly::pass1() {
    pass_ = 1;
    // Pass 1 stops at END (end_flag_) or at the end of the main source.
    while (!end_flag_ && read_line()) {
        split_line();
        pass1_line();
    }
}

void Assembly::prepare_pass2() {
    // END may have stopped pass 1 inside an include file or an expansion.
    close_includes();
    end_expansions();
    files_[0].rewind();
    pass_ = 2;
    location_ = 0;
    end_flag_ = false;
    // Pass-1 codes were counted but never listed; zeroing the totals here makes them count each
    // problem once, from pass 2.
    diagnostics_.reset();
    macros_.reset_expansions();
    replacements_ = 0;
    // The per-pass limits on include opens and expansion lines start over, so pass 2 can read as
    // many lines as pass 1.
    include_opens_ = 0;
    expansion_lines_ = 0;
    listing_.header(date_text_, time_text_, source_path_);
}

void Assembly::pass2() {
    while (!end_flag_ && read_line()) {
        split_line();
        pass2_line();
    }
}

void Assembly::finish() {
    // A source without END must not lose its last bytes.
    if (!hex_ended_) {
        hex_.flush();
        hex_.clear();
        hex_.end_record();
    }
    // The summary, the symbol table and the macro table, which gives each macro with its count of
    // body lines, follow the last listed line.
    listing_.summary(diagnostics_.total_errors(), diagnostics_.total_warnings());
    listing_.symbol_table(symbols_);
    std::vector<MacroTableRow> rows;
    for (int i = 0; i < macros_.size(); ++i)
        rows.push_back({macros_[i].name, int(macros_[i].body.size())});
    listing_.macro_table(rows);
    listing_file_.close();
    hex_file_.close();
    close_includes();
    files_[0].close();
}

void Assembly::close_includes() {
    // Closes files from the deepest down to slot 1; slot 0, the main source, is left to the
    // caller.
    for (; include_depth_ > 0; --include_depth_) files_[include_depth_].close();
}

bool Assembly::read_line() {
    for (;;) {
        // An active expansion comes before the files: its lines are read until
        // next_expansion_line() yields none, and the loop then checks depth_ again.
        if (depth_ > 0) {
            if (next_expansion_line()) {
                note_expansion_origin();
                return true;
            }
            continue;
        }
        line_from_expansion_ = false;
        SourceFile &file = files_[include_depth_];
        int n = file.read_line(line_text_);
        if (n >= 0) {
            line_length_ = n;
            // Only file lines set the place, so during an expansion it stays the call.
            line_origin_.place = {file_ids_[size_t(include_depth_)], file.line_number()};
            line_origin_.depth = 0;
            return true;
        }
        // At the end of an include file, that file is closed and reading resumes in the file that
        // included it; only the end of the main source ends the pass.
        if (include_depth_ == 0) return false;
        files_[include_depth_--].close();
    }
}

void Assembly::note_expansion_origin() {
    // Only the innermost level has read a line; each outer step was written when its own
    // level read the line that is still expanding.
    line_origin_.depth = depth_;
    // levels_ is indexed from 0, so depth_ 1 uses levels_[0]; the step with the same index records
    // that level's macro and the place of its last body line.
    const Level &level = levels_[size_t(depth_ - 1)];
    const std::vector<Place> &places = level.macro->places;
    ExpansionStep &step = line_origin_.steps[size_t(depth_ - 1)];
    step.macro = level.macro;
    // A line index outside the macro's recorded places gives a default Place.
    step.definition = level.line_index >= 0 && size_t(level.line_index) < places.size()
                          ? places[size_t(level.line_index)]
                          : Place{};
}

// A linear search: a file opened again, such as an include read in both passes, keeps its first
// index, so file_names_ holds each name once.
int Assembly::register_file(const std::string &name) {
    for (size_t i = 0; i < file_names_.size(); ++i)
        if (file_names_[i] == name) return int(i);
    // file_names_ is a deque, so adding a name leaves earlier elements in place and the views
    // handed out by file_name() stay valid.
    file_names_.push_back(name);
    return int(file_names_.size() - 1);
}

std::string_view Assembly::file_name(int file) const {
    if (file < 0 || size_t(file) >= file_names_.size()) return {};
    return file_names_[size_t(file)];
}

SourcePlace Assembly::source_place(Place place) const {
    return {file_name(place.file), place.line};
}

void Assembly::split_line() {
    split_fields({line_text_, size_t(line_length_)}, fields_);
    // The label is kept as written, before any prefixing, so pass 2 can warn about a label that
    // does not start like a symbol.
    raw_label_length_ = fields_.label_length;
    for (int i = 0; i < raw_label_length_; ++i) raw_label_[i] = fields_.label[size_t(i)];
    // Example: a four-character prefix and the label LOOPSTART give thirteen characters, cut to
    // the prefix followed by LOOPS.
    if (line_from_expansion_ && fields_.label_length > 0) {
        // Labels inside an expansion get the expansion's prefix, cut to nine characters.
        std::string_view prefix = local_prefix();
        char local[32];
        size_t n = prefix.size();
        for (size_t i = 0; i < n; ++i) local[i] = prefix[i];
        for (int i = 0; i < fields_.label_length; ++i) local[n++] = fields_.label[size_t(i)];
        if (n > 9) n = 9;
        for (size_t i = 0; i < n; ++i) fields_.label[i] = local[i];
        fields_.label[n] = '\0';
        fields_.label_length = int(n);
    }
    for (int i = 0; i < max_operands_stored; ++i) operands_[size_t(i)] = fields_.operand_text(i);
    // skip_label_ starts clear on every line; a handler sets it when the line must not define its
    // label.
    skip_label_ = false;
}

void Assembly::pass1_line() {
    line_value_ = location_;
    defl_flag_ = false;
    // A name that is no keyword is taken as a macro call, which adds no bytes in pass 1.
    std::optional<Keyword> keyword = find_keyword(fields_.opcode_text());
    int32_t size = 0;
    if (!keyword) {
        call_macro(fields_.opcode_text());
    } else if (*keyword == Keyword::None) {
        size = 0;
    } else if (is_instruction(*keyword)) {
        Operands ops(operands_.data(), size_t(fields_.stored_operands()));
        size = instruction_size(*keyword, ops);
    } else {
        size = pass1_directive(*keyword);
    }
    // The label gets line_value_, which starts as the location; defl_flag_ marks it as
    // redefinable.
    if (!skip_label_ &&
        symbols_.define(fields_.label_text(), line_value_, defl_flag_, line_from_expansion_) ==
            DefineResult::TableFull)
        fatal("Too many labels.\n", true);
    // The sum is formed unsigned so that it wraps instead of overflowing: 7FFFFFFFH plus 1 gives
    // -80000000H.
    location_ = static_cast<int32_t>(static_cast<uint32_t>(location_) + static_cast<uint32_t>(size));
}

void Assembly::pass2_line() {
    // line_number_ counts every pass-2 line, expansion lines included, and is the number that
    // listings and diagnostics show.
    ++line_number_;
    line_value_ = location_;
    defl_flag_ = false;
    address_.set_address(location_);
    label_checked_ = false;
    if (raw_label_length_ > 0 && !is_symbol_start(raw_label_[0]))
        diagnostics_.warning(LabelIgnored);

    std::optional<Keyword> keyword = find_keyword(fields_.opcode_text());
    LineResult result;
    if (!keyword) {
        // A name that is neither keyword nor macro is error 0; its operands may go up to the
        // stored maximum, so no operand warning is added for it.
        if (!call_macro(fields_.opcode_text())) diagnostics_.error(OpcodeIllegal);
        result.max_operands = max_operands_stored;
    } else if (*keyword == Keyword::None) {
        // A line whose keyword is None and that has no label shows no address.
        if (fields_.label_length == 0) address_.clear();
    } else if (is_instruction(*keyword)) {
        Operands ops(operands_.data(), size_t(fields_.stored_operands()));
        result.bytes = encode_instruction(*keyword, ops, *this, code_);
        result.max_operands = max_operands(*keyword);
    } else {
        result = pass2_directive(*keyword);
    }
    // A directive that wrote its own listing still has its label checked, but here it neither adds
    // bytes nor moves the location.
    if (result.finished) {
        check_label();
        return;
    }
    if (fields_.operand_count > result.max_operands) diagnostics_.warning(TooManyOperands);
    // The label is checked before the line is listed, so that its diagnostics are
    // reported with the line that defines it.
    check_label();
    listing_line(result.bytes);
    hex_.add(code_, result.bytes);
    location_ = static_cast<int32_t>(static_cast<uint32_t>(location_) + uint32_t(result.bytes));
}

void Assembly::check_label() {
    // The flag makes a second call on the same line do nothing.
    if (label_checked_) return;
    label_checked_ = true;
    if (skip_label_ || fields_.label_length == 0) return;
    Symbol *symbol = symbols_.find(fields_.label_text());
    if (!symbol) return;
    // A DEFL label takes its pass-2 value at each definition. Any other label is an error if
    // defined more than once, or if pass 2 reaches it at another value: for example, pass 1 gave
    // 0105H and pass 2 gives 0107H.
    if (defl_flag_) symbol->value = line_value_;
    else if (symbol->definitions > 1) diagnostics_.error(MultipleDefinedLabel);
    else if (symbol->value != line_value_) diagnostics_.error(PhasingError);
}

std::optional<int32_t> Assembly::value_of(int index) {
    // An operand index past those stored evaluates as empty text.
    return evaluate_text(index < fields_.stored_operands() ? operands_[size_t(index)]
                                                           : std::string_view());
}

std::optional<int32_t> Assembly::evaluate_text(std::string_view text) {
    ExpressionScope scope;
    scope.symbols = &symbols_;
    scope.line_value = line_value_;
    // Inside an expansion, the arguments are substituted into substituted_, which the new view
    // points into until the next call, and local labels get the expansion's prefix.
    if (line_from_expansion_ && depth_ > 0) {
        text = substitute(text, substituted_);
        scope.local_prefix = local_prefix();
    }
    ExpressionResult r = evaluate_expression(text, scope);
    // Division by zero is recorded only in pass 2, so it is listed once under its line.
    if (r.division_by_zero && pass_ == 2) diagnostics_.error(DivisionByZero);
    if (!r.valid) return std::nullopt;
    return r.value;
}

AssemblyOutcome assemble(const std::string &source_path, AssemblyHost &host,
                         const AssemblyOptions &options) {
    // Each call builds a new Assembly, which is how every call starts from the initial values.
    auto assembly = std::make_unique<Assembly>(host, options);
    return assembly->run(source_path);
}

} // namespace marlin
