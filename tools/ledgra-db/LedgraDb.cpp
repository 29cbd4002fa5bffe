#include "tools/ledgra-db/LedgraDb.h"

#include <fstream>
#include <ostream>
#include <sstream>

#include "database/setup/Setup.h"
#include "database/sqlite/Sqlite.h"
#include "platform/ado/Ado.h"
#include "platform/basic/Strings.h"
#include "platform/os/System.h"

namespace ledgradb {
namespace {

const char* kUsage =
    "Usage: ledgra-db [--db CONNECTION] COMMAND\n"
    "  init [--admin LOGIN]          create a new database; LOGIN (default: you) becomes administrator\n"
    "  add-user LOGIN NAME LEVEL     add a user with a permission level\n"
    "  sql [--csv] TEXT              run SQL text and print each result or \"(N rows affected)\"\n"
    "  sql [--csv] -f FILE           the same with the text of FILE\n"
    "CONNECTION is sqlite:<file> or a file path; without --db the program's own setting is used\n"
    "(LEDGRA_CONNECTION, else ~/.config/ledgra/connection, else ~/.local/share/ledgra/ledgra.db).\n";

struct UsageError {
    std::string message;
};

std::string cellText(const basic::Variant& v) {
    if (v.isNull() || v.isEmpty()) return "NULL";
    return basic::CStr(v);
}

std::string csvCell(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string out = "\"";
    for (char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

void printResult(const ado::ResultSet& result, bool csv, std::ostream& out) {
    const char* separator = csv ? "," : "\t";
    for (size_t c = 0; c < result.columns.size(); ++c)
        out << (c ? separator : "") << (csv ? csvCell(result.columns[c].name) : result.columns[c].name);
    out << "\n";
    for (const auto& row : result.rows) {
        for (size_t c = 0; c < row.size(); ++c) {
            if (csv)
                out << (c ? "," : "") << (row[c].isNull() ? std::string() : csvCell(basic::CStr(row[c])));
            else
                out << (c ? "\t" : "") << cellText(row[c]);
        }
        out << "\n";
    }
}

int runSql(const std::string& connection, const std::vector<std::string>& args, std::ostream& out) {
    bool csv = false;
    std::string text;
    bool haveText = false;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--csv") {
            csv = true;
        } else if (args[i] == "-f") {
            if (i + 1 >= args.size()) throw UsageError{"sql -f needs a file name."};
            std::ifstream in(args[++i], std::ios::binary);
            if (!in) throw UsageError{"Cannot read the file \"" + args[i] + "\"."};
            std::stringstream ss;
            ss << in.rdbuf();
            text = ss.str();
            haveText = true;
        } else if (!haveText) {
            text = args[i];
            haveText = true;
        } else {
            throw UsageError{"sql takes one text (quote it) or -f FILE."};
        }
    }
    if (!haveText || basic::Trim(text).empty()) throw UsageError{"sql needs the SQL text to run."};

    auto command = std::make_shared<ado::Command>();
    command->setActiveConnection(connection);
    command->setCommandText(text);
    command->setCommandType(ado::adCmdText);
    command->setCommandTimeout(0);
    ado::Outcome outcome = command->run();
    for (size_t r = 0; r < outcome.results.size(); ++r) {
        if (r) out << "\n";
        printResult(outcome.results[r], csv, out);
    }
    if (outcome.results.empty()) out << "(" << (outcome.rowsAffected < 0 ? 0 : outcome.rowsAffected) << " rows affected)\n";
    return 0;
}

int runInit(const std::string& connection, const std::vector<std::string>& args, std::ostream& out) {
    std::string admin;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--admin" && i + 1 < args.size())
            admin = os::LoginKey(args[++i]);
        else
            throw UsageError{"init takes only --admin LOGIN."};
    }
    sqlite::createDatabase(connection, admin);
    std::string path = sqlite::pathOf(connection);
    if (!sqlite::databaseSetup().create)
        out << "Created " << path << " (empty: this build has no schema installed).\n";
    else
        out << "Created " << path << " with " << (admin.empty() ? sqlite::currentLogin() : admin)
            << " as administrator.\n";
    return 0;
}

int runAddUser(const std::string& connection, const std::vector<std::string>& args, std::ostream& out) {
    if (args.size() != 3) throw UsageError{"add-user needs LOGIN NAME LEVEL."};
    const auto& addUser = sqlite::databaseSetup().addUser;
    auto conn = std::make_shared<ado::Connection>();
    conn->Open(connection);
    if (!addUser)
        basic::Raise(ado::adoerr::InvalidArgument, "ledgra-db",
                     "This build has no schema installed, so it cannot add users yet.");
    ado::Session& session = conn->session();
    session.setTimeout(0);
    session.begin();
    try {
        addUser(session, os::LoginKey(args[0]), args[1], args[2]);
        session.commit();
    } catch (...) {
        session.rollback();
        throw;
    }
    out << "Added " << os::LoginKey(args[0]) << ".\n";
    return 0;
}

}  // namespace

int Run(const std::vector<std::string>& argsIn, std::ostream& out, std::ostream& err) {
    std::vector<std::string> args;
    std::string connection;
    for (size_t i = 0; i < argsIn.size(); ++i) {
        if (argsIn[i] == "--db") {
            if (i + 1 >= argsIn.size()) {
                err << "--db needs a connection.\n" << kUsage;
                return 2;
            }
            connection = argsIn[++i];
        } else if (argsIn[i] == "--help" || argsIn[i] == "-h") {
            out << kUsage;
            return 0;
        } else {
            args.push_back(argsIn[i]);
        }
    }
    if (args.empty()) {
        err << kUsage;
        return 2;
    }
    if (connection.empty()) connection = database::DefaultConnectionString();
    const std::string verb = args.front();
    std::vector<std::string> rest(args.begin() + 1, args.end());
    try {
        if (verb == "sql") return runSql(connection, rest, out);
        if (verb == "init") return runInit(connection, rest, out);
        if (verb == "add-user") return runAddUser(connection, rest, out);
        err << "Unknown command \"" << verb << "\".\n" << kUsage;
        return 2;
    } catch (const UsageError& e) {
        err << e.message << "\n" << kUsage;
        return 2;
    } catch (const basic::Error& e) {
        err << "Error 0x" << basic::Hex(e.number()) << ": " << e.description() << " (" << e.source() << ")\n";
        return 1;
    } catch (const std::exception& e) {
        err << "Error: " << e.what() << "\n";
        return 1;
    }
}

}  // namespace ledgradb
