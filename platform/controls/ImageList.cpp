#include "platform/controls/ImageList.h"

#include <QPainter>
#include <QPainterPath>
#include <QImage>
#include <QPixmap>

namespace controls {
namespace imagelist_detail {

// A 16 by 16 image drawn by `draw` on a transparent ground, edges smoothed.
template <class Draw> QIcon drawn(Draw draw) {
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    {
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        draw(p);
    }
    return QIcon(pm);
}

QIcon letter(char c, const QColor& fill) {
    return drawn([&](QPainter& p) {
        p.setPen(fill.darker(150));
        p.setBrush(fill);
        p.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 3, 3);
        QFont f = p.font();
        f.setBold(true);
        f.setPixelSize(12);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QString(QChar(c)));
    });
}

QIcon folder(bool open) {
    return drawn([&](QPainter& p) {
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
    });
}

// The toolbars' commands. Strong colours and a dark outline, so that an enabled button never
// passes for a disabled one.
QIcon newPage() {
    return drawn([&](QPainter& p) {
        QPainterPath page;
        page.moveTo(2.5, 0.5);
        page.lineTo(9.5, 0.5);
        page.lineTo(13.5, 4.5);
        page.lineTo(13.5, 15.5);
        page.lineTo(2.5, 15.5);
        page.closeSubpath();
        p.setPen(QColor(60, 60, 70));
        p.setBrush(Qt::white);
        p.drawPath(page);
        p.drawLine(QPointF(9.5, 0.5), QPointF(9.5, 4.5));
        p.drawLine(QPointF(9.5, 4.5), QPointF(13.5, 4.5));
        // A green plus in the corner: something new.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(30, 150, 50));
        p.drawEllipse(QRectF(7, 7, 9, 9));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(10.75, 8.5, 1.5, 6));
        p.drawRect(QRectF(8.5, 10.75, 6, 1.5));
    });
}

QIcon disk() {
    return drawn([&](QPainter& p) {
        p.setPen(QColor(20, 50, 110));
        p.setBrush(QColor(40, 90, 190));
        p.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 1.5, 1.5);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(3, 1, 10, 6));                      // label
        p.setBrush(QColor(200, 205, 215));
        p.drawRect(QRectF(4, 10, 8, 5));                      // shutter
        p.setBrush(QColor(20, 50, 110));
        p.drawRect(QRectF(9, 11, 2, 3));
    });
}

QIcon cross() {
    return drawn([&](QPainter& p) {
        QPen pen(QColor(200, 30, 30), 3.2, Qt::SolidLine, Qt::RoundCap);
        p.setPen(pen);
        p.drawLine(QPointF(3, 3), QPointF(13, 13));
        p.drawLine(QPointF(13, 3), QPointF(3, 13));
    });
}

QIcon percent() {
    return drawn([&](QPainter& p) {
        p.setPen(QPen(QColor(20, 120, 40), 1.8));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(1.5, 1.5, 4.5, 4.5));
        p.drawEllipse(QRectF(10, 10, 4.5, 4.5));
        p.drawLine(QPointF(13.5, 1.5), QPointF(2.5, 14.5));
    });
}

// A workbook: a green sheet with its grid, an arrow coming in from the left (data brought in).
QIcon workbookSheet() {
    return drawn([&](QPainter& p) {
        p.setPen(QColor(20, 90, 45));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4.5, 1.5, 11, 13));
        p.setBrush(QColor(30, 130, 65));
        p.drawRect(QRectF(4.5, 1.5, 11, 3));                 // the heading row
        p.setPen(QPen(QColor(30, 130, 65), 1));
        for (double y : {7.5, 10.5}) p.drawLine(QPointF(4.5, y), QPointF(15.5, y));
        p.drawLine(QPointF(10, 4.5), QPointF(10, 14.5));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(20, 60, 150));
        QPainterPath arrow;
        arrow.moveTo(0, 7);
        arrow.lineTo(4, 7);
        arrow.lineTo(4, 4.5);
        arrow.lineTo(8, 9);
        arrow.lineTo(4, 13.5);
        arrow.lineTo(4, 11);
        arrow.lineTo(0, 11);
        arrow.closeSubpath();
        p.drawPath(arrow);
    });
}

// A relation: two regions (a blue and a red box) joined by a link.
QIcon linkedRegions() {
    return drawn([&](QPainter& p) {
        p.setPen(QPen(QColor(60, 60, 70), 1.6));
        p.drawLine(QPointF(4.5, 5), QPointF(11.5, 11));
        const QColor blue(40, 110, 190), red(180, 50, 50);
        p.setPen(blue.darker(150));
        p.setBrush(blue);
        p.drawRoundedRect(QRectF(0.5, 0.5, 7.5, 7.5), 1.5, 1.5);
        p.setPen(red.darker(150));
        p.setBrush(red);
        p.drawRoundedRect(QRectF(8, 8, 7.5, 7.5), 1.5, 1.5);
    });
}

}  // namespace imagelist_detail

QIcon WithDisabledLook(const QIcon& icon, const QSize& size) {
    if (icon.isNull()) return icon;
    const QPixmap normal = icon.pixmap(size);
    QImage grey = normal.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < grey.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(grey.scanLine(y));
        for (int x = 0; x < grey.width(); ++x) {
            const int g = 150 + qGray(line[x]) / 3;
            line[x] = qRgba(g, g, g, qAlpha(line[x]) * 2 / 5);
        }
    }
    QIcon out;
    out.addPixmap(normal, QIcon::Normal);
    out.addPixmap(normal, QIcon::Active);
    out.addPixmap(QPixmap::fromImage(grey), QIcon::Disabled);
    return out;
}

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
        l.Add("New", imagelist_detail::newPage());
        l.Add("Save", imagelist_detail::disk());
        l.Add("Delete", imagelist_detail::cross());
        l.Add("Percent", imagelist_detail::percent());
        l.Add("Excel", imagelist_detail::workbookSheet());
        l.Add("Zone", imagelist_detail::linkedRegions());
        return l;
    }();
    return list;
}

}  // namespace controls
