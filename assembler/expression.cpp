// Recursive-descent evaluation over ten precedence levels, 32-bit wrapping arithmetic.
#include "expression.h"

#include <cstring>

namespace marlin {
namespace {

// Token kinds produced by scan. Value carries its number in value_, and Error covers any text the
// scanner cannot turn into a token, including a malformed number, a bad character constant and an
// unknown symbol.
enum class Tok : uint8_t {
    End, Value, Error,
    Plus, Minus, Star, Slash, Percent, LParen, RParen, Tilde, Caret, Not,
    NotEqual, AndAnd, OrOr, EqualEqual, Shl, LessEqual, Shr, GreaterEqual,
    Less, Greater, And, Or,
};

// Symbols are significant to 8 characters, and to 9 in the local form (prefix + name).
constexpr int plain_significance = 8;
constexpr int local_significance = 9;

constexpr bool is_digit(char c) { return c >= '0' && c <= '9'; }
constexpr bool is_hex_digit(char c) {
    return is_digit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}
// Upper-casing for ASCII letters only, so suffixes H, Q, B and D and the hex digits a to f are
// accepted in either case.
constexpr char upper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 32) : c; }
// Blanks between tokens: space and the control characters tab to carriage return.
constexpr bool is_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
// Expects a decimal digit or an upper-case hex letter, so callers upper-case first: 'c' becomes
// 'C' and gives 12.
constexpr int digit_value(char c) { return is_digit(c) ? c - '0' : c - 'A' + 10; }

// Both conversions keep the low 32 bits, so operator results wrap: 7FFFFFFFh plus 1 becomes
// -2147483648.
uint32_t wrap(int64_t v) { return static_cast<uint32_t>(v); }
int32_t to_signed(uint32_t v) { return static_cast<int32_t>(v); }

// Each precedence level calls the next tighter one for its operands, from logical_or down to
// unary. error_ is sticky: once set, every loop stops and unary returns 0 at once, so the descent
// unwinds and run reports the result invalid.
class Parser {
public:
    Parser(std::string_view text, const ExpressionScope &scope) : text_(text), scope_(scope) {}

    // The first next() loads the lookahead token that every level expects. The value is handed
    // over only when no error occurred, but division_by_zero is passed on either way.
    ExpressionResult run() {
        next();
        int32_t v = logical_or();
        ExpressionResult r;
        r.division_by_zero = division_by_zero_;
        if (!error_) {
            r.valid = true;
            r.value = v;
        }
        return r;
    }

private:
    void fail() { error_ = true; }

    void next() {
        scan();
        if (tok_ == Tok::Error) fail(); // a bad token spoils the expression wherever it stands
    }

    // Numbers, quotes, "$" and symbols are dispatched first. Two-character operators are tried
    // before single ones, so "<=" becomes LessEqual rather than Less followed by a stray "=". d is
    // '\0' at the end of the text, so no pair can match there.
    void scan() {
        while (pos_ < text_.size() && is_space(text_[pos_])) ++pos_;
        if (pos_ >= text_.size()) { tok_ = Tok::End; return; }
        char c = text_[pos_];
        char d = pos_ + 1 < text_.size() ? text_[pos_ + 1] : '\0';
        if (is_digit(c)) { number(); return; }
        if (c == '\'') { character(); return; }
        // "$" yields scope_.line_value without any symbol lookup.
        if (c == '$') { ++pos_; tok_ = Tok::Value; value_ = scope_.line_value; return; }
        if (is_symbol_start(c)) { symbol(); return; }
        struct Pair { char a, b; Tok tok; };
        static constexpr Pair pairs[] = {
            {'!', '=', Tok::NotEqual}, {'&', '&', Tok::AndAnd}, {'|', '|', Tok::OrOr},
            {'=', '=', Tok::EqualEqual}, {'<', '<', Tok::Shl}, {'<', '=', Tok::LessEqual},
            {'>', '>', Tok::Shr}, {'>', '=', Tok::GreaterEqual},
        };
        for (const Pair &p : pairs) {
            if (c == p.a && d == p.b) { pos_ += 2; tok_ = p.tok; return; }
        }
        struct Single { char c; Tok tok; };
        static constexpr Single singles[] = {
            {'+', Tok::Plus}, {'-', Tok::Minus}, {'*', Tok::Star}, {'/', Tok::Slash},
            {'%', Tok::Percent}, {'(', Tok::LParen}, {')', Tok::RParen}, {'~', Tok::Tilde},
            {'^', Tok::Caret}, {'!', Tok::Not}, {'<', Tok::Less}, {'>', Tok::Greater},
            {'&', Tok::And}, {'|', Tok::Or},
        };
        // The character is consumed before the lookup, so even an unknown character advances pos_
        // and becomes Error.
        ++pos_;
        for (const Single &s : singles) {
            if (c == s.c) { tok_ = s.tok; return; }
        }
        tok_ = Tok::Error; // a single "=" and any other character
    }

