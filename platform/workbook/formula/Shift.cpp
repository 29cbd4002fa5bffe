// Reference shifting on the text of formulas and defined names. Only the references a
// change touches are rewritten; everything else keeps the text it was written with.
#include <functional>

#include "platform/workbook/formula/Internal.h"

namespace formula {

namespace {

// Rewrites the tokens for which fn gives a new text. Text that does not tokenize is
// given back unchanged.
std::string rewriteTokens(std::string_view text, const std::function<std::optional<std::string>(const Token&)>& fn) {
    std::vector<Token> tokens;
    try {
        tokens = detail::tokenize(text);
    } catch (const basic::Error&) {
        return std::string(text);
    }
    std::string out;
    size_t copied = 0;
    for (const Token& tok : tokens) {
        auto replacement = fn(tok);
        if (!replacement) continue;
        out.append(text.substr(copied, tok.begin - copied));
        out += *replacement;
        copied = tok.end;
    }
    out.append(text.substr(copied));
    return out;
}

std::string sheetPrefix(std::string_view text, const Token& tok) {
    return std::string(text.substr(tok.begin, tok.refBegin - tok.begin));
}

// The reference with its corners in order (first corner top-left).
RefValueText normalized(RefValueText r) {
    if (r.r1.index > r.r2.index) std::swap(r.r1, r.r2);
    if (r.c1.index > r.c2.index) std::swap(r.c1, r.c2);
    return r;
}

// Moves the parts [lo, hi] of one axis for an insert of `count` at `at`, or a delete of
// at..at+count-1. False when every cell of the reference was deleted.
bool moveAxis(RefPart& lo, RefPart& hi, int at, int count, bool insert, int maxIndex) {
    if (insert) {
        if (lo.index >= at) lo.index += count;
        if (hi.index >= at) hi.index += count;
        if (lo.index > maxIndex) return false;
        if (hi.index > maxIndex) hi.index = maxIndex;
        return true;
    }
    int end = at + count - 1;
    if (lo.index >= at && hi.index <= end) return false;
    int newLo = lo.index < at ? lo.index : (lo.index > end ? lo.index - count : at);
    int newHi = hi.index < at ? hi.index : (hi.index > end ? hi.index - count : at - 1);
    lo.index = newLo;
    hi.index = newHi;
    return newLo <= newHi;
}

// Where a reference lies after an insert or delete on its sheet: nullopt when it does not
// move, a reference of kind Error when all its cells were deleted.
std::optional<RefValueText> shiftReference(const RefValueText& ref, const Area& area, bool down, bool insert) {
    RefValueText r = normalized(ref);
    // References to whole columns do not move when rows do, and the other way round; a
    // range written with row numbers (A1:A1048576) that spans the whole column is one too.
    bool allRows = r.kind == RefKind::Columns || (r.kind == RefKind::Range && r.r1.index == 1 && r.r2.index == MaxRows);
    bool allColumns = r.kind == RefKind::Rows || (r.kind == RefKind::Range && r.c1.index == 1 && r.c2.index == MaxColumns);
    if (down && allRows) return std::nullopt;
    if (!down && allColumns) return std::nullopt;
    // Only references lying within the moved columns (rows) move.
    if (down && !(r.c1.index >= area.col1 && r.c2.index <= area.col2)) return std::nullopt;
    if (!down && !(r.r1.index >= area.row1 && r.r2.index <= area.row2)) return std::nullopt;
    RefValueText moved = r;
    bool alive = down ? moveAxis(moved.r1, moved.r2, area.row1, area.rows(), insert, MaxRows)
                      : moveAxis(moved.c1, moved.c2, area.col1, area.columns(), insert, MaxColumns);
    if (!alive) {
        moved.kind = RefKind::Error;
        return moved;
    }
    if (moved == r) return std::nullopt;
    return moved;
}

std::string shiftForEdit(std::string_view text, std::string_view formulaSheet, std::string_view editedSheet,
                         const Area& area, ShiftDirection direction, bool insert) {
    bool down = direction == ShiftDirection::Down;
    return rewriteTokens(text, [&](const Token& tok) -> std::optional<std::string> {
        if (tok.type != TokenType::Reference || tok.ref.kind == RefKind::Error) return std::nullopt;
        std::string_view refSheet = tok.hasSheet ? std::string_view(tok.sheet) : formulaSheet;
        if (refSheet.empty() || !basic::EqualsNoCase(refSheet, editedSheet)) return std::nullopt;
        auto moved = shiftReference(tok.ref, area, down, insert);
        if (!moved) return std::nullopt;
        return sheetPrefix(text, tok) + moved->text();
    });
}

std::optional<Area> shiftPlainArea(const Area& target, const Area& area, ShiftDirection direction, bool insert) {
    RefValueText r;
    r.kind = RefKind::Range;
    if (target.row1 == 1 && target.row2 == MaxRows) r.kind = RefKind::Columns;
    else if (target.col1 == 1 && target.col2 == MaxColumns) r.kind = RefKind::Rows;
    r.r1 = {target.row1, false};
    r.c1 = {target.col1, false};
    r.r2 = {target.row2, false};
    r.c2 = {target.col2, false};
    auto moved = shiftReference(r, area, direction == ShiftDirection::Down, insert);
    if (!moved) return target;
    if (moved->kind == RefKind::Error) return std::nullopt;
    return moved->area();
}

}  // namespace

std::string shiftForInsert(std::string_view formulaText, std::string_view formulaSheet, std::string_view editedSheet,
                           const Area& area, ShiftDirection direction) {
    return shiftForEdit(formulaText, formulaSheet, editedSheet, area, direction, true);
}

std::string shiftForDelete(std::string_view formulaText, std::string_view formulaSheet, std::string_view editedSheet,
                           const Area& area, ShiftDirection direction) {
    return shiftForEdit(formulaText, formulaSheet, editedSheet, area, direction, false);
}

std::optional<Area> shiftAreaForInsert(const Area& target, const Area& inserted, ShiftDirection direction) {
    return shiftPlainArea(target, inserted, direction, true);
}

std::optional<Area> shiftAreaForDelete(const Area& target, const Area& deleted, ShiftDirection direction) {
    return shiftPlainArea(target, deleted, direction, false);
}

std::string shiftForCopy(std::string_view formulaText, int rowOffset, int colOffset) {
    if (rowOffset == 0 && colOffset == 0) return std::string(formulaText);
    return rewriteTokens(formulaText, [&](const Token& tok) -> std::optional<std::string> {
        if (tok.type != TokenType::Reference || tok.ref.kind == RefKind::Error) return std::nullopt;
        RefValueText r = tok.ref;
        bool rows = r.kind != RefKind::Columns, cols = r.kind != RefKind::Rows;
        bool changed = false, off = false;
        auto move = [&](RefPart& p, int by, int maxIndex) {
            if (p.absolute || by == 0) return;
            p.index += by;
            changed = true;
            if (p.index < 1 || p.index > maxIndex) off = true;
        };
        if (rows) {
            move(r.r1, rowOffset, MaxRows);
            if (r.kind != RefKind::Cell) move(r.r2, rowOffset, MaxRows);
            else r.r2 = r.r1;
        }
        if (cols) {
            move(r.c1, colOffset, MaxColumns);
            if (r.kind != RefKind::Cell) move(r.c2, colOffset, MaxColumns);
            else r.c2 = r.c1;
        }
        if (!changed) return std::nullopt;
        if (off) r.kind = RefKind::Error;
        return sheetPrefix(formulaText, tok) + r.text();
    });
}

std::string renameSheet(std::string_view formulaText, std::string_view oldName, std::string_view newName) {
    return rewriteTokens(formulaText, [&](const Token& tok) -> std::optional<std::string> {
        if ((tok.type != TokenType::Reference && tok.type != TokenType::Name) || !tok.hasSheet) return std::nullopt;
        if (!basic::EqualsNoCase(tok.sheet, oldName)) return std::nullopt;
        return quoteSheetName(newName) + "!" + std::string(formulaText.substr(tok.refBegin, tok.end - tok.refBegin));
    });
}

std::string deleteSheet(std::string_view formulaText, std::string_view sheet) {
    return rewriteTokens(formulaText, [&](const Token& tok) -> std::optional<std::string> {
        if ((tok.type != TokenType::Reference && tok.type != TokenType::Name) || !tok.hasSheet) return std::nullopt;
        if (!basic::EqualsNoCase(tok.sheet, sheet)) return std::nullopt;
        return std::string("#REF!");
    });
}

}  // namespace formula
