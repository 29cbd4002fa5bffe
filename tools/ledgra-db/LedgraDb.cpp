/*
 * Implements the ledgra-db command line. Run separates --db, --help and --version from the command
 * word and its arguments, resolves the connection (the given one or the program's default), and
 * dispatches to sql, init or add-user. sql and add-user open the database through
 * AdministeredDatabase, which refuses a login that is not an administrator, while init creates the
 * database or enrolls an administrator in one that has none. Failures travel as exceptions:
 * UsageError exits 2 and reprints the usage, while Refused and library errors exit 1, with library
 * errors prefixed by the database's description.
 */
#include "tools/ledgra-db/LedgraDb.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <istream>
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
    "Usage: ledgra-db [--db CONNECTION] COMMAND [ARGUMENTS]\n"
    "  init [--admin LOGIN]                    create a new database; LOGIN (default: you) becomes administrator\n"
    "  add-user [--update] LOGIN NAME LEVEL    add a user with a permission level (--update: change one)\n"
    "  sql [--csv] TEXT | -f FILE | -f -       run SQL text and print each result or \"(N rows affected)\"\n"
    "  --version, --help\n"
    "Every command but init needs you (the login running it) to be an administrator of the database.\n"
    "CONNECTION is sqlite:<file>, a file path, postgresql://host[:port]/dbname or\n"
    "postgres:host=... dbname=... (no password: use ~/.pgpass); without --db the program's own setting is used\n"
    "(LEDGRA_CONNECTION, else ~/.config/ledgra/connection, else ~/.local/share/ledgra/ledgra.db).\n";

// A mistaken command line: exit status 2.
struct UsageError {
    std::string message;
};
// A refusal or failure with its own text: exit status 1.
struct Refused {
    std::string message;
};

// Tab output keeps one row per line and one value per column: a tab, line break or backslash
// inside a value is written \t, \n, \r or \\.
std::string tabCell(const basic::Variant& v) {
    // Null and Empty both print as NULL. Other values are converted to text and escaped, so a
    // value holding a tab between a and b prints as a\tb.
    if (v.isNull() || v.isEmpty()) return "NULL";
    std::string out;
    for (char c : basic::CStr(v)) {
        switch (c) {
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\\': out += "\\\\"; break;
        default: out += c;
        }
    }
    return out;
}

