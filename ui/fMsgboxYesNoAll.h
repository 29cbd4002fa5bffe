#pragma once
// A message box with Yes, No and No To All. ButtonResult is 6 (Yes), 7 (No, and any close
// without a button) or -1 (No To All). Modal; hides itself on each button.
#include <cstdint>
#include <string>

#include "platform/forms/Form.h"

class QLabel;
class QPushButton;

class fMsgboxYesNoAll : public forms::Form {
    Q_OBJECT
public:
    static constexpr int16_t NoToAll = -1;

    fMsgboxYesNoAll();

    void setPrompt(const std::string& prompt);
    int16_t ButtonResult() const { return buttonResult_; }

    QLabel* lblMsgText;
    QPushButton* cmdYes;
    QPushButton* cmdNo;
    QPushButton* cmdNoAll;

    void cmdYes_Click();
    void cmdNo_Click();
    void cmdNoAll_Click();

protected:
    void Form_Load() override;

private:
    int16_t buttonResult_ = 7;
};
