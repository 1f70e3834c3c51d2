// Macro definition, calls, expansion lines, argument substitution and local prefixes.
#include "assembly.h"

#include <cstdio>

namespace marlin {

void Assembly::define_macro() {
    auto macro = std::make_unique<Macro>();
    // A macro defined inside an expansion keeps its name as written, so it can be called.
    macro->name = std::string(raw_label());
    bool valid = true;
    for (int i = 0; i < fields_.stored_operands(); ++i) {
        std::string_view p = fields_.operand_text(i);
        if (!is_valid_parameter(p)) valid = false;
        macro->parameters.emplace_back(p);
    }
    std::string body;
    std::vector<Place> places;
    for (;;) {
        // Past the end of the input the body could only grow with empty lines until
        // it overflows, so a definition without ENDM ends here.
        if (!read_line()) fatal("Maximum macro length exceeded.", false);
        split_line();
        if (fields_.opcode_text() == "ENDM") break;
        if (body.size() + size_t(line_length_) + 1 > size_t(MacroTable::max_body_length))
            fatal("Maximum macro length exceeded.", false);
        body.append(line_text_, size_t(line_length_));
        body += '\n';
        places.push_back(line_origin_.text_place());
    }
    skip_label_ = true;
    if (!valid) return; // a bad parameter drops the definition; pass 2 reports error 7
    macro->body = std::move(body);
    macro->places = std::move(places);
    if (macros_.define(std::move(macro)) == MacroDefineResult::TableFull)
        fatal("Too many macros.\n", false);
}

Assembly::LineResult Assembly::skip_macro_definition() {
    LineResult r;
    r.finished = true;
    skip_label_ = true;
    if (!macros_.find(raw_label())) diagnostics_.error(MacroDefinitionError);
    address_.clear();
    listing_line(0);
    // The body is listed line by line with blank addresses; nothing in it is assembled.
    while (read_line()) {
        split_line();
        skip_label_ = true;
        ++line_number_;
        address_.clear();
        listing_line(0);
        if (fields_.opcode_text() == "ENDM") break;
    }
    return r;
}

bool Assembly::call_macro(std::string_view name) {
    Macro *macro = macros_.find(name);
    if (!macro) return false;
    std::array<std::string, max_operands_stored> arguments;
    for (int i = 0; i < fields_.stored_operands(); ++i) {
        std::string_view text = operands_[size_t(i)];
        if (line_from_expansion_ && depth_ > 0) text = substitute(text, scratch_);
        arguments[size_t(i)] = std::string(text.substr(0, max_operand_length));
    }
    if (expansion_lines_ >= max_expansion_lines) {
        if (pass_ == 2) diagnostics_.error(MacroDefinitionError);
        end_expansions();
        return true;
    }
    if (depth_ == max_expansion_depth) {
        // The deepest level is taken over by the new expansion. A macro that keeps
        // calling itself would do so for ever; it is stopped after a bound.
        if (++replacements_ > max_replacements) {
            if (pass_ == 2) diagnostics_.error(MacroDefinitionError);
            end_expansions();
            return true;
        }
        --depth_;
    }
    Level &level = levels_[size_t(depth_++)];
    level.macro = macro;
    level.position = 0;
    level.line_index = -1;
    level.arguments = std::move(arguments);
    ++macro->expansions;
    return true;
}

bool Assembly::next_expansion_line() {
    Level &level = levels_[size_t(depth_ - 1)];
    const std::string &body = level.macro->body;
    if (level.position < body.size()) {
        size_t end = body.find('\n', level.position);
        if (end == std::string::npos) end = body.size();
        size_t n = end - level.position;
        if (n > size_t(max_line_length)) n = size_t(max_line_length);
        body.copy(line_text_, n, level.position);
        line_text_[n] = '\0';
        line_length_ = int(n);
        level.position = end + 1;
        ++level.line_index;
        ++expansion_lines_;
        flag_char_ = '+';
        line_from_expansion_ = true;
        return true;
    }
    if (--depth_ == 0) flag_char_ = ' ';
    return false;
}

void Assembly::end_expansions() {
    depth_ = 0;
    flag_char_ = ' ';
}

std::string_view Assembly::local_prefix() {
    if (depth_ == 0) return {};
    int n = std::snprintf(prefix_, sizeof prefix_, "%02d%01d",
                          levels_[size_t(depth_ - 1)].macro->expansions % 100000000, depth_);
    return {prefix_, size_t(n)};
}

std::string_view Assembly::substitute(std::string_view text, std::string &out) const {
    if (depth_ == 0) return text;
    const Level &level = levels_[size_t(depth_ - 1)];
    const std::vector<std::string> &parameters = level.macro->parameters;
    if (parameters.empty()) return text;
    out.clear();
    size_t i = 0;
    while (i < text.size()) {
        char c = text[i];
        if (is_symbol_char(c)) {
            // An identifier, or a run that begins with a digit (copied unchanged).
            size_t start = i;
            while (i < text.size() && is_symbol_char(text[i])) ++i;
            std::string_view word = text.substr(start, i - start);
            bool replaced = false;
            if (is_symbol_start(c)) {
                for (size_t p = 0; p < parameters.size(); ++p) {
                    if (parameters[p] == word) {
                        out += level.arguments[p];
                        replaced = true;
                        break;
                    }
                }
            }
            if (!replaced) out += word;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

std::string_view Assembly::whole_argument(std::string_view operand) const {
    if (depth_ == 0) return operand;
    const Level &level = levels_[size_t(depth_ - 1)];
    const std::vector<std::string> &parameters = level.macro->parameters;
    for (size_t p = 0; p < parameters.size(); ++p)
        if (parameters[p] == operand) return level.arguments[p];
    return operand;
}

} // namespace marlin
