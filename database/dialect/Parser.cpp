#include "database/dialect/Parser.h"

#include <cctype>
#include <cstring>

#include "database/dialect/Errors.h"
#include "database/dialect/Lexer.h"
#include "database/functions/SqlDate.h"
#include "platform/basic/Strings.h"

namespace dialect {
namespace {

bool equalsUpper(std::string_view text, const char* upperWord) {
    size_t i = 0;
    for (; i < text.size(); ++i) {
        if (!upperWord[i] || std::toupper(static_cast<unsigned char>(text[i])) != upperWord[i]) return false;
    }
    return upperWord[i] == 0;
}

bool isReserved(std::string_view u) {
    static const char* const words[] = {
        "FROM", "WHERE", "GROUP", "ORDER", "HAVING", "UNION", "EXCEPT", "INTERSECT", "ON", "JOIN", "INNER",
        "LEFT", "RIGHT", "FULL", "OUTER", "CROSS", "AS", "SELECT", "INSERT", "UPDATE", "DELETE", "EXEC",
        "EXECUTE", "SET", "VALUES", "INTO", "AND", "OR", "NOT", "WHEN", "THEN", "ELSE", "END", "IS", "IN",
        "LIKE", "BETWEEN", "CASE", "DROP", "TRUNCATE", "CREATE", "ALTER", "WITH", "BEGIN", "COMMIT",
        "ROLLBACK", "DECLARE", "IF", "GO", "COLLATE", "DESC", "ASC", "BY", "NULL", "DISTINCT", "TOP", "ALL"};
    if (u.empty() || !std::isalpha(static_cast<unsigned char>(u[0]))) return false;
    for (const char* w : words)
        if (equalsUpper(u, w)) return true;
    return false;
}

bool isStatementStart(const Token& t) {
    static const char* const words[] = {"SELECT", "INSERT", "UPDATE", "DELETE", "EXEC", "EXECUTE", "DROP",
                                        "TRUNCATE", "CREATE", "ALTER", "BEGIN", "COMMIT", "ROLLBACK", "PRAGMA"};
    for (const char* w : words)
        if (IsWord(t, w)) return true;
    return false;
}

class Parser {
public:
    Parser(std::string_view text, bool liftLiterals) : text_(text), toks_(Tokenize(text)), lift_(liftLiterals) {
        literalOf_.resize(toks_.size(), -1);
        int literals = 0;
        for (size_t i = 0; i < toks_.size(); ++i) {
            TokenKind k = toks_[i].kind;
            if (k == TokenKind::String || k == TokenKind::Number || k == TokenKind::Hex) literalOf_[i] = literals++;
        }
    }

    Batch parseBatch() {
        Batch b;
        while (!atEnd()) {
            if (sym(";")) { ++p_; continue; }
            int firstParam = paramCount_;
            Statement st = parseStatement(b.statements.empty());
            st.firstParameter = firstParam;
            st.parameterCount = paramCount_ - firstParam;
            b.statements.push_back(std::move(st));
            if (!atEnd() && !sym(";") && !isStatementStart(cur())) SyntaxError(cur().text);
        }
        b.parameterCount = paramCount_;
        b.lifted = std::move(lifted_);
        return b;
    }

private:
    std::string_view text_;
    std::vector<Token> toks_;
    bool lift_ = false;
    std::vector<int> literalOf_;            // per token: its place among the literals, or -1
    std::vector<LiftedLiteral> lifted_;
    size_t p_ = 0;
    int paramCount_ = 0;

    // A literal node for the current token.
    ExprPtr literalNode(Expr::Kind kind) {
        auto e = std::make_shared<Expr>(kind);
        e->text = cur().text;
        e->literal = literalOf_[p_];
        ++p_;
        return e;
    }

    // Marks `e` lifted when it is a literal of the text (see Parser.h for where this is done).
    void lift(const ExprPtr& e) {
        if (!lift_ || !e || e->lifted || e->literal < 0) return;
        if (e->kind != Expr::Kind::Number && e->kind != Expr::Kind::String && e->kind != Expr::Kind::Hex) return;
        e->lifted = true;
        lifted_.push_back(LiftedLiteral{e->literal, e->kind == Expr::Kind::Number && e->text.rfind('-', 0) == 0});
    }
    static bool isColumn(const ExprPtr& e) { return e && e->kind == Expr::Kind::Column; }

