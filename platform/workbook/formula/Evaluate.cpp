// Evaluation of formulas against a Host, with the value rules of a spreadsheet: empty
// cells are 0 or "" as the operation needs, numeric text joins arithmetic, functions over
// ranges skip text, errors travel outward, and a formula that reaches itself is circular.
#include <algorithm>
#include <cmath>
#include <functional>
#include <unordered_map>
#include <unordered_set>

#include "platform/workbook/formula/Internal.h"
#include "platform/workbook/NumberText.h"

namespace formula {

// Named rather than anonymous: Calculation::Impl holds these types.
namespace evaluation {

// Identifies a formula cell in cache, inProgress and pending; nestedValue and value build it with
// basic::UCase of the sheet, so the same cell reached as "Sheet1" or "SHEET1" shares one entry.
struct CellKey {
    std::string sheet;  // upper case
    int row = 0, col = 0;
    bool operator==(const CellKey&) const = default;
};

struct CellKeyHash {
    size_t operator()(const CellKey& k) const {
        // Mixes the sheet's string hash with row and column folded into one number (row * 16411 +
        // col), then spread by the multiply.
        return std::hash<std::string>()(k.sheet) ^ (static_cast<size_t>(k.row) * 16411u + static_cast<size_t>(k.col)) * 0x9E3779B97F4A7C15ull;
    }
};

// Thrown when formulas nest too deeply to follow on the stack: the cell is computed on its
// own first, then the computation that needed it is tried again.
struct DeferredCell {
    // key carries the upper-cased sheet for the maps, while sheet keeps the name as the formula
    // wrote it, so topLevel can ask host.cell with it.
    CellKey key;
    std::string sheet;
};

// A reference not yet read: the sheet is the one written in the formula, or the formula's own
// sheet when none is written.
struct RangeRef {
    std::string sheet;
    Area area;
};

// kind says which one field holds the value; the others keep their defaults. Ref is a reference
// still unread, which scalar or a range-taking function turns into values; Missing is an argument
// left out, read as empty by scalar and skipped by the functions that loop over arguments.
struct Val {
    enum Kind { Empty, Number, Text, Bool, Error, Ref, Missing } kind = Empty;
    double num = 0;
    std::string str;
    bool b = false;
    ErrorCode err = ErrorCode::Value;
    RangeRef ref;

