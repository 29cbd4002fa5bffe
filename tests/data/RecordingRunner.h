#pragma once
// Notes every statement the program sends through the ado layer (SQL text, "exec" texts, stored
// procedures called by name with their parameters) and hands it on to the statement runner
// that was installed before, so a test can compare the exact texts a record, the gateway or a
// window sent.
//
//     datatest::RecordingRunner sent;            // installed; the previous runner is back at scope end
//     record->DeleteRow();
//     EXPECT_EQ(sent.texts(), (std::vector<std::string>{"SELECT dbo.udf_…(7)", "exec …DeleteRow 7"}));
//
// Only what the program hands the ado layer is noted: the statements a stored procedure runs
// inside itself are not, and neither are connection tests, which send no statement. The test's
// own reads and writes through DataTest's helpers are noted like any other, so start recording
// (or clear()) after the fixture rows are in. Parameters are noted as sent, before the run fills
// the outputs.
//
// failWhen(prefix) makes every later statement whose text begins with `prefix` fail as the
// database would (a provider error), after it is noted: a test can so make one query of a
// record fail while the others run. skipWhen(prefix) notes such statements and runs none of
// them: they report no row changed and no rows, as an insert the database ignored.
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/ado/Backend.h"
#include "platform/basic/Strings.h"

namespace datatest {

class RecordingRunner {
public:
    struct Sent {
        std::string text;                                // the SQL text, or the procedure's name
        ado::CommandType type = ado::adCmdText;          // adCmdStoredProc for a procedure called by name
        std::vector<ado::ParameterValue> parameters;

        // The value of a parameter by name ("@RetailerRegionDesc"); Missing when there is none.
        basic::Variant parameter(const std::string& name) const {
            for (const auto& p : parameters)
                if (basic::EqualsNoCase(p.name, name)) return p.value;
            return basic::Variant::Missing();
        }
    };

    RecordingRunner() : log_(std::make_shared<Log>()), previous_(ado::statementRunner()) {
        log_->next = previous_;
        ado::setStatementRunner(log_);
    }
    ~RecordingRunner() { ado::setStatementRunner(previous_); }
    RecordingRunner(const RecordingRunner&) = delete;
    RecordingRunner& operator=(const RecordingRunner&) = delete;

    // Every statement so far, oldest first.
    std::vector<Sent> statements() const {
        std::lock_guard lock(log_->mutex);
        return log_->sent;
    }
    // Their texts (a procedure called by name gives its name).
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (const auto& s : statements()) out.push_back(s.text);
        return out;
    }
    // The texts without the identity reads that follow an insert ("SELECT @@IDENTITY").
    std::vector<std::string> textsWithoutIdentity() const {
        std::vector<std::string> out;
        for (auto& text : texts())
            if (text != "SELECT @@IDENTITY") out.push_back(std::move(text));
        return out;
    }
    // The last statement's text; empty when nothing was sent.
    std::string last() const {
        auto all = texts();
        return all.empty() ? std::string() : all.back();
    }
    size_t count() const {
        std::lock_guard lock(log_->mutex);
        return log_->sent.size();
    }
    void clear() {
        std::lock_guard lock(log_->mutex);
        log_->sent.clear();
    }
    void failWhen(std::string prefix) {
        std::lock_guard lock(log_->mutex);
        log_->failing.push_back(std::move(prefix));
    }
    void skipWhen(std::string prefix) {
        std::lock_guard lock(log_->mutex);
        log_->skipping.push_back(std::move(prefix));
    }

private:
    struct Log : ado::StatementRunner {
        ado::Outcome run(ado::Session& session, ado::Statement& statement) override {
            {
                std::lock_guard lock(mutex);
                sent.push_back({statement.text, statement.type, statement.parameters});
                for (const auto& prefix : failing)
                    if (statement.text.rfind(prefix, 0) == 0)
                        ado::raiseProviderError(ado::provider::CommandFailed, "Made to fail: " + statement.text);
                for (const auto& prefix : skipping)
                    if (statement.text.rfind(prefix, 0) == 0) {
                        ado::Outcome nothing;
                        nothing.rowsAffected = 0;
                        return nothing;
                    }
            }
            if (next) return next->run(session, statement);
            // No runner under it: plain SQL, the input parameters bound in order.
            std::vector<basic::Variant> values;
            for (const auto& p : statement.parameters)
                if (p.direction != ado::adParamOutput && p.direction != ado::adParamReturnValue)
                    values.push_back(p.value.isMissing() ? basic::Variant::Null() : p.value);
            return session.executeNative(statement.text, values);
        }
        std::mutex mutex;
        std::vector<Sent> sent;
        std::vector<std::string> failing;
        std::vector<std::string> skipping;
        std::shared_ptr<ado::StatementRunner> next;
    };

    std::shared_ptr<Log> log_;
    std::shared_ptr<ado::StatementRunner> previous_;
};

}  // namespace datatest