    const Token& cur() const { return toks_[p_]; }
    const Token& peek(size_t k = 1) const { return toks_[std::min(p_ + k, toks_.size() - 1)]; }
    bool atEnd() const { return cur().kind == TokenKind::End; }
    bool word(std::string_view w) const { return IsWord(cur(), w); }
    bool sym(std::string_view s) const { return IsSymbol(cur(), s); }
    bool acceptWord(std::string_view w) { if (word(w)) { ++p_; return true; } return false; }
    bool acceptSym(std::string_view s) { if (sym(s)) { ++p_; return true; } return false; }
    [[noreturn]] void fail() { SyntaxError(cur().text); }
    void expectWord(std::string_view w) { if (!acceptWord(w)) fail(); }
    void expectSym(std::string_view s) { if (!acceptSym(s)) fail(); }

    bool isName(const Token& t) const {
        return t.kind == TokenKind::QuotedName || (t.kind == TokenKind::Word && !isReserved(t.text));
    }
    std::string name() {
        if (cur().kind == TokenKind::QuotedName || cur().kind == TokenKind::Word) return toks_[p_++].text;
        fail();
    }
    // A possibly qualified object name; "dbo." and other schema or database parts are dropped.
    std::string objectName() {
        std::vector<std::string> parts{name()};
        while (sym(".")) { ++p_; parts.push_back(name()); }
        return parts.back();
    }

    // ---- statements ----------------------------------------------------------------------------

    Statement parseStatement(bool first) {
        const Token& t = cur();
        if (IsWord(t, "SELECT")) { Statement s; s.kind = Statement::Kind::Select; s.select = parseSelect(); return s; }
        if (IsWord(t, "INSERT")) return parseInsert();
        if (IsWord(t, "UPDATE")) return parseUpdate();
        if (IsWord(t, "DELETE")) return parseDelete();
        if (IsWord(t, "EXEC") || IsWord(t, "EXECUTE")) { ++p_; return parseExec(); }
        if (IsWord(t, "DROP") && IsWord(peek(), "TABLE")) {
            p_ += 2;
            Statement s; s.kind = Statement::Kind::DropTable;
            if (word("IF") && IsWord(peek(), "EXISTS")) { p_ += 2; s.ifExists = true; }
            s.table = objectName();
            return s;
        }
        if (IsWord(t, "TRUNCATE") && IsWord(peek(), "TABLE")) {
            p_ += 2;
            Statement s; s.kind = Statement::Kind::Truncate; s.table = objectName();
            return s;
        }
        if (isStatementStart(t)) {   // CREATE, ALTER, BEGIN, COMMIT …: passed through as written
            Statement s; s.kind = Statement::Kind::Raw;
            size_t start = t.offset;
            int depth = 0;
            while (!atEnd() && !(depth == 0 && sym(";"))) {
                if (sym("(")) ++depth;
                if (sym(")")) --depth;
                if (cur().kind == TokenKind::Parameter) ++paramCount_;
                ++p_;
            }
            s.raw = std::string(text_.substr(start, cur().offset - start));
            return s;
        }
        if (first && (t.kind == TokenKind::Word || t.kind == TokenKind::QuotedName)) return parseExec();
        fail();
    }

    Statement parseExec() {
        Statement s;
        s.kind = Statement::Kind::Exec;
        if (cur().kind == TokenKind::Variable && IsSymbol(peek(), "=")) p_ += 2;   // EXEC @rc = Name
        s.procedure = objectName();
        bool firstArg = true;
        while (!atEnd() && !sym(";") && !(isStatementStart(cur()) && firstArg)) {
            if (!firstArg) { if (!acceptSym(",")) break; }
            firstArg = false;
            ExecArgument a;
            if (cur().kind == TokenKind::Variable && IsSymbol(peek(), "=")) { a.name = cur().text; p_ += 2; }
            if (word("DEFAULT")) { ++p_; a.isDefault = true; s.arguments.push_back(std::move(a)); continue; }
            a.value = parseExecValue();
            if (word("OUTPUT") || word("OUT")) ++p_;
            s.arguments.push_back(std::move(a));
        }
        return s;
    }

    ExprPtr parseExecValue() {
        const Token& t = cur();
        if (sym("-") || sym("+")) {
            bool neg = sym("-");
            ++p_;
            if (cur().kind != TokenKind::Number) fail();
            auto e = literalNode(Expr::Kind::Number);
            if (neg) e->text = "-" + e->text;
            lift(e);
            return e;
        }
        if (t.kind == TokenKind::Word && !IsWord(t, "NULL")) {   // a bare word is a text
            auto e = std::make_shared<Expr>(Expr::Kind::String);
            e->text = toks_[p_++].text;
            return e;
        }
        ExprPtr e = parsePrimary();
        lift(e);
        return e;
    }