    // All hex digits are collected first; the base then comes from the character after them or
    // from the last digit. For example "0FFH" is 255, "17Q" is 15, "101B" is 5, "25D" is 25 and
    // "42" is 42. digits is never empty because scan calls this only on a digit.
    void number() {
        size_t start = pos_;
        while (pos_ < text_.size() && is_hex_digit(text_[pos_])) ++pos_;
        std::string_view digits = text_.substr(start, pos_ - start);
        char after = pos_ < text_.size() ? upper(text_[pos_]) : '\0';
        uint32_t v = 0;
        bool ok = true;
        auto accumulate = [&](std::string_view ds, uint32_t base) {
            for (char ch : ds) {
                int dv = digit_value(upper(ch));
                // A digit too large for the base spoils the number, e.g. "19Q" or "12B" gives
                // Error. Very long numbers wrap modulo 2^32 because v is unsigned.
                if (dv >= int(base)) ok = false;
                v = v * base + uint32_t(dv);
            }
        };
        // H and Q are not hex digits, so they stand outside the digit run and are consumed here. B
        // and D are hex digits, so those suffixes are already inside digits.
        if (after == 'H') {
            ++pos_;
            accumulate(digits, 16);
        } else if (after == 'Q') {
            ++pos_;
            accumulate(digits, 8);
        } else if (upper(digits.back()) == 'B') {
            // Binary: the characters before the first "B".
            size_t b = 0;
            while (upper(digits[b]) != 'B') ++b;
            accumulate(digits.substr(0, b), 2);
        } else if (upper(digits.back()) == 'D') {
            accumulate(digits.substr(0, digits.size() - 1), 10);
        } else {
            accumulate(digits, 10);
        }
        tok_ = ok ? Tok::Value : Tok::Error;
        value_ = ok ? to_signed(v) : 0;
    }

    // "'A'" gives 65. A byte of 80h or above becomes negative, e.g. E9h gives -23. Anything other
    // than exactly one character between quotes, such as "'AB'", gives Error and skips the rest of
    // the text.
    void character() {
        // A quote, one character, a quote; the code is taken as a signed byte.
        if (pos_ + 2 < text_.size() && text_[pos_ + 2] == '\'') {
            value_ = static_cast<signed char>(text_[pos_ + 1]);
            tok_ = Tok::Value;
            pos_ += 3;
        } else {
            value_ = 0;
            tok_ = Tok::Error;
            pos_ = text_.size();
        }
    }

    // Inside an expansion the prefixed name is looked up first, with the prefix cut to 16
    // characters and the name to 15, so the 32-byte buffer always has room. Only if that fails is
    // the bare name tried, so a local label hides a global one of the same name. Without a table
    // every symbol is an Error.
    void symbol() {
        size_t start = pos_;
        while (pos_ < text_.size() && is_symbol_char(text_[pos_])) ++pos_;
        std::string_view name = text_.substr(start, pos_ - start);
        const SymbolTable *table = scope_.symbols;
        const Symbol *found = nullptr;
        if (table && !scope_.local_prefix.empty()) {
            char local[32];
            size_t p = scope_.local_prefix.size();
            if (p > 16) p = 16;
            std::memcpy(local, scope_.local_prefix.data(), p);
            size_t k = name.size() < 15 ? name.size() : 15;
            std::memcpy(local + p, name.data(), k);
            found = table->find_significant({local, p + k}, local_significance);
        }
        if (!found && table) found = table->find_significant(name, plain_significance);
        if (found) {
            tok_ = Tok::Value;
            value_ = found->value;
        } else {
            tok_ = Tok::Error;
            value_ = 0;
        }
    }

    // Level 10: unary operators and primaries.
    int32_t unary() {
        // After an error, nothing more is consumed and 0 is returned.
        if (error_) return 0;
        switch (tok_) {
        case Tok::Value: {
            int32_t v = value_;
            next();
            return v;
        }
        // A parenthesised group restarts at the lowest level. A missing ")", as in "(1+2", fails
        // the expression.
        case Tok::LParen: {
            next();
            int32_t v = logical_or();
            if (tok_ != Tok::RParen) {
                fail();
                return 0;
            }
            next();
            return v;
        }
        case Tok::Plus: next(); return unary();
        // Negation is done in unsigned arithmetic, so -(-2147483648) wraps to -2147483648 instead
        // of overflowing.
        case Tok::Minus: next(); return to_signed(0u - uint32_t(unary()));
        case Tok::Tilde: next(); return ~unary();
        // "!5" is 0 and "!0" is 1.
        case Tok::Not: next(); return unary() == 0 ? 1 : 0;
        // Any other token where an operand is expected fails the expression: the second "*" in
        // "2**3", or End for an empty text.
        default: fail(); return 0;
        }
    }

