#pragma once
// Images by key for trees and toolbars. Standard() holds the images the customer trees
// use: "Closed" and "Open" folders and the region letters "LetterD", "LetterR", "LetterB";
// and the editors' toolbar commands "New", "Save", "Delete" and "Percent" (coefficients),
// "Excel" (an import from a workbook) and "Zone" (relating regions).
#include <QIcon>
#include <map>
#include <string>

namespace controls {

// The icon with a disabled look of its own: grey and faint, so a disabled button never
// passes for an enabled one whatever the icon's colours.
QIcon WithDisabledLook(const QIcon& icon, const QSize& size = QSize(16, 16));

class ImageList {
public:
    void Add(const std::string& key, const QIcon& icon);
    bool Contains(const std::string& key) const { return images_.count(key) > 0; }
    // The image of `key`; an empty key or one not in the list gives no image.
    QIcon Icon(const std::string& key) const;
    int Count() const { return static_cast<int>(images_.size()); }

    static const ImageList& Standard();

private:
    std::map<std::string, QIcon> images_;
};

}  // namespace controls