    Statement parseInsert() {
        ++p_;
        acceptWord("INTO");
        Statement s;
        s.kind = Statement::Kind::Insert;
        s.table = objectName();
        if (sym("(") && !IsWord(peek(), "SELECT")) {
            ++p_;
            do { s.columns.push_back(name()); } while (acceptSym(","));
            expectSym(")");
        }
        if (acceptWord("VALUES")) {
            do {
                expectSym("(");
                std::vector<ExprPtr> row;
                do {
                    row.push_back(parseExpr());
                    lift(row.back());
                } while (acceptSym(","));
                expectSym(")");
                s.values.push_back(std::move(row));
            } while (acceptSym(","));
        } else if (word("SELECT") || sym("(")) {
            bool paren = acceptSym("(");
            s.select = parseSelect();
            if (paren) expectSym(")");
        } else if (acceptWord("DEFAULT")) {
            expectWord("VALUES");
        } else {
            fail();
        }
        return s;
    }

    Statement parseUpdate() {
        ++p_;
        Statement s;
        s.kind = Statement::Kind::Update;
        s.table = objectName();
        expectWord("SET");
        do {
            Assignment a;
            a.column.push_back(name());
            while (acceptSym(".")) a.column.push_back(name());
            expectSym("=");
            a.value = parseExpr();
            lift(a.value);
            s.sets.push_back(std::move(a));
        } while (acceptSym(","));
        if (acceptWord("FROM")) s.from = parseFromList();
        if (acceptWord("WHERE")) s.where = parseExpr();
        return s;
    }

    Statement parseDelete() {
        ++p_;
        Statement s;
        s.kind = Statement::Kind::Delete;
        acceptWord("FROM");
        s.table = objectName();
        if (acceptWord("FROM")) s.from = parseFromList();
        if (acceptWord("WHERE")) s.where = parseExpr();
        return s;
    }

    // ---- SELECT --------------------------------------------------------------------------------

    SelectPtr parseSelect() {
        auto sel = std::make_shared<Select>();
        sel->cores.push_back(parseCore());
        for (;;) {
            if (word("UNION")) {
                ++p_;
                sel->unions.push_back(acceptWord("ALL") ? "UNION ALL" : "UNION");
            } else if (word("EXCEPT") || word("INTERSECT")) {
                sel->unions.push_back(basic::UCase(toks_[p_++].text));
            } else {
                break;
            }
            bool paren = acceptSym("(");
            sel->cores.push_back(parseCore());
            if (paren) expectSym(")");
        }
        if (word("ORDER") && IsWord(peek(), "BY")) {
            p_ += 2;
            do {
                OrderItem o;
                o.expr = parseExpr();
                if (acceptWord("DESC")) o.descending = true;
                else acceptWord("ASC");
                sel->orderBy.push_back(std::move(o));
            } while (acceptSym(","));
        }
        return sel;
    }

    SelectCore parseCore() {
        expectWord("SELECT");
        SelectCore c;
        if (acceptWord("DISTINCT")) c.distinct = true;
        else acceptWord("ALL");
        if (acceptWord("TOP")) {
            // Without parentheses TOP takes one value: in "TOP 1 * FROM" the star is the select list.
            if (acceptSym("(")) {
                c.top = parseExpr();
                expectSym(")");
            } else {
                c.top = parsePrimary();
            }
        }
        do { c.items.push_back(parseSelectItem()); } while (acceptSym(","));
        if (acceptWord("FROM")) c.from = parseFromList();
        if (acceptWord("WHERE")) c.where = parseExpr();
        if (word("GROUP") && IsWord(peek(), "BY")) {
            p_ += 2;
            do { c.groupBy.push_back(parseExpr()); } while (acceptSym(","));
        }
        if (acceptWord("HAVING")) c.having = parseExpr();
        return c;
    }

