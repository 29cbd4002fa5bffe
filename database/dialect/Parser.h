#pragma once
// Reads the program's SQL Server text into statements (see Ast.h). Several statements may
// follow one another, with or without ';'. A text that starts with a bare name is a
// procedure call ("DistroRetailTreePopulate", "Name 1, 'x'").
#include <string_view>
#include <vector>

#include "database/dialect/Ast.h"

namespace dialect {

// A literal whose value is taken from the text each time it runs, so that one translation and
// one prepared statement serve every text that differs from it only in such values.
struct LiftedLiteral {
    int literal = 0;           // its place among the text's literals (ScanLiterals)
    bool negative = false;     // written after a minus sign, which belongs to the value
};

struct Batch {
    std::vector<Statement> statements;
    int parameterCount = 0;    // '?' markers in the whole text
    std::vector<LiftedLiteral> lifted;   // with Parse(text, true)
};

// Raises the server's syntax errors. With `liftLiterals`, the literals that stand where their
// value decides nothing about the translation are marked lifted: values inserted or set
// (INSERT … VALUES, UPDATE … SET), compared with a column (=, <>, <, >, <=, >=, IN, BETWEEN),
// the arguments of procedure calls and those of DIFFERENCE and SOUNDEX. Every text of the same skeleton (Lexer.h) lifts the
// same literals.
Batch Parse(std::string_view text, bool liftLiterals = false);

}  // namespace dialect