std::string csvCell(const std::string& text) {
    // A field is quoted only when it holds a comma, a quote, CR or LF, and each inner quote is
    // doubled, so a"b becomes "a""b".
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string out = "\"";
    for (char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

// Column names form the header, followed by one line per row. In CSV a Null is an empty field,
// while tab output writes NULL.
void printResult(const ado::ResultSet& result, bool csv, std::ostream& out) {
    for (size_t c = 0; c < result.columns.size(); ++c) {
        const std::string& name = result.columns[c].name;
        out << (c ? (csv ? "," : "\t") : "") << (csv ? csvCell(name) : tabCell(basic::Variant(name)));
    }
    out << "\n";
    for (const auto& row : result.rows) {
        for (size_t c = 0; c < row.size(); ++c) {
            if (csv)
                out << (c ? "," : "") << (row[c].isNull() ? std::string() : csvCell(basic::CStr(row[c])));
            else
                out << (c ? "\t" : "") << tabCell(row[c]);
        }
        out << "\n";
    }
}

std::string readAll(std::istream& in) {
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The database a command works on, opened as the running login and checked to be one of its
// administrators (the rule of the program's own user administration).
class AdministeredDatabase {
public:
    explicit AdministeredDatabase(const std::string& connection)
        : path_(ado::requireProvider(connection)->describe(connection)) {
        const auto setup = ado::databaseSetup();
        // The set-up may create the database on first use. A missing database is refused only when
        // it did not, and before any connection is opened.
        const bool madeOnFirstUse = setup.createdOnFirstUse && setup.createdOnFirstUse(path_);
        if (!madeOnFirstUse && !ado::requireProvider(connection)->holdsDatabase(connection))
            throw Refused{"no database at " + path_ + " (create one with: ledgra-db init)"};
        connection_->Open(connection);
        login_ = os::CurrentLoginKey();
        // The administrator check runs only when the set-up provides one. An empty login key is
        // named as unknown in the refusal.
        if (setup.isAdministrator && !setup.isAdministrator(session(), login_))
            throw Refused{(login_.empty() ? std::string("the login running ledgra-db is unknown, and") : login_) +
                          " is not an administrator of " + path_ +
                          "; only an administrator may use ledgra-db on it"};
    }
    ado::Session& session() { return connection_->session(); }
    const std::shared_ptr<ado::Connection>& connection() const { return connection_; }
    const std::string& path() const { return path_; }

private:
    std::string path_;
    std::string login_;
    std::shared_ptr<ado::Connection> connection_ = std::make_shared<ado::Connection>();
};

int runSql(const std::string& connection, const std::vector<std::string>& args, std::istream& in, std::ostream& out) {
    bool csv = false;
    std::string text;
    bool haveText = false;
    // --csv may appear anywhere. The SQL comes either as one positional text or through -f FILE,
    // with "-" for standard input, never both and never twice. So sql --csv "SELECT 1" is
    // accepted, but sql a b is a usage error.
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--csv") {
            csv = true;
        } else if (args[i] == "-f") {
            if (i + 1 >= args.size()) throw UsageError{"sql -f needs a file name (- for standard input)"};
            if (haveText) throw UsageError{"sql takes one text (quote it) or -f FILE"};
            const std::string& file = args[++i];
            if (file == "-") {
                text = readAll(in);
            } else {
                std::ifstream stream(file, std::ios::binary);
                // The reason the open failed, from errno, is included in the message.
                if (!stream) throw UsageError{"cannot read " + file + ": " + std::strerror(errno)};
                text = readAll(stream);
            }
            haveText = true;
        } else if (!haveText) {
            text = args[i];
            haveText = true;
        } else {
            throw UsageError{"sql takes one text (quote it) or -f FILE"};
        }
    }
    // Missing or whitespace-only SQL is a usage error, raised before the database is opened.
    if (!haveText || basic::Trim(text).empty()) throw UsageError{"sql needs the SQL text to run"};

    AdministeredDatabase db(connection);
    auto command = std::make_shared<ado::Command>();
    command->setActiveConnection(db.connection());
    command->setCommandText(text);
    command->setCommandType(ado::adCmdText);
    command->setCommandTimeout(0);
    ado::Outcome outcome = command->run();
    // Result sets are separated by a blank line.
    for (size_t r = 0; r < outcome.results.size(); ++r) {
        if (r) out << "\n";
        printResult(outcome.results[r], csv, out);
    }
    // The affected count is printed only when no result set came back. A negative count shows as
    // 0, and only 1 takes the singular: "(1 row affected)", "(0 rows affected)".
    if (outcome.results.empty()) {
        const long n = outcome.rowsAffected < 0 ? 0 : outcome.rowsAffected;
        out << "(" << n << (n == 1 ? " row affected)\n" : " rows affected)\n");
    }
    return 0;
}

int runInit(const std::string& connection, const std::vector<std::string>& args, std::ostream& out) {
    std::string admin;
    // The only option is --admin followed by a login. Anything else, including --admin as the last
    // word, is a usage error.
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--admin" && i + 1 < args.size())
            admin = os::LoginKey(args[++i]);
        else
            throw UsageError{"init takes only --admin LOGIN"};
    }
    // The administrator defaults to the running login. If that is unknown too, init stops before
    // touching the database.
    if (admin.empty()) admin = os::CurrentLoginKey();
    if (admin.empty()) throw UsageError{"the login running ledgra-db is unknown: name the administrator with --admin LOGIN"};
    const auto provider = ado::requireProvider(connection);
    const std::string path = provider->describe(connection);
    const auto setup = ado::databaseSetup();
    if (provider->holdsDatabase(connection)) {
        // A database left without any administrator (an interrupted creation of an earlier
        // version) could never be administered again: init gives it one.
        auto conn = std::make_shared<ado::Connection>();
        conn->Open(connection);
        // Init is refused if either set-up hook is missing or an administrator already exists, so
        // a database that has one is never changed.
        if (!setup.hasAdministrator || !setup.enrollAdministrator || setup.hasAdministrator(conn->session()))
            throw Refused{"a database exists already at " + path};
        conn->session().setTimeout(0);
        ado::InTransaction(conn->session(), [&] { setup.enrollAdministrator(conn->session(), admin); });
        out << path << " had no administrator; " << admin << " is its administrator now.\n";
        return 0;
    }
    // createDatabase receives the administrator. The message depends on whether this build has a
    // schema-creating hook.
    provider->createDatabase(connection, admin);
    if (!setup.create)
        out << "Created " << path << " (empty: this build has no schema installed).\n";
    else
        out << "Created " << path << " with " << admin << " as administrator.\n";
    return 0;
}

