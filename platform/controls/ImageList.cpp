#include "platform/controls/ImageList.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace controls {
namespace imagelist_detail {

QIcon letter(char c, const QColor& fill) {
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(fill.darker(150));
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 3, 3);
    QFont f = p.font();
    f.setBold(true);
    f.setPixelSize(12);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QString(QChar(c)));
    return QIcon(pm);
}

// A bold green "%" on no background: the editors' product coefficients.
QIcon percent() {
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    QFont f = p.font();
    f.setBold(true);
    f.setPixelSize(14);
    p.setFont(f);
    p.setPen(QColor(0, 90, 0));
    p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, "%");
    return QIcon(pm);
}

QIcon folder(bool open) {
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QColor body(230, 190, 80);
    p.setPen(body.darker(160));
    p.setBrush(body.darker(110));
    p.drawRect(QRectF(1.5, 4.5, 13, 9));                 // back
    p.drawRect(QRectF(1.5, 2.5, 5, 2));                  // tab
    p.setBrush(body);
    if (open) {
        QPainterPath front;
        front.moveTo(1.5, 13.5);
        front.lineTo(4.5, 7.5);
        front.lineTo(15.5, 7.5);
        front.lineTo(12.5, 13.5);
        front.closeSubpath();
        p.drawPath(front);
    } else {
        p.drawRect(QRectF(1.5, 6.5, 13, 7));
    }
    return QIcon(pm);
}

}  // namespace imagelist_detail

void ImageList::Add(const std::string& key, const QIcon& icon) { images_[key] = icon; }

QIcon ImageList::Icon(const std::string& key) const {
    auto it = images_.find(key);
    return it == images_.end() ? QIcon() : it->second;
}

const ImageList& ImageList::Standard() {
    static const ImageList list = [] {
        ImageList l;
        l.Add("Closed", imagelist_detail::folder(false));
        l.Add("Open", imagelist_detail::folder(true));
        l.Add("LetterD", imagelist_detail::letter('D', QColor(40, 110, 190)));
        l.Add("LetterR", imagelist_detail::letter('R', QColor(180, 50, 50)));
        l.Add("LetterB", imagelist_detail::letter('B', QColor(40, 140, 70)));
        l.Add("Percent", imagelist_detail::percent());
        return l;
    }();
    return list;
}

}  // namespace controls