    SelectItem parseSelectItem() {
        SelectItem item;
        if (sym("*")) { ++p_; item.expr = std::make_shared<Expr>(Expr::Kind::Star); return item; }
        // t.* and [t].*
        if ((cur().kind == TokenKind::Word || cur().kind == TokenKind::QuotedName) && IsSymbol(peek(), ".") &&
            IsSymbol(peek(2), "*")) {
            auto e = std::make_shared<Expr>(Expr::Kind::Star);
            e->parts.push_back(cur().text);
            p_ += 3;
            item.expr = e;
            return item;
        }
        // Alias = expression
        if ((cur().kind == TokenKind::QuotedName || cur().kind == TokenKind::String ||
             (cur().kind == TokenKind::Word && !isReserved(cur().text))) &&
            IsSymbol(peek(), "=")) {
            item.alias = cur().text;
            item.hasAlias = true;
            p_ += 2;
            item.expr = parseExpr();
            return item;
        }
        item.expr = parseExpr();
        if (acceptWord("AS")) {
            if (cur().kind != TokenKind::Word && cur().kind != TokenKind::QuotedName && cur().kind != TokenKind::String) fail();
            item.alias = toks_[p_++].text;
            item.hasAlias = true;
        } else if (cur().kind == TokenKind::String || isName(cur())) {
            item.alias = toks_[p_++].text;
            item.hasAlias = true;
        }
        return item;
    }

    std::vector<TableRefPtr> parseFromList() {
        std::vector<TableRefPtr> list;
        do { list.push_back(parseJoined()); } while (acceptSym(","));
        return list;
    }

    TableRefPtr parseJoined() {
        TableRefPtr left = parseTablePrimary();
        for (;;) {
            std::string type;
            if (word("JOIN")) { type = "INNER"; ++p_; }
            else if (word("INNER") && IsWord(peek(), "JOIN")) { type = "INNER"; p_ += 2; }
            else if (word("CROSS") && IsWord(peek(), "JOIN")) { type = "CROSS"; p_ += 2; }
            else if (word("LEFT") || word("RIGHT") || word("FULL")) {
                type = basic::UCase(cur().text);
                ++p_;
                acceptWord("OUTER");
                expectWord("JOIN");
            } else {
                break;
            }
            auto j = std::make_shared<TableRef>();
            j->kind = TableRef::Kind::Join;
            j->joinType = type;
            j->left = left;
            j->right = parseTablePrimary();
            if (type != "CROSS") { expectWord("ON"); j->on = parseExpr(); }
            left = j;
        }
        return left;
    }

    void parseAlias(TableRef& t) {
        if (acceptWord("AS")) { t.alias = name(); return; }
        if (isName(cur()) && !word("WITH")) t.alias = toks_[p_++].text;
    }

    void skipHints() {
        if (word("WITH") && IsSymbol(peek(), "(")) {
            p_ += 2;
            while (!atEnd() && !sym(")")) ++p_;
            expectSym(")");
        }
    }

    TableRefPtr parseTablePrimary() {
        auto t = std::make_shared<TableRef>();
        if (sym("(")) {
            ++p_;
            if (word("SELECT")) {
                t->kind = TableRef::Kind::Derived;
                t->select = parseSelect();
                expectSym(")");
                parseAlias(*t);
                return t;
            }
            TableRefPtr inner = parseJoined();
            expectSym(")");
            return inner;
        }
        t->kind = TableRef::Kind::Table;
        t->name = objectName();
        skipHints();
        parseAlias(*t);
        skipHints();
        return t;
    }

    // ---- expressions ---------------------------------------------------------------------------

    ExprPtr binary(std::string op, ExprPtr a, ExprPtr b) {
        auto e = std::make_shared<Expr>(Expr::Kind::Binary);
        e->text = std::move(op);
        e->args = {std::move(a), std::move(b)};
        return e;
    }

    ExprPtr parseExpr() {
        ExprPtr e = parseAnd();
        while (acceptWord("OR")) e = binary("OR", e, parseAnd());
        return e;
    }
    ExprPtr parseAnd() {
        ExprPtr e = parseNot();
        while (acceptWord("AND")) e = binary("AND", e, parseNot());
        return e;
    }
    ExprPtr parseNot() {
        if (acceptWord("NOT")) {
            auto e = std::make_shared<Expr>(Expr::Kind::Unary);
            e->text = "NOT";
            e->args.push_back(parseNot());
            return e;
        }
        return parsePredicate();
    }