int runAddUser(const std::string& connection, const std::vector<std::string>& argsIn, std::ostream& out) {
    bool update = false;
    std::vector<std::string> args;
    // --update may appear anywhere; the other three words are LOGIN, NAME and LEVEL, in that
    // order.
    for (const auto& a : argsIn) {
        if (a == "--update") update = true;
        else args.push_back(a);
    }
    if (args.size() != 3) throw UsageError{"add-user needs LOGIN NAME LEVEL"};
    const std::string login = os::LoginKey(args[0]);
    if (login.empty()) throw UsageError{"add-user needs a LOGIN"};
    const auto setup = ado::databaseSetup();
    AdministeredDatabase db(connection);
    // This is checked after the administrator check, so a login that is not an administrator is
    // refused first.
    if (!setup.addUser) throw Refused{"this build has no schema installed, so it cannot add users"};
    ado::Session& session = db.session();
    session.setTimeout(0);
    // The existence check and the add run in one transaction, and --update must agree with whether
    // the user exists. Without a userExists hook, every login counts as new.
    ado::InTransaction(session, [&] {
        const bool exists = setup.userExists && setup.userExists(session, login);
        if (exists && !update) throw Refused{"user " + login + " exists; use --update to change it"};
        if (!exists && update) throw Refused{"there is no user " + login + " to update; leave out --update to add one"};
        setup.addUser(session, login, args[1], args[2]);
    });
    out << (update ? "Changed " : "Added ") << login << ".\n";
    return 0;
}

}  // namespace

int Run(const std::vector<std::string>& argsIn, std::istream& in, std::ostream& out, std::ostream& err) {
    std::vector<std::string> args;
    std::string connection;
    // --db may appear anywhere and takes the next word. --help, -h and --version count only before
    // the command word, so in sql --help the --help is handed to sql as its text.
    for (size_t i = 0; i < argsIn.size(); ++i) {
        if (argsIn[i] == "--db") {
            if (i + 1 >= argsIn.size()) {
                err << "ledgra-db: --db needs a connection\n" << kUsage;
                return 2;
            }
            connection = argsIn[++i];
        } else if (args.empty() && (argsIn[i] == "--help" || argsIn[i] == "-h")) {
            out << kUsage;
            return 0;
        } else if (args.empty() && argsIn[i] == "--version") {
            out << "ledgra-db " << LEDGRA_VERSION << "\n";
            return 0;
        } else {
            args.push_back(argsIn[i]);
        }
    }
    if (args.empty()) {
        err << "ledgra-db: no command given\n" << kUsage;
        return 2;
    }
    const std::string verb = args.front();
    std::vector<std::string> rest(args.begin() + 1, args.end());
    std::string where;
    try {
        // The connection is resolved inside the try so that a failing default or an unknown
        // provider is reported by the handlers below.
        if (connection.empty()) connection = database::DefaultConnectionString();
        where = ado::requireProvider(connection)->describe(connection);
        if (verb == "sql") return runSql(connection, rest, in, out);
        if (verb == "init") return runInit(connection, rest, out);
        if (verb == "add-user") return runAddUser(connection, rest, out);
        err << "ledgra-db: unknown command \"" << verb << "\"\n" << kUsage;
        return 2;
    } catch (const UsageError& e) {
        err << "ledgra-db: " << e.message << "\n" << kUsage;
        return 2;
    } catch (const Refused& e) {
        err << "ledgra-db: " << e.message << "\n";
        return 1;
    } catch (const basic::Error& e) {
        err << "ledgra-db: " << (where.empty() ? std::string() : where + ": ") << e.description() << "\n";
        return 1;
    } catch (const std::exception& e) {
        err << "ledgra-db: " << (where.empty() ? std::string() : where + ": ") << e.what() << "\n";
        return 1;
    }
}

}  // namespace ledgradb
