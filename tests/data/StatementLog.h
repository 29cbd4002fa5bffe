#pragma once
// Notes the text of every statement the program sends while the log lives, then hands it on
// to the runner installed before, so a test can compare the exact texts a method sent.
#include <memory>
#include <string>
#include <vector>

#include "platform/ado/Backend.h"

namespace datatest {

class StatementLog {
public:
    StatementLog() : recorder_(std::make_shared<Recorder>(ado::statementRunner())) { ado::setStatementRunner(recorder_); }
    ~StatementLog() { ado::setStatementRunner(recorder_->next); }
    StatementLog(const StatementLog&) = delete;
    StatementLog& operator=(const StatementLog&) = delete;

    const std::vector<std::string>& texts() const { return recorder_->texts; }
    void clear() { recorder_->texts.clear(); }

private:
    struct Recorder : ado::StatementRunner {
        explicit Recorder(std::shared_ptr<ado::StatementRunner> runner) : next(std::move(runner)) {}
        ado::Outcome run(ado::Session& session, ado::Statement& statement) override {
            texts.push_back(statement.text);
            return next->run(session, statement);
        }
        std::shared_ptr<ado::StatementRunner> next;
        std::vector<std::string> texts;
    };
    std::shared_ptr<Recorder> recorder_;
};

}  // namespace datatest
