// The dialogs the program shows: Qt's message box, input dialog, file and print dialogs.
#include <QApplication>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QSpacerItem>
#include <QInputDialog>
#include <QMessageBox>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QStringList>

#include "platform/forms/QtDialogs.h"

namespace forms {
namespace {

QString qs(const std::string& s) { return QString::fromStdString(s); }

QWidget* ownerOr(QWidget* owner) { return owner ? owner : QApplication::activeWindow(); }

QMessageBox::StandardButton standardButtonFor(int answer) {
    switch (answer) {
    case vbOK: return QMessageBox::Ok;
    case vbCancel: return QMessageBox::Cancel;
    case vbAbort: return QMessageBox::Abort;
    case vbRetry: return QMessageBox::Retry;
    case vbIgnore: return QMessageBox::Ignore;
    case vbYes: return QMessageBox::Yes;
    case vbNo: return QMessageBox::No;
    default: return QMessageBox::NoButton;
    }
}

// "Excel Workbook (*.xls *.xlsx)" from the description and "*.xls;*.xlsx".
QString qtFilter(const FileFilter& f) {
    QStringList patterns = qs(f.patterns).split(';', Qt::SkipEmptyParts);
    for (auto& p : patterns) p = p.trimmed();
    return qs(f.description) + " (" + patterns.join(' ') + ")";
}

// A short prompt makes a narrow box whose title the window frame then cuts ("Confi… ation"):
// the box is at least as wide as its title and the frame's buttons need.
void keepTitleWhole(QMessageBox& box) {
    QFont titleFont = QApplication::font("QMdiSubWindowTitleBar");
    titleFont.setBold(true);
    const int frameButtons = 3 * 28 + 48;
    const int needs = QFontMetrics(titleFont).horizontalAdvance(box.windowTitle()) + frameButtons;
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(needs, 0, QSizePolicy::Minimum, QSizePolicy::Expanding), grid->rowCount(), 0, 1,
                      grid->columnCount());
}

class QtDialogProvider final : public DialogProvider {
public:
    int messageBox(const std::string& prompt, int style, const std::string& title, QWidget* owner) override {
        QMessageBox box(ownerOr(owner));
        box.setWindowTitle(qs(title));
        // The program's texts and the names in them are shown as written, never read as markup.
        box.setTextFormat(Qt::PlainText);
        box.setText(qs(prompt));
        switch (IconOf(style)) {
        case vbCritical: box.setIcon(QMessageBox::Critical); break;
        case vbQuestion: box.setIcon(QMessageBox::Question); break;
        case vbExclamation: box.setIcon(QMessageBox::Warning); break;
        case vbInformation: box.setIcon(QMessageBox::Information); break;
        default: box.setIcon(QMessageBox::NoIcon); break;
        }
        std::vector<int> answers = ButtonsOf(style);
        std::vector<QAbstractButton*> buttons;
        for (int a : answers) buttons.push_back(box.addButton(standardButtonFor(a)));
        size_t def = static_cast<size_t>(DefaultButtonOf(style));
        if (def >= buttons.size()) def = 0;
        box.setDefaultButton(static_cast<QPushButton*>(buttons[def]));
        int esc = EscapeAnswerOf(style);
        for (size_t i = 0; i < answers.size(); ++i)
            if (answers[i] == esc) box.setEscapeButton(buttons[i]);
        keepTitleWhole(box);
        box.exec();
        QAbstractButton* clicked = box.clickedButton();
        for (size_t i = 0; i < buttons.size(); ++i)
            if (buttons[i] == clicked) return answers[i];
        return esc ? esc : answers.back();
    }

    std::string inputBox(const std::string& prompt, const std::string& title, const std::string& defaultText,
                         bool& cancelled) override {
        bool ok = false;
        QString text = QInputDialog::getText(QApplication::activeWindow(), qs(title), qs(prompt),
                                             QLineEdit::Normal, qs(defaultText), &ok);
        cancelled = !ok;
        return ok ? text.toStdString() : std::string();
    }

    std::string openFile(const FileDialogRequest& r) override { return fileDialog(r, QFileDialog::AcceptOpen); }
    std::string saveFile(const FileDialogRequest& r) override { return fileDialog(r, QFileDialog::AcceptSave); }

    std::string browseFolder(const std::string& title, QWidget* owner) override {
        return QFileDialog::getExistingDirectory(ownerOr(owner), qs(title), QString(),
                                                 QFileDialog::ShowDirsOnly).toStdString();
    }

    PrintSettings printSetup(const PrintRequest& r) override {
        QPrinter printer(QPrinter::HighResolution);
        printer.setDocName(qs(r.docName));
        printer.setPageOrientation(r.orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
        printer.setPageMargins(QMarginsF(r.marginLeft / 1440.0, r.marginTop / 1440.0, r.marginRight / 1440.0,
                                         r.marginBottom / 1440.0),
                               QPageLayout::Inch);
        QPrintDialog dialog(&printer, ownerOr(r.owner));
        PrintSettings out;
        if (dialog.exec() != QDialog::Accepted) return out;
        out.cancelled = false;
        out.printerName = printer.printerName().toStdString();
        out.outputFile = printer.outputFileName().toStdString();
        out.orientation = printer.pageLayout().orientation() == QPageLayout::Landscape ? 2 : 1;
        const QMarginsF m = printer.pageLayout().margins(QPageLayout::Inch);
        auto twips = [](double inches) { return static_cast<long>(inches * 1440.0 + 0.5); };
        out.marginLeft = twips(m.left());
        out.marginTop = twips(m.top());
        out.marginRight = twips(m.right());
        out.marginBottom = twips(m.bottom());
        out.copies = printer.copyCount();
        if (printer.printRange() == QPrinter::PageRange) {
            out.fromPage = printer.fromPage();
            out.toPage = printer.toPage();
        }
        return out;
    }

private:
    static std::string fileDialog(const FileDialogRequest& r, QFileDialog::AcceptMode mode) {
        QFileDialog dialog(ownerOr(r.owner), qs(r.title), qs(r.initialFolder));
        dialog.setAcceptMode(mode);
        // No overwrite question, no must-exist check, no added extension.
        dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
        dialog.setFileMode(QFileDialog::AnyFile);
        if (!r.filters.empty()) {
            QStringList filters;
            for (const auto& f : r.filters) filters << qtFilter(f);
            dialog.setNameFilters(filters);
            int index = r.filterIndex >= 1 && r.filterIndex <= filters.size() ? r.filterIndex - 1 : 0;
            dialog.selectNameFilter(filters[index]);
        }
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
        return dialog.selectedFiles().front().toStdString();
    }
};

}  // namespace

std::shared_ptr<DialogProvider> MakeQtDialogProvider() { return std::make_shared<QtDialogProvider>(); }

}  // namespace forms