    ExprPtr parsePredicate() {
        if (word("EXISTS")) {
            ++p_;
            expectSym("(");
            auto e = std::make_shared<Expr>(Expr::Kind::Exists);
            e->select = parseSelect();
            expectSym(")");
            return e;
        }
        ExprPtr left = parseAdditive();
        static const char* const cmp[] = {"=", "<>", "!=", "<", ">", "<=", ">=", "!<", "!>"};
        for (const char* op : cmp) {
            if (sym(op)) {
                ++p_;
                std::string o = op;
                if (o == "!=") o = "<>";
                if (o == "!<") o = ">=";
                if (o == "!>") o = "<=";
                ExprPtr right = parseAdditive();
                if (isColumn(left)) lift(right);
                if (isColumn(right)) lift(left);
                return binary(o, left, right);
            }
        }
        bool neg = false;
        if (word("NOT") && (IsWord(peek(), "IN") || IsWord(peek(), "LIKE") || IsWord(peek(), "BETWEEN"))) { neg = true; ++p_; }
        if (acceptWord("IN")) {
            auto e = std::make_shared<Expr>(Expr::Kind::In);
            e->negated = neg;
            e->args.push_back(left);
            expectSym("(");
            if (word("SELECT")) e->select = parseSelect();
            else do {
                e->args.push_back(parseExpr());
                if (isColumn(left)) lift(e->args.back());
            } while (acceptSym(","));
            expectSym(")");
            return e;
        }
        if (acceptWord("BETWEEN")) {
            auto e = std::make_shared<Expr>(Expr::Kind::Between);
            e->negated = neg;
            e->args.push_back(left);
            e->args.push_back(parseAdditive());
            expectWord("AND");
            e->args.push_back(parseAdditive());
            if (isColumn(left)) {
                lift(e->args[1]);
                lift(e->args[2]);
            }
            return e;
        }
        if (acceptWord("LIKE")) {
            auto e = std::make_shared<Expr>(Expr::Kind::Like);
            e->negated = neg;
            e->args.push_back(left);
            e->args.push_back(parseAdditive());
            if (acceptWord("ESCAPE")) e->args.push_back(parseAdditive());
            return e;
        }
        if (neg) fail();
        if (acceptWord("IS")) {
            auto e = std::make_shared<Expr>(Expr::Kind::IsNull);
            e->negated = acceptWord("NOT");
            expectWord("NULL");
            e->args.push_back(left);
            return e;
        }
        return left;
    }

    ExprPtr parseAdditive() {
        ExprPtr e = parseMultiplicative();
        for (;;) {
            if (sym("+") || sym("-") || sym("&") || sym("|") || sym("^")) {
                std::string op = toks_[p_++].text;
                e = binary(op, e, parseMultiplicative());
            } else if (sym("||")) {
                ++p_;
                e = binary("+", e, parseMultiplicative());
            } else {
                return e;
            }
        }
    }

    ExprPtr parseMultiplicative() {
        ExprPtr e = parseUnary();
        while (sym("*") || sym("/") || sym("%")) {
            std::string op = toks_[p_++].text;
            e = binary(op, e, parseUnary());
        }
        return e;
    }

    ExprPtr parseUnary() {
        if (sym("-") || sym("+") || sym("~")) {
            std::string op = toks_[p_++].text;
            ExprPtr operand = parseUnary();
            if (op == "-" && operand->kind == Expr::Kind::Number && operand->text[0] != '-') {
                operand->text = "-" + operand->text;
                return operand;
            }
            if (op == "+") return operand;
            auto e = std::make_shared<Expr>(Expr::Kind::Unary);
            e->text = op;
            e->args.push_back(operand);
            return e;
        }
        return parsePrimary();
    }

    TypeName parseTypeName() {
        TypeName t;
        t.base = basic::UCase(name());
        if (acceptSym("(")) {
            if (word("MAX")) { ++p_; t.length = -1; }
            else {
                if (cur().kind != TokenKind::Number) fail();
                t.length = std::stoi(toks_[p_++].text);
                if (acceptSym(",")) {
                    if (cur().kind != TokenKind::Number) fail();
                    t.scale = std::stoi(toks_[p_++].text);
                }
            }
            expectSym(")");
        }
        return t;
    }

    ExprPtr parseCase() {
        auto e = std::make_shared<Expr>(Expr::Kind::Case);
        if (word("WHEN")) e->args.push_back(nullptr);
        else e->args.push_back(parseExpr());
        while (acceptWord("WHEN")) {
            e->args.push_back(parseExpr());
            expectWord("THEN");
            e->args.push_back(parseExpr());
        }
        if (e->args.size() < 3) fail();
        if (acceptWord("ELSE")) e->elseExpr = parseExpr();
        expectWord("END");
        return e;
    }

