#include "tools/iconart/IconArt.h"

#include <QDir>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace velumo::iconart {

namespace {

// The program's colours: a deep blue ground and a warm play mark.
const QColor kGroundTop(0x2B, 0x6C, 0xD4);
const QColor kGroundBottom(0x12, 0x2E, 0x73);
const QColor kMark(0xFF, 0xB3, 0x2E);

// A rightward triangle inside `box`, its weight shifted so it looks centred.
QPainterPath playMark(const QRectF& box)
{
    QPainterPath path;
    const qreal w = box.width();
    path.moveTo(box.left() + w * 0.18, box.top());
    path.lineTo(box.right(), box.center().y());
    path.lineTo(box.left() + w * 0.18, box.bottom());
    path.closeSubpath();
    return path;
}

void drawProgram(QPainter& p, qreal s)
{
    const QRectF tile(s * 0.06, s * 0.06, s * 0.88, s * 0.88);
    QLinearGradient ground(tile.topLeft(), tile.bottomLeft());
    ground.setColorAt(0, kGroundTop);
    ground.setColorAt(1, kGroundBottom);
    p.setPen(Qt::NoPen);
    p.setBrush(ground);
    p.drawRoundedRect(tile, s * 0.2, s * 0.2);
    // A ring with the play mark: a movie that runs.
    p.setPen(QPen(QColor(255, 255, 255, 230), std::max(1.0, s * 0.06)));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(tile.center(), s * 0.29, s * 0.29);
    p.setPen(Qt::NoPen);
    p.setBrush(kMark);
    const qreal m = s * 0.3;
    p.drawPath(playMark(QRectF(tile.center().x() - m / 2 + s * 0.02, tile.center().y() - m / 2, m, m)));
}

// A sheet with a folded corner, a coloured band and the type's mark and name.
void drawDocument(QPainter& p, qreal s, const QColor& band, Icon icon, const QString& label)
{
    const qreal left = s * 0.16, top = s * 0.05, right = s * 0.84, bottom = s * 0.95;
    const qreal fold = s * 0.2;
    QPainterPath sheet;
    sheet.moveTo(left, top);
    sheet.lineTo(right - fold, top);
    sheet.lineTo(right, top + fold);
    sheet.lineTo(right, bottom);
    sheet.lineTo(left, bottom);
    sheet.closeSubpath();
    p.setPen(QPen(QColor(0x60, 0x60, 0x60), std::max(1.0, s / 32)));
    p.setBrush(QColor(0xFA, 0xFA, 0xFA));
    p.drawPath(sheet);
    QPainterPath corner;
    corner.moveTo(right - fold, top);
    corner.lineTo(right - fold, top + fold);
    corner.lineTo(right, top + fold);
    corner.closeSubpath();
    p.setBrush(QColor(0xD8, 0xD8, 0xD8));
    p.drawPath(corner);

    const QRectF mark(s * 0.3, s * 0.3, s * 0.4, s * 0.34);
    p.setPen(Qt::NoPen);
    p.setBrush(band);
    switch (icon) {
    case Icon::Movie:
        p.drawPath(playMark(mark));
        break;
    case Icon::Video: {
        // A film frame with sprocket holes.
        p.drawRoundedRect(mark, s * 0.03, s * 0.03);
        p.setBrush(QColor(0xFA, 0xFA, 0xFA));
        const qreal hole = mark.width() / 9;
        for (int i = 0; i < 4; ++i) {
            const qreal x = mark.left() + hole * (0.8 + i * 2.1);
            p.drawRect(QRectF(x, mark.top() + hole * 0.5, hole, hole * 0.8));
            p.drawRect(QRectF(x, mark.bottom() - hole * 1.3, hole, hole * 0.8));
        }
        p.setBrush(kMark);
        p.drawPath(playMark(
            mark.adjusted(mark.width() * 0.34, mark.height() * 0.3, -mark.width() * 0.3, -mark.height() * 0.3)));
        break;
    }
    case Icon::PlayList: {
        // Lines of a list, each with a bullet.
        const qreal line = mark.height() / 5;
        for (int i = 0; i < 3; ++i) {
            const qreal y = mark.top() + line * (0.5 + i * 1.6);
            p.drawEllipse(QRectF(mark.left(), y, line, line));
            p.drawRect(QRectF(mark.left() + line * 1.6, y + line * 0.2, mark.width() - line * 1.6, line * 0.6));
        }
        break;
    }
    case Icon::Program:
        break;
    }

    // The name only where it can be read.
    if (s >= 32) {
        const QRectF strip(left, bottom - s * 0.24, right - left, s * 0.17);
        p.setBrush(band);
        p.drawRect(strip);
        QFont font;
        font.setBold(true);
        font.setPixelSize(int(s * 0.13));
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(strip, Qt::AlignCenter, label);
    }
}

} // namespace

QImage drawIcon(Icon icon, int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const qreal s = size;
    switch (icon) {
    case Icon::Program:
        drawProgram(p, s);
        break;
    case Icon::Movie:
        drawDocument(p, s, kGroundTop, icon, QStringLiteral("SWF"));
        break;
    case Icon::Video:
        drawDocument(p, s, QColor(0x2E, 0x8B, 0x57), icon, QStringLiteral("FLV"));
        break;
    case Icon::PlayList:
        drawDocument(p, s, QColor(0xB0, 0x3A, 0x2E), icon, QStringLiteral("PLT"));
        break;
    }
    p.end();
    return image;
}

std::vector<IconFile> drawAllIcons()
{
    struct Kind {
        Icon icon;
        const char* context;
        const char* name;
    };
    const Kind kinds[] = {
        {Icon::Program, "apps", "velumo"},
        {Icon::Movie, "mimetypes", "velumo-swf"},
        {Icon::Video, "mimetypes", "velumo-flv"},
        {Icon::PlayList, "mimetypes", "velumo-plt"},
    };
    std::vector<IconFile> files;
    for (const Kind& kind : kinds)
        for (int size : kSizes)
            files.push_back(
                {QString::fromLatin1(kind.context), QString::fromLatin1(kind.name), size, drawIcon(kind.icon, size)});
    return files;
}

bool writeAllIcons(const QString& outputDir, QString* error)
{
    for (const IconFile& file : drawAllIcons()) {
        const QString folder = QStringLiteral("%1/%2x%2/%3").arg(outputDir).arg(file.size).arg(file.context);
        if (!QDir().mkpath(folder)) {
            *error = QStringLiteral("cannot create ") + folder;
            return false;
        }
        const QString path = folder + QLatin1Char('/') + file.name + QStringLiteral(".png");
        if (!file.image.save(path, "PNG")) {
            *error = QStringLiteral("cannot write ") + path;
            return false;
        }
    }
    return true;
}

} // namespace velumo::iconart
