#include "tests/support/Screenshot.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QPainter>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QToolButton>
#include <QWidget>
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/support/WindowTest.h"

namespace testsupport {

// A window test run a second time on the PostgreSQL test server keeps its pictures apart, so
// that the two runs, which may go at once, never write the same file.
std::string ScreenshotFolder() {
    auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value && *value;
    };
    const bool onServer = set("LEDGRA_TEST_POSTGRES") || set("LEDGRA_TEST_POSTGRES_FILE");
    return std::string(LEDGRA_SCREENSHOT_DIR) + (onServer ? "/postgres" : "");
}

namespace {

bool OneColour(const QImage& image) {
    if (image.isNull() || image.width() == 0 || image.height() == 0) return true;
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != first) return false;
    return true;
}

// The text as drawn: an ampersand marks the access key and is not shown ("&&" shows one).
QString Shown(QString text) {
    text.replace("&&", "\x01");
    text.remove('&');
    text.replace("\x01", "&");
    return text;
}

}  // namespace

std::string SaveScreenshot(QWidget* widget, const std::string& name) {
    QDir().mkpath(QString::fromStdString(ScreenshotFolder()));
    if (!widget->isVisible()) widget->show();
    ProcessEvents();
    QString path = QString::fromStdString(ScreenshotFolder() + "/" + name + ".png");
    const QPixmap picture = widget->grab();
    if (OneColour(picture.toImage())) ADD_FAILURE() << "the picture " << name << " shows nothing but one colour";
    picture.save(path, "PNG");
    return path.toStdString();
}

std::string SaveScreenshotWithPopup(QWidget* window, QWidget* popup, const std::string& name) {
    QDir().mkpath(QString::fromStdString(ScreenshotFolder()));
    ProcessEvents();
    QPixmap picture = window->grab();
    {
        QPainter painter(&picture);
        painter.drawPixmap(window->mapFromGlobal(popup->mapToGlobal(QPoint(0, 0))), popup->grab());
    }
    if (OneColour(picture.toImage())) ADD_FAILURE() << "the picture " << name << " shows nothing but one colour";
    const QString path = QString::fromStdString(ScreenshotFolder() + "/" + name + ".png");
    picture.save(path, "PNG");
    return path.toStdString();
}

std::vector<std::string> CutCaptions(QWidget* window, Captions which) {
    std::vector<std::string> cut;
    auto check = [&](QWidget* w, const QString& text, int needs, int has) {
        if (text.trimmed().isEmpty() || needs <= has) return;
        cut.push_back(w->objectName().toStdString() + ": " + text.toStdString() + " (needs " + std::to_string(needs) +
                      " px, has " + std::to_string(has) + ")");
    };
    auto considered = [&](QWidget* w) { return which == Captions::All || w->isVisibleTo(window); };
    for (auto* label : window->findChildren<QLabel*>()) {
        if (!considered(label) || label->text().isEmpty() || !label->pixmap().isNull()) continue;
        if (label->wordWrap()) {
            check(label, label->text(), label->heightForWidth(label->width()), label->height());
        } else {
            const QMargins m = label->contentsMargins();
            const int needs = label->fontMetrics().horizontalAdvance(Shown(label->text())) + m.left() + m.right() +
                              2 * label->margin() + 2 * label->frameWidth();
            check(label, label->text(), needs, label->width());
        }
    }
    for (auto* button : window->findChildren<QAbstractButton*>()) {
        if (!considered(button) || button->text().isEmpty()) continue;
        if (auto* tool = qobject_cast<QToolButton*>(button)) {
            // A tool button that shows only its icon keeps its text for the tool tip.
            const Qt::ToolButtonStyle style = tool->toolButtonStyle();
            if (style == Qt::ToolButtonIconOnly && !tool->icon().isNull()) continue;
            const bool beside = style == Qt::ToolButtonTextBesideIcon && !tool->icon().isNull();
            const int needs = tool->fontMetrics().horizontalAdvance(Shown(tool->text())) + 4 +
                              (beside ? tool->iconSize().width() + 4 : 0);
            check(tool, tool->text(), needs, tool->width());
        } else if (qobject_cast<QCheckBox*>(button) || qobject_cast<QRadioButton*>(button)) {
            check(button, button->text(), button->sizeHint().width(), button->width());
        } else if (qobject_cast<QPushButton*>(button)) {
            QStyleOptionButton option;
            option.initFrom(button);
            const int margin = button->style()->pixelMetric(QStyle::PM_ButtonMargin, &option, button);
            const int needs = button->fontMetrics().horizontalAdvance(Shown(button->text())) + margin +
                              (button->icon().isNull() ? 0 : button->iconSize().width() + 4);
            check(button, button->text(), needs, button->width());
        }
    }
    for (auto* frame : window->findChildren<QGroupBox*>()) {
        if (!considered(frame) || frame->title().isEmpty()) continue;
        const int needs = frame->fontMetrics().horizontalAdvance(Shown(frame->title())) + frame->fontMetrics().height();
        check(frame, frame->title(), needs, frame->width());
    }
    return cut;
}

void ExpectCaptionsFit(QWidget* window, Captions which) {
    if (!window->isVisible()) window->show();
    ProcessEvents();
    for (const auto& c : CutCaptions(window, which)) ADD_FAILURE() << "cut caption in " << window->objectName().toStdString() << ": " << c;
}

}  // namespace testsupport