    ExprPtr parsePrimary() {
        const Token& t = cur();
        switch (t.kind) {
        case TokenKind::Number: return literalNode(Expr::Kind::Number);
        case TokenKind::Hex: return literalNode(Expr::Kind::Hex);
        case TokenKind::String: return literalNode(Expr::Kind::String);
        case TokenKind::Parameter: { auto e = std::make_shared<Expr>(Expr::Kind::Parameter); e->index = paramCount_++; ++p_; return e; }
        case TokenKind::Variable: { auto e = std::make_shared<Expr>(Expr::Kind::Variable); e->text = t.text; ++p_; return e; }
        case TokenKind::SystemVariable: {
            std::string u = basic::UCase(t.text);
            ++p_;
            if (u == "@@IDENTITY") return std::make_shared<Expr>(Expr::Kind::Identity);
            SqlError("Unsupported system value " + t.text + ".");
        }
        case TokenKind::Symbol:
            if (IsSymbol(t, "(")) {
                ++p_;
                if (word("SELECT")) {
                    auto e = std::make_shared<Expr>(Expr::Kind::Subquery);
                    e->select = parseSelect();
                    expectSym(")");
                    return e;
                }
                ExprPtr inner = parseExpr();
                expectSym(")");
                return inner;
            }
            fail();
        case TokenKind::End: fail();
        case TokenKind::Word:
        case TokenKind::QuotedName: break;
        }
        if (t.kind == TokenKind::Word) {
            if (IsWord(t, "NULL")) { ++p_; return std::make_shared<Expr>(Expr::Kind::Null); }
            if (IsWord(t, "CASE")) { ++p_; return parseCase(); }
            if (IsWord(t, "CURRENT_TIMESTAMP")) {
                ++p_;
                auto e = std::make_shared<Expr>(Expr::Kind::Function);
                e->text = "GETDATE";
                return e;
            }
            if ((IsWord(t, "CAST") || IsWord(t, "CONVERT") || IsWord(t, "TRY_CAST")) && IsSymbol(peek(), "(")) {
                bool isCast = !IsWord(t, "CONVERT");
                p_ += 2;
                auto e = std::make_shared<Expr>(Expr::Kind::Cast);
                if (isCast) {
                    e->args.push_back(parseExpr());
                    expectWord("AS");
                    e->type = parseTypeName();
                } else {
                    e->type = parseTypeName();
                    expectSym(",");
                    e->args.push_back(parseExpr());
                    if (acceptSym(",")) {
                        if (cur().kind != TokenKind::Number) fail();
                        e->style = std::stoi(toks_[p_++].text);
                    }
                }
                expectSym(")");
                return e;
            }
            if (isReserved(t.text) && !IsWord(t, "LEFT") && !IsWord(t, "RIGHT")) fail();
        }
        // A name: column, qualified column, function call.
        std::vector<std::string> parts{toks_[p_++].text};
        while (sym(".") && (peek().kind == TokenKind::Word || peek().kind == TokenKind::QuotedName)) {
            p_ += 1;
            parts.push_back(toks_[p_++].text);
        }
        if (sym("(")) {
            ++p_;
            auto e = std::make_shared<Expr>(Expr::Kind::Function);
            e->text = parts.back();
            e->dboPrefix = parts.size() > 1;
            std::string u = basic::UCase(e->text);
            if (u == "DATEADD" || u == "DATEPART" || u == "DATEDIFF" || u == "DATENAME") {
                auto part = std::make_shared<Expr>(Expr::Kind::DatePart);
                std::string written = cur().kind == TokenKind::String || cur().kind == TokenKind::Word ? cur().text : "";
                auto canon = functions::NormalizeDatePart(written);
                if (!canon) SqlError("'" + written + "' is not a recognized " + u.substr(0, 4) + "part option.");
                ++p_;
                part->text = *canon;
                e->args.push_back(part);
                if (!sym(")")) { expectSym(","); }
            }
            if (sym("*")) { ++p_; e->star = true; }
            else if (!sym(")")) {
                if (acceptWord("DISTINCT")) e->distinct = true;
                else acceptWord("ALL");
                do { e->args.push_back(parseExpr()); } while (acceptSym(","));
            }
            expectSym(")");
            // Sound-alike tests take any text alike: a search run row after row (a feed's
            // ship-to by name and city) shares one translation and one prepared statement.
            if (u == "DIFFERENCE" || u == "SOUNDEX")
                for (const ExprPtr& a : e->args) lift(a);
            return e;
        }
        auto e = std::make_shared<Expr>(Expr::Kind::Column);
        e->parts = std::move(parts);
        return e;
    }
};

}  // namespace

Batch Parse(std::string_view text, bool liftLiterals) { return Parser(text, liftLiterals).parseBatch(); }

}  // namespace dialect