    // Level 9: * / %.
    int32_t multiplicative() {
        int32_t v = unary();
        while (!error_ && (tok_ == Tok::Star || tok_ == Tok::Slash || tok_ == Tok::Percent)) {
            Tok op = tok_;
            next();
            int32_t r = unary();
            // This check comes before the zero test, so a failed right operand, which reads as 0,
            // is not mistaken for a zero divisor.
            if (error_) return 0;
            if (op == Tok::Star) {
                v = to_signed(uint32_t(v) * uint32_t(r));
            } else if (r == 0) {
                // Only "/" sets division_by_zero. A "%" by zero fails the expression without the
                // flag.
                if (op == Tok::Slash) division_by_zero_ = true;
                fail();
                return 0;
            } else {
                // The quotient is computed in 64 bits, so -2147483648 / -1 gives 2147483648, which
                // wrap turns back into -2147483648. Division truncates toward zero: -7/2 is -3 and
                // -7%2 is -1.
                int64_t q = op == Tok::Slash ? int64_t(v) / r : int64_t(v) % r;
                v = to_signed(wrap(q));
            }
        }
        return v;
    }

    // Level 8: + -.
    int32_t additive() {
        int32_t v = multiplicative();
        while (!error_ && (tok_ == Tok::Plus || tok_ == Tok::Minus)) {
            Tok op = tok_;
            next();
            int32_t r = multiplicative();
            v = op == Tok::Plus ? to_signed(uint32_t(v) + uint32_t(r))
                                : to_signed(uint32_t(v) - uint32_t(r));
        }
        return v;
    }

    // Level 7: << >> with the count taken modulo 32; >> propagates the sign.
    int32_t shift() {
        int32_t v = additive();
        while (!error_ && (tok_ == Tok::Shl || tok_ == Tok::Shr)) {
            Tok op = tok_;
            next();
            int32_t r = additive();
            // Only the low five bits of the count are used: "1<<33" gives 2 and "1<<32" gives 1.
            int count = r & 31;
            v = op == Tok::Shl ? to_signed(uint32_t(v) << count) : (v >> count);
        }
        return v;
    }

    // Level 6: comparisons, all on one level.
    int32_t comparison() {
        // Comparisons chain left to right and each gives 0 or 1: "2<3==1" is (2<3)==1, which is 1.
        int32_t v = shift();
        for (;;) {
            if (error_) return v;
            Tok op = tok_;
            if (op != Tok::EqualEqual && op != Tok::NotEqual && op != Tok::Less &&
                op != Tok::LessEqual && op != Tok::Greater && op != Tok::GreaterEqual)
                return v;
            next();
            int32_t r = shift();
            switch (op) {
            case Tok::EqualEqual: v = v == r; break;
            case Tok::NotEqual: v = v != r; break;
            case Tok::Less: v = v < r; break;
            case Tok::LessEqual: v = v <= r; break;
            case Tok::Greater: v = v > r; break;
            default: v = v >= r; break;
            }
        }
    }

    // The bitwise levels follow C order, with & binding tighter than ^, and ^ tighter than |:
    // "1|2&3" is 1|(2&3), which is 3.
    int32_t bit_and() {
        int32_t v = comparison();
        while (!error_ && tok_ == Tok::And) { next(); v &= comparison(); }
        return v;
    }
    int32_t bit_xor() {
        int32_t v = bit_and();
        while (!error_ && tok_ == Tok::Caret) { next(); v ^= bit_and(); }
        return v;
    }
    int32_t bit_or() {
        int32_t v = bit_xor();
        while (!error_ && tok_ == Tok::Or) { next(); v |= bit_xor(); }
        return v;
    }
    // Both logical levels always parse their right operand, so the tokens are consumed.
    int32_t logical_and() {
        int32_t v = bit_or();
        while (!error_ && tok_ == Tok::AndAnd) {
            next();
            int32_t r = bit_or();
            // The result is always 0 or 1, whatever the operands: "5&&3" gives 1.
            v = (v != 0 && r != 0) ? 1 : 0;
        }
        return v;
    }
    int32_t logical_or() {
        int32_t v = logical_and();
        while (!error_ && tok_ == Tok::OrOr) {
            next();
            int32_t r = logical_and();
            v = (v != 0 || r != 0) ? 1 : 0;
        }
        return v;
    }

    std::string_view text_;
    const ExpressionScope &scope_;
    size_t pos_ = 0;
    Tok tok_ = Tok::End;
    int32_t value_ = 0;
    bool error_ = false;
    bool division_by_zero_ = false;
};

} // namespace

// The parser lives only for this call, so the text view and scope reference it holds never outlive
// the caller's arguments.
ExpressionResult evaluate_expression(std::string_view text, const ExpressionScope &scope) {
    return Parser(text, scope).run();
}

} // namespace marlin
