#pragma once
// "Messages": the lines an import, export or report collected, in a list that scrolls
// sideways as far as its widest line, with OK and Cancel. The same window serves as a small
// input dialog for one or two labelled values (PopulateForm). It is modal, hides itself on
// OK and Cancel, and its caller reads FormCancel (and the text fields) and unloads it.
// Resizing moves the buttons with the right edge and stretches the list and text fields.
#include <QRect>
#include <optional>
#include <string>
#include <vector>

#include "platform/forms/Form.h"

class QLabel;
class QPushButton;
namespace controls { class ListBox; class TextBox; }

class fMsgDisplay : public forms::Form {
    Q_OBJECT
public:
    fMsgDisplay();

    bool FormCancel() const { return formCancel_; }
    void setDisplayCancel(bool show);
    void setDisplayOK(bool show);
    // Appends one line; line breaks inside it are dropped.
    void AddMessage(const std::string& text);
    // Mode 1: one labelled field; mode 2: two; the list is hidden. Other modes change nothing.
    void PopulateForm(int16_t mode, const std::string& caption, const std::string& text1, const std::string& text2,
                      const std::string& label1, const std::string& label2);

    controls::ListBox* lstMsgs;
    QPushButton* OKButton;
    QPushButton* CancelButton;
    std::vector<QLabel*> Label1;
    std::vector<controls::TextBox*> Text1;

    void OKButton_Click();
    void CancelButton_Click();

protected:
    void Form_Load() override;
    void Form_Resize() override;

private:
    bool formCancel_ = false;
    // The design geometry recorded at load, in pixels.
    QSize design_;
    int listTop_ = 0, listHeight_ = 0, fieldWidth_ = 0, okLeft_ = 0, cancelBelowOK_ = 0;
};

// "Input New Time Period", the question before a record is copied into another period: one
// empty field, sized for a four-digit period and the two buttons, taking at most `maxLength`
// characters (0: no limit). The text as entered, or nothing when the user cancels.
std::optional<std::string> AskNewTimePeriod(int maxLength = 0);