    static Val number(double d) { Val v; v.kind = Number; v.num = d; return v; }
    static Val text(std::string s) { Val v; v.kind = Text; v.str = std::move(s); return v; }
    static Val boolean(bool x) { Val v; v.kind = Bool; v.b = x; return v; }
    static Val error(ErrorCode e) { Val v; v.kind = Error; v.err = e; return v; }
    static Val missing() { Val v; v.kind = Missing; return v; }
};

// Converts a Host value to a Val: the integer types, double, currency and dates (by their serial)
// all become numbers, text stays text, an ErrorValue object keeps its code, any other object gives
// #VALUE!, and any remaining stored type gives an Empty Val.
Val fromVariant(const basic::Variant& value) {
    return std::visit(
        [](const auto& x) -> Val {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, bool>) return Val::boolean(x);
            else if constexpr (std::is_same_v<T, int16_t> || std::is_same_v<T, int32_t> || std::is_same_v<T, uint8_t> ||
                               std::is_same_v<T, double>)
                return Val::number(static_cast<double>(x));
            else if constexpr (std::is_same_v<T, basic::Currency>) return Val::number(x.toDouble());
            else if constexpr (std::is_same_v<T, basic::Date>) return Val::number(x.serial());
            else if constexpr (std::is_same_v<T, std::string>) return Val::text(x);
            else if constexpr (std::is_same_v<T, basic::ObjectRef>) {
                // A dynamic_cast on a null pointer also yields null, so an empty object reference
                // lands on #VALUE! too.
                if (const auto* e = dynamic_cast<const ErrorValue*>(x.get())) return Val::error(e->code());
                return Val::error(ErrorCode::Value);
            } else return Val{};
        },
        value.storage());
}

// Equality the way spreadsheets see it: the last few bits of a double do not count,
// so 0.1 + 0.2 = 0.3.
bool approxEqual(double a, double b) {
    // Exact equality comes first; it also covers two equal infinities, whose difference would be
    // NaN.
    if (a == b) return true;
    double diff = std::fabs(a - b);
    // The tolerance is relative to the larger magnitude: 0.1 + 0.2 gives 0.30000000000000004, the
    // difference from 0.3 is about 5.6e-17, and 0.3 * 2^-48 is about 1.1e-15, so they are equal.
    // Against 0 the bound is |other| * 2^-48, which the difference |other| never falls below, so
    // only an exact 0 equals 0.
    return diff < std::max(std::fabs(a), std::fabs(b)) * 3.552713678800501e-15;  // 2^-48
}

// Addition that snaps near-cancelling results to 0: (0.1 + 0.2) + (-0.3) would be about 5.6e-17,
// but the signs differ and the two are approxEqual, so the sum is 0.
double approxAdd(double a, double b) {
    double r = a + b;
    if (((a < 0) != (b < 0)) && approxEqual(a, -b)) return 0.0;
    return r;
}

// Greedy match that backtracks to the most recent "*" only. For "a*c" against "abc": "a" matches,
// "*" records pattern 2 and text 1, "c" fails on "b", the star takes "b", then "c" matches and the
// pattern is used up, so true. A "~" at the very end of the pattern is an ordinary character.
bool wildcardMatch(std::string_view pattern, std::string_view text) {
    // "*" any run, "?" one character, "~" makes the next character plain; no regard to case.
    size_t p = 0, t = 0, starP = std::string_view::npos, starT = 0;
    auto up = [](char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); };
    while (t < text.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starP = ++p;
            starT = t;
            continue;
        }
        if (p < pattern.size()) {
            // Only a "~" with a character after it escapes; "~*" then matches a literal "*" and
            // "~?" a literal "?".
            bool escaped = pattern[p] == '~' && p + 1 < pattern.size();
            char pc = escaped ? pattern[p + 1] : pattern[p];
            if ((!escaped && pc == '?') || up(pc) == up(text[t])) {
                p += escaped ? 2 : 1;
                ++t;
                continue;
            }
        }
        // On a mismatch after a "*", the star swallows one more text character and matching
        // restarts just after the star.
        if (starP != std::string_view::npos) {
            p = starP;
            t = ++starT;
            continue;
        }
        return false;
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

// Case-insensitive byte order: "abc" against "ABD" gives -1; with one a prefix of the other the
// shorter sorts first, so "ab" against "ABC" gives -1. It returns only -1, 0 or 1.
int compareText(std::string_view a, std::string_view b) {
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        int x = std::toupper(static_cast<unsigned char>(a[i]));
        int y = std::toupper(static_cast<unsigned char>(b[i]));
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// Counts one more level for as long as it lives.
struct DepthGuard {
    int& depth;
    explicit DepthGuard(int& d) : depth(d) { ++depth; }
    ~DepthGuard() { --depth; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;
};

// kMaxCellDepth bounds formula cells nested through compute before nestedValue defers the next
// one; kMaxNameDepth bounds defined names inside names, beyond which evalName gives
// ErrorCode::Circular.
constexpr int kMaxCellDepth = 150;
constexpr int kMaxNameDepth = 32;
// Nested steps of the tree walk: a cell reached deeper than kDeferEvalDepth is computed on
// its own first (as a cell past kMaxCellDepth is); kMaxEvalDepth is the hard bound.
constexpr int kDeferEvalDepth = 400;
// Set well above kDeferEvalDepth, so a deep chain of cells is normally deferred long before the
// walk hits this bound and gives #VALUE!.
constexpr int kMaxEvalDepth = 1000;

}  // namespace evaluation

using namespace evaluation;

// State of one Calculation: computed formula cells (kept until invalidate), the cells being
// computed on the current stack, the cells whose computation was interrupted by deferral, parsed
// trees by text, and the three nesting counters. The sets are empty again whenever an outermost
// call returns or throws.
struct Calculation::Impl {
    const Host& host;
    std::unordered_map<CellKey, basic::Variant, CellKeyHash> cache;
    std::unordered_set<CellKey, CellKeyHash> inProgress;
    std::unordered_set<CellKey, CellKeyHash> pending;
    // Failed parses are stored too, so bad text is parsed once and then answers #NAME? from the
    // map.
    std::unordered_map<std::string, ParsedFormula> parsed;  // nullptr: the text does not parse
    int depth = 0;
    int nameDepth = 0;
    int evalDepth = 0;

    explicit Impl(const Host& h) : host(h) {}

    struct Ctx {
        std::string sheet;
        int row, col;
    };

    // Memoizes parsing by the whole formula text. A basic::Error from parse is swallowed and the
    // empty result stored, so the caller sees nullptr.
    const Node* tree(const std::string& text) {
        auto it = parsed.find(text);
        if (it == parsed.end()) {
            ParsedFormula p;
            try {
                p = parse(text);
            } catch (const basic::Error&) {
            }
            it = parsed.emplace(text, std::move(p)).first;
        }
        return it->second ? it->second->root.get() : nullptr;
    }

    // ------------------------------------------------------------------ cells
    basic::Variant compute(const CellKey& key, const std::string& sheet, const std::string& formulaText, int row, int col) {
        // Marked before evaluating, so a reference back to this cell during its own computation
        // finds it in inProgress and yields a circular error.
        inProgress.insert(key);
        ++depth;
        // Undoes the mark and the depth even when a DeferredCell passes through; nothing is cached
        // then, and the cell is computed from scratch on the retry.
        struct Guard {
            Impl* self;
            const CellKey& key;
            ~Guard() {
                self->inProgress.erase(key);
                --self->depth;
            }
        } guard{this, key};
        basic::Variant result = evaluateText(formulaText, Ctx{sheet, row, col});
        // Only a finished result is cached, error results included: in A1 = B1, B1 = A1, asking
        // for A1 caches B1 as the circular error first.
        cache[key] = result;
        return result;
    }

    // A cell's value from inside a formula.
    basic::Variant nestedValue(const std::string& sheet, int row, int col) {
        // Cells without a formula give their stored value directly and are never cached.
        Host::Cell cell = host.cell(sheet, row, col);
        if (cell.formula.empty()) return cell.value;
        CellKey key{basic::UCase(sheet), row, col};
        if (auto it = cache.find(key); it != cache.end()) return it->second;
        // A pending cell had its computation cut off to first compute a deeper cell it depends on;
        // reaching it again from that deeper work means the chain loops back to it.
        if (inProgress.count(key) || pending.count(key)) return makeError(ErrorCode::Circular);
        // The throw unwinds the whole stack up to the outermost topLevel, which computes this cell
        // on its own and then tries again.
        if (depth >= kMaxCellDepth || evalDepth >= kDeferEvalDepth) throw DeferredCell{key, sheet};
        return compute(key, sheet, cell.formula, row, col);
    }

    // A value asked for from outside: deep chains are worked off from their far end.
    template <class Fn>
    basic::Variant topLevel(Fn&& fn) {
        // Only the outermost call manages deferral; a call made while a cell is being computed
        // runs directly and lets DeferredCell pass up. Deferred cells form a stack: the top one is
        // computed (possibly deferring a still deeper cell, pushed above it), then popped, and
        // finally fn runs again and finds the deep values cached. In a chain of 1000 cells each
        // referring to the next, the first try stops about 150 cells down, that cell in turn
        // defers one about 150 further, and so on until one completes.
        if (depth > 0) return fn();
        std::vector<DeferredCell> work;
        for (;;) {
            try {
                if (work.empty()) {
                    basic::Variant v = fn();
                    // Cleared on success so later calls do not mistake cells of this run for
                    // circular ones.
                    pending.clear();
                    return v;
                }
                const DeferredCell& d = work.back();
                // Another deferred computation may already have cached this cell on its way.
                if (!cache.count(d.key)) {
                    Host::Cell cell = host.cell(d.sheet, d.key.row, d.key.col);
                    // A cell whose formula is gone by now is skipped; the retry reads its stored
                    // value.
                    if (!cell.formula.empty()) compute(d.key, d.sheet, cell.formula, d.key.row, d.key.col);
                }
                pending.erase(d.key);
                work.pop_back();
            } catch (const DeferredCell& d) {
                pending.insert(d.key);
                work.push_back(d);
            } catch (...) {
                // Any other exception abandons the deferred work and still leaves pending empty
                // for the next call.
                pending.clear();
                throw;
            }
        }
    }

    // The value of one cell asked for from outside: stored values as they are, formula cells from
    // the cache or computed and cached.
    basic::Variant value(std::string_view sheet, int row, int col) {
        std::string s(sheet);
        return topLevel([&] {
            Host::Cell cell = host.cell(s, row, col);
            if (cell.formula.empty()) return cell.value;
            CellKey key{basic::UCase(s), row, col};
            if (auto it = cache.find(key); it != cache.end()) return it->second;
            return compute(key, s, cell.formula, row, col);
        });
    }

    // Evaluates any formula text as if it stood at sheet/row/col; the result is not cached under
    // any cell, though its parse is kept.
    basic::Variant evaluate(std::string_view formulaText, std::string_view sheet, int row, int col) {
        std::string text(formulaText), s(sheet);
        return topLevel([&] { return evaluateText(text, Ctx{s, row, col}); });
    }

    // A leading "=" is optional, and text of nothing but spaces gives an empty Variant rather than
    // an error.
    basic::Variant evaluateText(const std::string& text, const Ctx& ctx) {
        std::string_view body = text;
        if (!body.empty() && body[0] == '=') body.remove_prefix(1);
        bool blank = std::all_of(body.begin(), body.end(), [](char c) { return c == ' '; });
        if (blank) return basic::Variant();
        const Node* root = tree(text);
        if (!root) return makeError(ErrorCode::Name);
        // The whole formula is reduced to one value, so "=A1:A5" written in row 3 gives A3. An
        // Empty result (a formula pointing at an empty cell) becomes 0.
        Val v = scalar(eval(*root, ctx), ctx);
        switch (v.kind) {
        case Val::Number:
            if (!std::isfinite(v.num)) return makeError(ErrorCode::Num);
            // Comparing with 0 is also true for -0.0, so a negative zero comes out as 0.
            return basic::Variant(v.num == 0 ? 0.0 : v.num);
        case Val::Text: return basic::Variant(std::move(v.str));
        case Val::Bool: return basic::Variant(v.b);
        case Val::Error: return makeError(v.err);
        default: return basic::Variant(0.0);
        }
    }

    // ------------------------------------------------------------------ values
    Val cellVal(const std::string& sheet, int row, int col) { return fromVariant(nestedValue(sheet, row, col)); }

    // A reference used where one value is wanted: one cell, or the cell of a one-column
    // (one-row) range in the formula's own row (column).
    Val scalar(const Val& v, const Ctx& ctx) {
        // Example: A1:A10 used as one value by a formula in row 4 reads A4; the same formula in
        // row 12 gives #VALUE!. A left-out argument reads as empty.
        if (v.kind == Val::Missing) return Val{};
        if (v.kind != Val::Ref) return v;
        const Area& a = v.ref.area;
        if (a.row1 == a.row2 && a.col1 == a.col2) return cellVal(v.ref.sheet, a.row1, a.col1);
        if (a.col1 == a.col2 && ctx.row >= a.row1 && ctx.row <= a.row2) return cellVal(v.ref.sheet, ctx.row, a.col1);
        if (a.row1 == a.row2 && ctx.col >= a.col1 && ctx.col <= a.col2) return cellVal(v.ref.sheet, a.row1, ctx.col);
        return Val::error(ErrorCode::Value);
    }

    // Visits the cells of a range that may hold something (the rest are empty). Stops early
    // when fn returns false.
    void forEachCell(const RangeRef& r, const std::function<bool(int, int, const Val&)>& fn) {
        // The area is clipped by Host::forEachCellIn, and each cell is read through cellVal, so
        // formula cells are computed on the way and the call can throw DeferredCell.
        host.forEachCellIn(r.sheet, r.area, [&](int row, int col) { return fn(row, col, cellVal(r.sheet, row, col)); });
    }

    // err is written only when the result is empty. Text reads as a number when textToNumber
    // accepts it ("12" gives 12), otherwise #VALUE!; an error value hands on its own code; an
    // unread reference gives #VALUE!.
    static std::optional<double> toNumber(const Val& v, ErrorCode& err) {
        switch (v.kind) {
        case Val::Number: return v.num;
        case Val::Bool: return v.b ? 1.0 : 0.0;
        case Val::Empty: case Val::Missing: return 0.0;
        case Val::Text:
            if (auto d = detail::textToNumber(v.str)) return d;
            err = ErrorCode::Value;
            return std::nullopt;
        case Val::Error: err = v.err; return std::nullopt;
        default: err = ErrorCode::Value; return std::nullopt;
        }
    }

    // Numbers are true when not 0; text counts only as "TRUE" or "FALSE" in any case, anything
    // else gives #VALUE!.
    static std::optional<bool> toBool(const Val& v, ErrorCode& err) {
        switch (v.kind) {
        case Val::Number: return v.num != 0;
        case Val::Bool: return v.b;
        case Val::Empty: case Val::Missing: return false;
        case Val::Text:
            if (basic::EqualsNoCase(v.str, "TRUE")) return true;
            if (basic::EqualsNoCase(v.str, "FALSE")) return false;
            err = ErrorCode::Value;
            return std::nullopt;
        case Val::Error: err = v.err; return std::nullopt;
        default: err = ErrorCode::Value; return std::nullopt;
        }
    }

    // Empty, missing, references and errors all give ""; applyBinary returns errors before it gets
    // here.
    static std::string toText(const Val& v) {
        switch (v.kind) {
        case Val::Number: return workbook::FormulaNumberText(v.num);
        case Val::Text: return v.str;
        case Val::Bool: return v.b ? "TRUE" : "FALSE";
        default: return "";
        }
    }

    // ------------------------------------------------------------------ tree walk
    Val eval(const Node& n, const Ctx& ctx) {
        // Parsing bounds how deep one formula nests; names inside names and cells inside
        // cells add up, so the walk itself is bounded too: past the bound the formula gives
        // an error value instead of running out of stack.
        if (evalDepth >= kMaxEvalDepth) return Val::error(ErrorCode::Value);
        // Guards the node's own step; the early return above fires before this, so the refused
        // step leaves no count behind.
        DepthGuard guard(evalDepth);
        switch (n.type) {
        case NodeType::Number: return Val::number(n.number);
        case NodeType::String: return Val::text(n.text);
        case NodeType::Boolean: return Val::boolean(n.boolean);
        case NodeType::Error: return Val::error(n.error);
        case NodeType::Missing: return Val::missing();
        case NodeType::Reference: {
            if (n.ref.kind == RefKind::Error) return Val::error(ErrorCode::Ref);
            Val v;
            v.kind = Val::Ref;
            // Builds the reference without reading it; whether it becomes one value or a range is
            // decided by whoever uses it. A named sheet that does not exist gives #REF!.
            v.ref.sheet = n.hasSheet ? n.sheet : ctx.sheet;
            if (n.hasSheet && !host.sheetExists(n.sheet)) return Val::error(ErrorCode::Ref);
            v.ref.area = n.ref.area();
            return v;
        }
        case NodeType::Name: return evalName(n, ctx);
        case NodeType::Unary:
        case NodeType::Percent: {
            Val x = scalar(eval(*n.children[0], ctx), ctx);
            ErrorCode err = ErrorCode::Value;
            auto d = toNumber(x, err);
            if (!d) return Val::error(err);
            // 50% gives 0.5; a unary operator other than "-" (such as "+") leaves the number as it
            // is, though text still has to read as a number.
            if (n.type == NodeType::Percent) return Val::number(*d / 100.0);
            return Val::number(n.text == "-" ? -*d : *d);
        }
        case NodeType::Binary: return evalBinary(n, ctx);
        case NodeType::Function: return evalFunction(n, ctx);
        }
        return Val::error(ErrorCode::Value);
    }

    // The name is looked up in the written sheet's scope or else the formula's own, and its tree
    // is walked with that scope as the sheet, so plain references inside the name point there
    // while row and column stay the formula's for one-value use. An unknown or unparsable name
    // gives #NAME?.
    Val evalName(const Node& n, const Ctx& ctx) {
        std::string scope = n.hasSheet ? n.sheet : ctx.sheet;
        if (n.hasSheet && !host.sheetExists(n.sheet)) return Val::error(ErrorCode::Ref);
        auto text = host.definedName(n.text, scope);
        if (!text) return Val::error(ErrorCode::Name);
        const Node* root = tree(*text);
        if (!root) return Val::error(ErrorCode::Name);
        if (nameDepth >= kMaxNameDepth) return Val::error(ErrorCode::Circular);
        DepthGuard guard(nameDepth);
        return eval(*root, Ctx{scope, ctx.row, ctx.col});
    }

    // Operators of one level chain to the left (1+2+3 is (1+2)+3), and a formula may hold
    // thousands of them: the chain is walked with a loop, only the right operands recurse.
    Val evalBinary(const Node& n, const Ctx& ctx) {
        // Collects operators down the left spine, top operator first; the loop below applies them
        // from the innermost out. For 1-2-3, parsed as (1-2)-3, leftmost is 1, then 1-2 gives -1
        // and -1-3 gives -4. Both sides are always evaluated, even after an error.
        std::vector<const Node*> chain;
        const Node* leftmost = &n;
        while (leftmost->type == NodeType::Binary) {
            chain.push_back(leftmost);
            leftmost = leftmost->children[0].get();
        }
        Val acc = scalar(eval(*leftmost, ctx), ctx);
        for (auto it = chain.rbegin(); it != chain.rend(); ++it)
            acc = applyBinary((*it)->text, acc, scalar(eval(*(*it)->children[1], ctx), ctx));
        return acc;
    }

    // The left error wins when both sides are errors. "&" joins the text forms (1&TRUE gives
    // "1TRUE"); comparisons go through compareValues; arithmetic coerces both sides with toNumber,
    // with "+" and "-" through approxAdd. 0^0 gives #NUM!, 0 to a negative power #DIV/0!, and an
    // overflowing result #NUM!.
    static Val applyBinary(const std::string& op, const Val& a, const Val& b) {
        if (a.kind == Val::Error) return a;
        if (b.kind == Val::Error) return b;
        if (op == "&") return Val::text(toText(a) + toText(b));
        if (op == "=" || op == "<>" || op == "<" || op == ">" || op == "<=" || op == ">=") {
            int c = compareValues(a, b);
            bool r = op == "=" ? c == 0 : op == "<>" ? c != 0 : op == "<" ? c < 0 : op == ">" ? c > 0 : op == "<=" ? c <= 0 : c >= 0;
            return Val::boolean(r);
        }
        ErrorCode err = ErrorCode::Value;
        auto x = toNumber(a, err);
        if (!x) return Val::error(err);
        auto y = toNumber(b, err);
        if (!y) return Val::error(err);
        double r = 0;
        if (op == "+") r = approxAdd(*x, *y);
        else if (op == "-") r = approxAdd(*x, -*y);
        else if (op == "*") r = *x * *y;
        else if (op == "/") {
            if (*y == 0) return Val::error(ErrorCode::Div0);
            r = *x / *y;
        } else if (op == "^") {
            if (*x == 0 && *y == 0) return Val::error(ErrorCode::Num);
            if (*x == 0 && *y < 0) return Val::error(ErrorCode::Div0);
            r = std::pow(*x, *y);
        }
        if (!std::isfinite(r)) return Val::error(ErrorCode::Num);
        return Val::number(r);
    }

    // Numbers < texts < Booleans; an empty cell takes the other side's kind.
    static int compareValues(Val a, Val b) {
        auto rank = [](const Val& v) { return v.kind == Val::Number ? 0 : v.kind == Val::Text ? 1 : 2; };
        auto fillEmpty = [](Val& e, const Val& other) {
            if (e.kind != Val::Empty && e.kind != Val::Missing) return;
            if (other.kind == Val::Text) e = Val::text("");
            else if (other.kind == Val::Bool) e = Val::boolean(false);
            else e = Val::number(0);
        };
        fillEmpty(a, b);
        fillEmpty(b, a);
        if (rank(a) != rank(b)) return rank(a) < rank(b) ? -1 : 1;
        if (a.kind == Val::Number) return approxEqual(a.num, b.num) ? 0 : (a.num < b.num ? -1 : 1);
        if (a.kind == Val::Text) return compareText(a.str, b.str);
        return a.b == b.b ? 0 : (a.b ? 1 : -1);
    }

    // ------------------------------------------------------------------ functions
    // The numbers of SUM/AVERAGE/MIN/MAX's arguments: ranges give their numbers (text,
    // Booleans and empty cells skipped), values given directly count when they read as numbers.
    std::optional<ErrorCode> numbersOf(const Node& f, const Ctx& ctx, std::vector<double>& out) {
        // The first error in a range stops the walk and is returned. A direct argument must read
        // as a number (TRUE gives 1, "3" gives 3, "x" gives #VALUE!). A single cell like A1 is
        // still a reference, so SUM(A1) with A1 holding the text "3" skips it.
        std::optional<ErrorCode> failure;
        for (const auto& arg : f.children) {
            Val v = eval(*arg, ctx);
            if (v.kind == Val::Missing) continue;
            if (v.kind == Val::Ref) {
                forEachCell(v.ref, [&](int, int, const Val& c) {
                    if (c.kind == Val::Number) out.push_back(c.num);
                    else if (c.kind == Val::Error) { failure = c.err; return false; }
                    return true;
                });
                if (failure) return failure;
                continue;
            }
            ErrorCode err = ErrorCode::Value;
            auto d = toNumber(v, err);
            if (!d) return err;
            out.push_back(*d);
        }
        return std::nullopt;
    }

    // Functions are matched by their exact name text; any other name gives #NAME?.
    Val evalFunction(const Node& f, const Ctx& ctx) {
        const std::string& name = f.text;
        const auto& args = f.children;
        ErrorCode err = ErrorCode::Value;

        // Sums add through approxAdd. AVERAGE of no numbers gives #DIV/0!, while MIN and MAX of no
        // numbers give 0.
        if (name == "SUM" || name == "AVERAGE" || name == "MIN" || name == "MAX") {
            std::vector<double> nums;
            if (auto e = numbersOf(f, ctx, nums)) return Val::error(*e);
            if (name == "SUM") {
                double total = 0;
                for (double d : nums) total = approxAdd(total, d);
                return Val::number(total);
            }
            if (name == "AVERAGE") {
                if (nums.empty()) return Val::error(ErrorCode::Div0);
                double total = 0;
                for (double d : nums) total = approxAdd(total, d);
                return Val::number(total / static_cast<double>(nums.size()));
            }
            if (nums.empty()) return Val::number(0);
            return Val::number(name == "MIN" ? *std::min_element(nums.begin(), nums.end())
                                             : *std::max_element(nums.begin(), nums.end()));
        }
        // In ranges COUNT counts number cells and COUNTA every non-empty cell, errors and ""
        // results included; errors never stop the count. Direct values all count for COUNTA; for
        // COUNT only numbers, Booleans and text that reads as a number.
        if (name == "COUNT" || name == "COUNTA") {
            bool any = name == "COUNTA";
            double count = 0;
            for (const auto& arg : args) {
                Val v = eval(*arg, ctx);
                if (v.kind == Val::Missing) continue;
                if (v.kind == Val::Ref) {
                    forEachCell(v.ref, [&](int, int, const Val& c) {
                        if (any ? c.kind != Val::Empty : c.kind == Val::Number) ++count;
                        return true;
                    });
                } else if (any) {
                    ++count;
                } else if (v.kind == Val::Number || v.kind == Val::Bool ||
                           (v.kind == Val::Text && detail::textToNumber(v.str))) {
                    ++count;
                }
            }
            return Val::number(count);
        }
        // Only the chosen branch is evaluated, and it is returned without reduction, so a branch
        // that is a reference stays one for a caller that takes ranges. A condition that is an
        // error or plain text gives that error or #VALUE!.
        if (name == "IF") {
            Val c = scalar(eval(*args[0], ctx), ctx);
            auto cond = toBool(c, err);
            if (!cond) return Val::error(err);
            size_t pick = *cond ? 1 : 2;
            // A branch with no argument at all gives the condition itself: IF(FALSE,1) gives
            // FALSE; a branch written but left empty, as in IF(A1,,2), gives 0.
            if (pick >= args.size()) return *cond ? Val::boolean(true) : Val::boolean(false);
            Val r = eval(*args[pick], ctx);
            if (r.kind == Val::Missing) return Val::number(0);
            return r;
        }
        // The fallback is evaluated only when the first value is an error; an empty result from
        // either side becomes 0.
        if (name == "IFERROR") {
            Val v = scalar(eval(*args[0], ctx), ctx);
            if (v.kind != Val::Error) return v.kind == Val::Empty ? Val::number(0) : v;
            Val alt = scalar(eval(*args[1], ctx), ctx);
            return alt.kind == Val::Empty ? Val::number(0) : alt;
        }
        // Range cells count only when Boolean or number (text and empty cells are skipped), and an
        // error cell stops with its error; direct values go through toBool. Every argument is
        // evaluated, and with nothing counted at all the result is #VALUE!.
        if (name == "AND" || name == "OR") {
            bool isAnd = name == "AND";
            bool result = isAnd, seen = false;
            std::optional<ErrorCode> failure;
            auto take = [&](bool x) {
                seen = true;
                result = isAnd ? (result && x) : (result || x);
            };
            for (const auto& arg : args) {
                Val v = eval(*arg, ctx);
                if (v.kind == Val::Missing) continue;
                if (v.kind == Val::Ref) {
                    forEachCell(v.ref, [&](int, int, const Val& c) {
                        if (c.kind == Val::Bool) take(c.b);
                        else if (c.kind == Val::Number) take(c.num != 0);
                        else if (c.kind == Val::Error) { failure = c.err; return false; }
                        return true;
                    });
                    if (failure) return Val::error(*failure);
                    continue;
                }
                auto x = toBool(v, err);
                if (!x) return Val::error(err);
                take(*x);
            }
            if (!seen) return Val::error(ErrorCode::Value);
            return Val::boolean(result);
        }
        if (name == "NOT") {
            auto x = toBool(scalar(eval(*args[0], ctx), ctx), err);
            if (!x) return Val::error(err);
            return Val::boolean(!*x);
        }
        if (name == "ABS") {
            auto x = toNumber(scalar(eval(*args[0], ctx), ctx), err);
            if (!x) return Val::error(err);
            return Val::number(std::fabs(*x));
        }
        // The digit count is truncated toward zero (2.9 gives 2, -1.5 gives -1) and kept within
        // ±400, so the conversion to int stays in range.
        if (name == "ROUND") {
            auto x = toNumber(scalar(eval(*args[0], ctx), ctx), err);
            if (!x) return Val::error(err);
            auto d = toNumber(scalar(eval(*args[1], ctx), ctx), err);
            if (!d) return Val::error(err);
            return Val::number(roundHalfAway(*x, static_cast<int>(std::trunc(std::clamp(*d, -400.0, 400.0)))));
        }
        // Unlike scalar, this reads the host cell without computing it: a formula cell is never
        // blank, whatever it yields, and a non-reference argument or a range not crossing the
        // formula's row or column gives FALSE.
        if (name == "ISBLANK") {
            Val v = eval(*args[0], ctx);
            if (v.kind != Val::Ref) return Val::boolean(false);
            const Area& a = v.ref.area;
            int row = a.row1, col = a.col1;
            if (!(a.row1 == a.row2 && a.col1 == a.col2)) {
                if (a.col1 == a.col2 && ctx.row >= a.row1 && ctx.row <= a.row2) row = ctx.row;
                else if (a.row1 == a.row2 && ctx.col >= a.col1 && ctx.col <= a.col2) col = ctx.col;
                else return Val::boolean(false);
            }
            Host::Cell cell = host.cell(v.ref.sheet, row, col);
            if (!cell.formula.empty()) return Val::boolean(false);
            return Val::boolean(fromVariant(cell.value).kind == Val::Empty);
        }
        if (name == "SUMIF") return sumIf(f, ctx);
        return Val::error(ErrorCode::Name);
    }

    // std::round takes halves away from zero. Negative digits divide first: 1234 with -2 gives
    // 12.34, rounded 12, times 100 gives 1200. Infinities and NaN are returned unchanged.
    static double roundHalfAway(double x, int digits) {
        if (!std::isfinite(x)) return x;
        double scale = std::pow(10.0, std::abs(digits));
        double y = digits >= 0 ? x * scale : x / scale;
        // Take the product at 15 significant digits first, so 2.675 rounds to 2.68 as typed.
        char buf[40];
        // 2.675 * 100 is 267.49999999999997 as a double; printed at 15 digits it is "267.5", which
        // rounds to 268 and gives 2.68.
        std::snprintf(buf, sizeof buf, "%.15g", y);
        y = std::strtod(buf, nullptr);
        double r = std::round(y);
        return digits >= 0 ? r / scale : r * scale;
    }

    // A SUMIF condition. "=" and "<>" use eqMatch; the ordered operators compare only number with
    // number and text with text.
    struct Criterion {
        enum Op { Eq, Ne, Lt, Le, Gt, Ge } op = Eq;
        // Blank: an empty cell or an empty text ("" as the criteria); Empty: a truly empty
        // cell only ("=" and "<>" with nothing after them).
        enum Kind { Number, Text, Bool, Blank, Empty, None } kind = None;
        double num = 0;
        std::string text;
        bool b = false;

        // A number criterion also matches text that reads as that number, so 5 matches a cell
        // holding "5". Text criteria use wildcards without regard to case.
        bool eqMatch(const Val& c) const {
            switch (kind) {
            case Number:
                if (c.kind == Val::Number) return approxEqual(c.num, num);
                if (c.kind == Val::Text) {
                    auto d = detail::textToNumber(c.str);
                    return d && approxEqual(*d, num);
                }
                return false;
            case Text: return c.kind == Val::Text && wildcardMatch(text, c.str);
            case Bool: return c.kind == Val::Bool && c.b == b;
            case Blank: return c.kind == Val::Empty || (c.kind == Val::Text && c.str.empty());
            case Empty: return c.kind == Val::Empty;
            case None: return false;
            }
            return false;
        }

        // Error cells never match, even under "<>". "<>" is the plain negation of "=", so "<>5"
        // matches empty cells and text; ">5" matches neither text nor empty cells.
        bool matches(const Val& c) const {
            if (c.kind == Val::Error) return false;
            if (op == Eq) return eqMatch(c);
            if (op == Ne) return !eqMatch(c);
            int cmp;
            if (kind == Number && c.kind == Val::Number) cmp = approxEqual(c.num, num) ? 0 : (c.num < num ? -1 : 1);
            else if (kind == Text && c.kind == Val::Text) cmp = compareText(c.str, text);
            else return false;
            switch (op) {
            case Lt: return cmp < 0;
            case Le: return cmp <= 0;
            case Gt: return cmp > 0;
            default: return cmp >= 0;
            }
        }
    };

    // Numbers and Booleans become "=" criteria as they are; an empty criteria value becomes the
    // number 0, so it matches 0 and "0" but not empty cells. Other kinds (errors, unread
    // references) stay None, which "=" never matches. Text is split into an operator and a value:
    // ">=10" gives Ge with the number 10, "apple*" gives Eq with wildcard text, "<>" alone gives
    // Ne Empty, matching everything but truly empty cells.
    static Criterion criterionOf(const Val& v) {
        Criterion c;
        switch (v.kind) {
        case Val::Number: c.kind = Criterion::Number; c.num = v.num; return c;
        case Val::Empty: case Val::Missing: c.kind = Criterion::Number; c.num = 0; return c;
        case Val::Bool: c.kind = Criterion::Bool; c.b = v.b; return c;
        case Val::Text: break;
        default: return c;
        }
        std::string_view s = v.str;
        // Two-character operators come first, so "<>3" is not read as "<" followed by ">3".
        static constexpr std::pair<const char*, Criterion::Op> ops[] = {
            {"<>", Criterion::Ne}, {"<=", Criterion::Le}, {">=", Criterion::Ge},
            {"<", Criterion::Lt}, {">", Criterion::Gt}, {"=", Criterion::Eq}};
        bool withOperator = false;
        for (const auto& [text, op] : ops) {
            if (s.substr(0, std::char_traits<char>::length(text)) == text) {
                c.op = op;
                s.remove_prefix(std::char_traits<char>::length(text));
                withOperator = true;
                break;
            }
        }
        if (s.empty()) {
            // A formula's "" is a value, not an empty cell: "=" passes over it, "<>" takes it.
            c.kind = withOperator ? Criterion::Empty : Criterion::Blank;
        } else if (auto d = detail::textToNumber(s)) {
            c.kind = Criterion::Number;
            c.num = *d;
        } else if (basic::EqualsNoCase(s, "TRUE") || basic::EqualsNoCase(s, "FALSE")) {
            c.kind = Criterion::Bool;
            c.b = basic::EqualsNoCase(s, "TRUE");
        } else {
            c.kind = Criterion::Text;
            c.text = std::string(s);
        }
        return c;
    }

    // The criteria argument must be a reference; anything else gives #VALUE!, an error gives that
    // error. The criteria value is reduced by scalar, so a range there reads the cell in the
    // formula's row or column.
    Val sumIf(const Node& f, const Ctx& ctx) {
        Val range = eval(*f.children[0], ctx);
        if (range.kind == Val::Error) return range;
        if (range.kind != Val::Ref) return Val::error(ErrorCode::Value);
        Criterion crit = criterionOf(scalar(eval(*f.children[1], ctx), ctx));
        RangeRef sum = range.ref;
        if (f.children.size() > 2 && f.children[2]->type != NodeType::Missing) {
            Val s = eval(*f.children[2], ctx);
            if (s.kind == Val::Error) return s;
            if (s.kind != Val::Ref) return Val::error(ErrorCode::Value);
            // The sum range takes the criteria range's shape from its own top-left cell.
            sum.sheet = s.ref.sheet;
            sum.area.row1 = s.ref.area.row1;
            sum.area.col1 = s.ref.area.col1;
            sum.area.row2 = std::min(MaxRows, s.ref.area.row1 + range.ref.area.rows() - 1);
            sum.area.col2 = std::min(MaxColumns, s.ref.area.col1 + range.ref.area.columns() - 1);
        }
        const Area& ra = range.ref.area;
        // Offset from each sum cell back to its criteria cell. For SUMIF(A1:A3, ">1", C5): the sum
        // area becomes C5:C7, the offset is 4 rows and 2 columns, and C6 is added when A2 is above
        // 1.
        int dRow = sum.area.row1 - ra.row1, dCol = sum.area.col1 - ra.col1;
        // Only cells of the sum range that hold something can add to the total; the criteria
        // cell beside each, empty or not, says whether it does.
        double total = 0;
        std::optional<Val> failure;
        // Matching cells that hold text or nothing add nothing; an error in a matching cell stops
        // with that error, while errors in cells that do not match are ignored.
        host.forEachCellIn(sum.sheet, sum.area, [&](int row, int col) {
            if (!crit.matches(cellVal(range.ref.sheet, row - dRow, col - dCol))) return true;
            Val s = cellVal(sum.sheet, row, col);
            if (s.kind == Val::Error) {
                failure = s;
                return false;
            }
            if (s.kind == Val::Number) total = approxAdd(total, s.num);
            return true;
        });
        if (failure) return *failure;
        return Val::number(total);
    }
};

// Clips the area to the sheet's last row and column from extent, so cells past them are never
// visited; an area starting beyond them gives no calls. fn returning false ends the walk.
void Host::forEachCellIn(std::string_view sheet, const Area& area, const std::function<bool(int, int)>& fn) const {
    auto [lastRow, lastCol] = extent(sheet);
    int row2 = std::min(area.row2, lastRow), col2 = std::min(area.col2, lastCol);
    for (int row = area.row1; row <= row2; ++row)
        for (int col = area.col1; col <= col2; ++col)
            if (!fn(row, col)) return;
}

Calculation::Calculation(const Host& host) : impl_(std::make_unique<Impl>(host)) {}
Calculation::~Calculation() = default;

basic::Variant Calculation::value(std::string_view sheet, int row, int col) { return impl_->value(sheet, row, col); }

basic::Variant Calculation::evaluate(std::string_view formulaText, std::string_view sheet, int row, int col) {
    return impl_->evaluate(formulaText, sheet, row, col);
}

// Computed values are dropped so changes in the host are seen; inProgress and pending need no
// clearing, as they are already empty between outermost calls.
void Calculation::invalidate() {
    impl_->cache.clear();
    // Parsed trees stay: they depend on the text alone.
}

// A fresh Calculation per call: nothing, not even a parse, is kept from one call to the next.
basic::Variant evaluate(std::string_view formulaText, const Host& host, std::string_view sheet, int row, int col) {
    Calculation calc(host);
    return calc.evaluate(formulaText, sheet, row, col);
}

}  // namespace formula
