#pragma once
// The toolbar with keyed buttons (numbered from 1) carrying a caption, a tool tip and an
// image from an image list; each button can be hidden or disabled. ButtonClick gives the
// key of the button clicked. Toolbar buttons never take the focus. The cool bar is the
// band that holds toolbars side by side.
#include <QAction>
#include <QFrame>
#include <QToolBar>
#include <string>
#include <vector>

namespace controls {

class ImageList;

class Toolbar : public QToolBar {
    Q_OBJECT
public:
    explicit Toolbar(QWidget* parent = nullptr);

    QAction* AddButton(const std::string& key, const std::string& caption = "", const std::string& toolTip = "",
                       const std::string& imageKey = "");
    void AddSeparator();
    QAction* button(const std::string& key) const;   // raises 35601 when missing
    QAction* button(int index) const;                // from 1, separators counted; raises 35600
    int ButtonCount() const { return static_cast<int>(buttons_.size()); }
    static std::string KeyOf(const QAction* button);
    void setImageList(const ImageList* images);

signals:
    void ButtonClick(const std::string& key);

private:
    void fitButton(QAction* a);

    std::vector<QAction*> buttons_;
    const ImageList* images_ = nullptr;
};

class CoolBar : public QFrame {
    Q_OBJECT
public:
    explicit CoolBar(QWidget* parent = nullptr);
    void AddBand(QWidget* child);
};

}  // namespace controls
