#include "tools/skinart/SkinArt.h"

#include "tools/skinart/BmpWriter.h"

#include <QDir>
#include <QPainter>
#include <QPainterPath>
#include <QSaveFile>

#include <algorithm>
#include <cmath>
#include <utility>

namespace velumo::skinart {

namespace {

// Where the bars place their pictures; the art blends its edges into the bar behind it.
constexpr int ButtonTop = 3;
constexpr int ToolbarHeight = 25;
constexpr int ProgressHeight = 23;
constexpr int ProgressTrackTop = 5;
constexpr int VolumeKnobTop = 3;

using Stops = std::vector<std::pair<double, QColor>>;

QColor mix(const QColor& a, const QColor& b, double t)
{
    const auto channel = [t](int x, int y) { return static_cast<int>(std::lround(x + (y - x) * t)); };
    return QColor(channel(a.red(), b.red()), channel(a.green(), b.green()), channel(a.blue(), b.blue()));
}

QColor sample(const Stops& stops, double t)
{
    if (t <= stops.front().first)
        return stops.front().second;
    for (std::size_t i = 1; i < stops.size(); ++i) {
        if (t <= stops[i].first) {
            const double span = stops[i].first - stops[i - 1].first;
            return mix(stops[i - 1].second, stops[i].second, span > 0 ? (t - stops[i - 1].first) / span : 0);
        }
    }
    return stops.back().second;
}

// Colour of row y of a bar `height` pixels high.
QColor barRow(const Stops& stops, int y, int height)
{
    return sample(stops, (y + 0.5) / height);
}

struct FaceLook {
    Stops fill; // empty: the bar shows through
    QColor border; // alpha 0: none
    QColor shine; // inner top highlight, alpha 0: none
};

struct Palette {
    QString folder;
    QString prefix;
    Stops barA;
    Stops barB;
    QColor capLight;
    QColor capDark;
    FaceLook normal;
    FaceLook hover;
    FaceLook down;
    QColor arrow;
    QColor separatorDark;
    QColor separatorLight;
    Stops groove;
    QColor grooveBorder;
    Stops knob;
    Stops knobHover;
    Stops knobDown;
    QColor knobBorder;
    QSize volumeTrack;
    QSize volumeKnob;
};

std::vector<Palette> palettes()
{
    std::vector<Palette> list;
    {
        // Pale grey-blue glass: flat, framed, darker framed.
        Palette p;
        p.folder = QStringLiteral("Vista");
        p.prefix = QStringLiteral("Tb_Vista_");
        p.barA = {{0.0, QColor(0xfb, 0xfc, 0xfe)}, {0.45, QColor(0xe6, 0xec, 0xf4)}, {0.5, QColor(0xd9, 0xe2, 0xee)},
            {1.0, QColor(0xc8, 0xd4, 0xe3)}};
        p.barB = {{0.0, QColor(0xd4, 0xde, 0xea)}, {0.5, QColor(0xe4, 0xea, 0xf2)}, {1.0, QColor(0xc2, 0xcf, 0xdf)}};
        p.capLight = QColor(0xff, 0xff, 0xff);
        p.capDark = QColor(0x9b, 0xad, 0xc4);
        p.hover = {{{0.0, QColor(0xfd, 0xfe, 0xff)}, {0.48, QColor(0xe9, 0xf1, 0xfb)}, {0.52, QColor(0xd5, 0xe5, 0xf8)},
                       {1.0, QColor(0xc4, 0xda, 0xf3)}},
            QColor(0x7d, 0x9c, 0xc6), QColor(255, 255, 255, 200)};
        p.down = {{{0.0, QColor(0xb9, 0xcb, 0xe2)}, {0.5, QColor(0xa6, 0xbd, 0xdb)}, {1.0, QColor(0xc6, 0xd6, 0xea)}},
            QColor(0x4f, 0x6f, 0x9c), QColor(0, 0, 0, 0)};
        p.arrow = QColor(0x2a, 0x3b, 0x52);
        p.separatorDark = QColor(0x93, 0xa5, 0xbd);
        p.separatorLight = QColor(0xf7, 0xf9, 0xfc);
        p.groove = {{0.0, QColor(0x8e, 0x9e, 0xb4)}, {0.4, QColor(0xb6, 0xc3, 0xd4)}, {1.0, QColor(0xf2, 0xf5, 0xf9)}};
        p.grooveBorder = QColor(0x6d, 0x80, 0x9b);
        p.knob = {{0.0, QColor(0xfb, 0xfd, 0xff)}, {0.5, QColor(0xd6, 0xe2, 0xf0)}, {1.0, QColor(0xa9, 0xbd, 0xd6)}};
        p.knobHover
            = {{0.0, QColor(0xf4, 0xfb, 0xff)}, {0.5, QColor(0xbc, 0xdf, 0xfa)}, {1.0, QColor(0x6f, 0xb2, 0xe8)}};
        p.knobDown
            = {{0.0, QColor(0xc9, 0xe2, 0xf8)}, {0.5, QColor(0x7d, 0xb4, 0xe6)}, {1.0, QColor(0x3f, 0x84, 0xc9)}};
        p.knobBorder = QColor(0x4a, 0x62, 0x82);
        p.volumeTrack = QSize(60, 5);
        p.volumeKnob = QSize(8, 19);
        list.push_back(p);
    }
    {
        // Pale blue with gold under the pointer and orange when pressed.
        Palette p;
        p.folder = QStringLiteral("Office07");
        p.prefix = QStringLiteral("Tb_Office07_");
        p.barA = {{0.0, QColor(0xe3, 0xef, 0xff)}, {0.5, QColor(0xcf, 0xe2, 0xfb)}, {0.52, QColor(0xc0, 0xd8, 0xf7)},
            {1.0, QColor(0xaf, 0xcb, 0xef)}};
        p.barB = {{0.0, QColor(0xd9, 0xe7, 0xf9)}, {0.5, QColor(0xc8, 0xdb, 0xf4)}, {1.0, QColor(0xb2, 0xcc, 0xee)}};
        p.capLight = QColor(0xf5, 0xf9, 0xff);
        p.capDark = QColor(0x8d, 0xb2, 0xe3);
        p.hover = {{{0.0, QColor(0xff, 0xfb, 0xe6)}, {0.45, QColor(0xff, 0xe8, 0xa6)}, {0.5, QColor(0xff, 0xd7, 0x6c)},
                       {1.0, QColor(0xff, 0xe6, 0x9a)}},
            QColor(0xdb, 0xb7, 0x5c), QColor(255, 255, 255, 160)};
        p.down = {{{0.0, QColor(0xfb, 0xc5, 0x8d)}, {0.45, QColor(0xf9, 0xa9, 0x5b)}, {0.5, QColor(0xf7, 0x8e, 0x2f)},
                      {1.0, QColor(0xfb, 0xb9, 0x62)}},
            QColor(0xc2, 0x7c, 0x36), QColor(0, 0, 0, 0)};
        p.arrow = QColor(0x15, 0x42, 0x8b);
        p.separatorDark = QColor(0x8b, 0xab, 0xd8);
        p.separatorLight = QColor(0xf4, 0xf8, 0xff);
        p.groove = {{0.0, QColor(0x8f, 0xaf, 0xdc)}, {0.5, QColor(0xc4, 0xd8, 0xf4)}, {1.0, QColor(0xf0, 0xf6, 0xff)}};
        p.grooveBorder = QColor(0x6b, 0x8f, 0xc7);
        p.knob = {{0.0, QColor(0xff, 0xfc, 0xef)}, {0.5, QColor(0xff, 0xe1, 0x8c)}, {1.0, QColor(0xf5, 0xc1, 0x4d)}};
        p.knobHover
            = {{0.0, QColor(0xff, 0xf8, 0xdc)}, {0.5, QColor(0xff, 0xc8, 0x5a)}, {1.0, QColor(0xf6, 0x9e, 0x2a)}};
        p.knobDown
            = {{0.0, QColor(0xfd, 0xc4, 0x8a)}, {0.5, QColor(0xf7, 0x8b, 0x2d)}, {1.0, QColor(0xe0, 0x6a, 0x12)}};
        p.knobBorder = QColor(0x9c, 0x6b, 0x1f);
        p.volumeTrack = QSize(60, 5);
        p.volumeKnob = QSize(8, 19);
        list.push_back(p);
    }
    {
        // A blue bar with light blue buttons: flat, framed, darker blue framed; green knobs.
        Palette p;
        p.folder = QStringLiteral("QQ06");
        p.prefix = QStringLiteral("Tb_QQ06_");
        p.barA = {{0.0, QColor(0x7d, 0xb8, 0xef)}, {0.5, QColor(0x4a, 0x93, 0xdf)}, {0.52, QColor(0x3b, 0x86, 0xd8)},
            {1.0, QColor(0x2c, 0x72, 0xc6)}};
        p.barB = {{0.0, QColor(0x35, 0x7e, 0xd0)}, {0.5, QColor(0x4c, 0x93, 0xdf)}, {1.0, QColor(0x2b, 0x6d, 0xc0)}};
        p.capLight = QColor(0xa9, 0xd4, 0xfa);
        p.capDark = QColor(0x1d, 0x55, 0x9e);
        p.normal = {
            {{0.0, QColor(0xe4, 0xf3, 0xff)}, {1.0, QColor(0xb4, 0xdb, 0xfb)}}, QColor(0, 0, 0, 0), QColor(0, 0, 0, 0)};
        p.hover = {{{0.0, QColor(0xf2, 0xfa, 0xff)}, {1.0, QColor(0xc6, 0xe6, 0xff)}}, QColor(0x1e, 0x62, 0xb4),
            QColor(255, 255, 255, 220)};
        p.down = {{{0.0, QColor(0x8e, 0xc3, 0xf2)}, {1.0, QColor(0x6a, 0xab, 0xea)}}, QColor(0x12, 0x45, 0x8c),
            QColor(0, 0, 0, 0)};
        p.arrow = QColor(0x10, 0x3c, 0x78);
        p.separatorDark = QColor(0x1c, 0x52, 0x98);
        p.separatorLight = QColor(0x8e, 0xc4, 0xf5);
        p.groove = {{0.0, QColor(0x1a, 0x4c, 0x8d)}, {0.5, QColor(0x2d, 0x69, 0xb3)}, {1.0, QColor(0x9c, 0xcd, 0xf7)}};
        p.grooveBorder = QColor(0x14, 0x3d, 0x75);
        p.knob = {{0.0, QColor(0xe9, 0xfb, 0xdd)}, {0.5, QColor(0x9c, 0xdc, 0x6c)}, {1.0, QColor(0x5c, 0xb0, 0x2e)}};
        p.knobHover
            = {{0.0, QColor(0xf4, 0xff, 0xea)}, {0.5, QColor(0xb8, 0xef, 0x82)}, {1.0, QColor(0x74, 0xc9, 0x3c)}};
        p.knobDown
            = {{0.0, QColor(0xc2, 0xe9, 0xa6)}, {0.5, QColor(0x6f, 0xbf, 0x3a)}, {1.0, QColor(0x3f, 0x8f, 0x1c)}};
        p.knobBorder = QColor(0x2f, 0x6a, 0x16);
        p.volumeTrack = QSize(60, 6);
        p.volumeKnob = QSize(9, 18);
        list.push_back(p);
    }
    return list;
}

QImage opaqueImage(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::black);
    return image;
}

// Fills each row with the bar's colour at `barTop + row`.
void fillBarRows(QImage& image, const Stops& bar, int barTop, int barHeight)
{
    QPainter painter(&image);
    for (int y = 0; y < image.height(); ++y)
        painter.fillRect(0, y, image.width(), 1, barRow(bar, barTop + y, barHeight));
}

QImage barMiddle(const Stops& bar, int height)
{
    QImage image = opaqueImage(1, height);
    fillBarRows(image, bar, 0, height);
    return image;
}

QImage barLeftEnd(const Palette& p, const Stops& bar, int height)
{
    QImage image = opaqueImage(10, height);
    fillBarRows(image, bar, 0, height);
    QPainter painter(&image);
    // A raised edge: a dark outer column and a light one inside it, and a grip of dots.
    painter.fillRect(0, 0, 1, height, p.capDark);
    painter.fillRect(1, 0, 1, height, p.capLight);
    for (int y = 4; y + 1 < height - 3; y += 3) {
        painter.fillRect(4, y, 1, 1, p.capDark);
        painter.fillRect(5, y + 1, 1, 1, p.capLight);
    }
    return image;
}

void drawFace(QPainter& painter, const QRectF& rect, const FaceLook& look, bool roundLeft, bool roundRight)
{
    if (look.fill.empty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    constexpr qreal radius = 3;
    QPainterPath path;
    const qreal l = rect.left();
    const qreal r = rect.right();
    const qreal t = rect.top();
    const qreal b = rect.bottom();
    const qreal rl = roundLeft ? radius : 0;
    const qreal rr = roundRight ? radius : 0;
    path.moveTo(l + rl, t);
    path.lineTo(r - rr, t);
    if (rr > 0)
        path.quadTo(r, t, r, t + rr);
    path.lineTo(r, b - rr);
    if (rr > 0)
        path.quadTo(r, b, r - rr, b);
    path.lineTo(l + rl, b);
    if (rl > 0)
        path.quadTo(l, b, l, b - rl);
    path.lineTo(l, t + rl);
    if (rl > 0)
        path.quadTo(l, t, l + rl, t);
    path.closeSubpath();

    QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
    for (const auto& [at, colour] : look.fill)
        gradient.setColorAt(at, colour);
    painter.setBrush(gradient);
    painter.setPen(look.border.alpha() > 0 ? QPen(look.border, 1) : QPen(Qt::NoPen));
    painter.drawPath(path);
    if (look.shine.alpha() > 0) {
        painter.setPen(QPen(look.shine, 1));
        painter.drawLine(QPointF(l + rl + 0.5, t + 1), QPointF(r - rr - 0.5, t + 1));
    }
    painter.restore();
}

// A 3-frame button strip: normal, hover, down. Split buttons join their arrow part on the right.
QImage buttonStrip(const Palette& p, int frameWidth, bool split, bool arrow)
{
    constexpr int height = 20;
    QImage image = opaqueImage(frameWidth * 3, height);
    fillBarRows(image, p.barA, ButtonTop, ToolbarHeight);
    QPainter painter(&image);
    const FaceLook* looks[] = {&p.normal, &p.hover, &p.down};
    for (int frame = 0; frame < 3; ++frame) {
        const QRectF rect(frame * frameWidth + 0.5, 0.5, frameWidth - 1, height - 1);
        const bool roundLeft = !arrow;
        const bool roundRight = !split || arrow;
        drawFace(painter, rect, *looks[frame], roundLeft, roundRight);
        if (arrow) {
            painter.save();
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(p.arrow);
            const qreal cx = frame * frameWidth + frameWidth / 2.0 + (frame == 2 ? 0.5 : 0.0);
            const qreal cy = height / 2.0 + (frame == 2 ? 0.5 : 0.0);
            painter.drawPolygon(
                QPolygonF({QPointF(cx - 3.5, cy - 1.5), QPointF(cx + 3.5, cy - 1.5), QPointF(cx, cy + 2.5)}));
            painter.restore();
        }
    }
    return image;
}

QImage separator(const Palette& p)
{
    QImage image = opaqueImage(1, ToolbarHeight);
    fillBarRows(image, p.barA, 0, ToolbarHeight);
    QPainter painter(&image);
    // Fades out towards both ends of the bar.
    for (int y = 3; y < ToolbarHeight - 3; ++y) {
        const double edge = std::min(y - 2, ToolbarHeight - 3 - y) / 5.0;
        const QColor base = barRow(p.barA, y, ToolbarHeight);
        painter.fillRect(0, y, 1, 1, mix(base, p.separatorDark, std::min(1.0, edge)));
    }
    return image;
}

// A groove across the picture, with rounded ends where asked; rows outside it show the bar.
QImage groove(const Palette& p, QSize size, const Stops& bar, int barTop, int barHeight, int grooveTop,
    int grooveHeight, bool roundLeft, bool roundRight, int sourceWidth, int offset)
{
    QImage image = opaqueImage(size.width(), size.height());
    fillBarRows(image, bar, barTop, barHeight);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The groove is drawn as one long shape and the picture shows its part from `offset`.
    painter.translate(-offset, 0);
    const QRectF rect(0.5, grooveTop + 0.5, sourceWidth - 1, grooveHeight - 1);
    QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
    for (const auto& [at, colour] : p.groove)
        gradient.setColorAt(at, colour);
    painter.setBrush(gradient);
    painter.setPen(QPen(p.grooveBorder, 1));
    const qreal radius = std::min<qreal>(grooveHeight / 2.0, 3);
    if (roundLeft || roundRight)
        painter.drawRoundedRect(rect, radius, radius);
    else
        painter.drawRect(rect.adjusted(-2, 0, 2, 0));
    return image;
}

QImage knob(const Palette& p, QSize size, const Stops& fill, const Stops& bar, int barTop, int barHeight, bool vertical)
{
    // Drawn with smooth edges onto transparency, then made opaque: the soft edge is mixed into
    // the bar behind, and what is (almost) outside becomes the key colour of the bottom-left
    // pixel that the knob control shows as see-through.
    const QColor key(0xff, 0x00, 0xff);
    QImage shape(size, QImage::Format_ARGB32);
    shape.fill(Qt::transparent);
    {
        QPainter painter(&shape);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF rect(0.5, 0.5, size.width() - 1, size.height() - 1);
        QLinearGradient gradient = vertical ? QLinearGradient(rect.topLeft(), rect.topRight())
                                            : QLinearGradient(rect.topLeft(), rect.bottomLeft());
        for (const auto& [at, colour] : fill)
            gradient.setColorAt(at, colour);
        painter.setBrush(gradient);
        painter.setPen(QPen(p.knobBorder, 1));
        const qreal radius = vertical ? size.width() / 2.0 - 0.5 : size.height() / 2.0 - 0.5;
        painter.drawRoundedRect(rect, radius, radius);
        // A grip line across the middle.
        painter.setPen(QPen(QColor(255, 255, 255, 150), 1));
        if (vertical)
            painter.drawLine(QPointF(2, size.height() / 2.0), QPointF(size.width() - 2, size.height() / 2.0));
        else
            painter.drawLine(QPointF(size.width() / 2.0, 3), QPointF(size.width() / 2.0, size.height() - 3));
    }
    QImage image = opaqueImage(size.width(), size.height());
    for (int y = 0; y < size.height(); ++y) {
        const QColor behind = barRow(bar, barTop + y, barHeight);
        for (int x = 0; x < size.width(); ++x) {
            const QColor pixel = shape.pixelColor(x, y);
            if (pixel.alpha() < 100) {
                image.setPixelColor(x, y, key);
                continue;
            }
            image.setPixelColor(x, y, mix(behind, QColor(pixel.red(), pixel.green(), pixel.blue()), pixel.alphaF()));
        }
    }
    image.setPixelColor(0, size.height() - 1, key);
    return image;
}

void drawSkin(const Palette& p, std::vector<SkinArtFile>& out)
{
    const auto add = [&](const char* element, QImage image) {
        out.push_back(
            {p.folder, (p.prefix + QString::fromLatin1(element)).toUpper() + QStringLiteral(".bmp"), std::move(image)});
    };
    add("Bk_AL", barLeftEnd(p, p.barA, ToolbarHeight));
    add("Bk_AM", barMiddle(p.barA, ToolbarHeight));
    add("Bk_BL", barLeftEnd(p, p.barB, ProgressHeight));
    add("Bk_BM", barMiddle(p.barB, ProgressHeight));
    add("BtnA", buttonStrip(p, 23, false, false));
    add("BtnB", buttonStrip(p, 23, true, false));
    add("BtnBDrop", buttonStrip(p, 17, true, true));
    add("Seperater", separator(p));

    const int trackHeight = p.volumeTrack.height();
    const int trackTop = (ToolbarHeight - trackHeight) / 2;
    add("VolSliderTrack",
        groove(
            p, p.volumeTrack, p.barA, trackTop, ToolbarHeight, 0, trackHeight, true, true, p.volumeTrack.width(), 0));
    const int knobTop = trackTop - (p.volumeKnob.height() - trackHeight) / 2;
    add("VolSliderICON1", knob(p, p.volumeKnob, p.knob, p.barA, knobTop, ToolbarHeight, true));
    add("VolSliderICON2", knob(p, p.volumeKnob, p.knobHover, p.barA, knobTop, ToolbarHeight, true));
    add("VolSliderICON3", knob(p, p.volumeKnob, p.knobDown, p.barA, knobTop, ToolbarHeight, true));

    // The progress groove is 6 pixels high in the middle of the 12-pixel pictures; the ends
    // carry its rounded caps and the middle column is stretched.
    constexpr int grooveTop = 3;
    constexpr int grooveHeight = 6;
    constexpr int longWidth = 40;
    add("ProTrackPicL",
        groove(p, QSize(5, 12), p.barB, ProgressTrackTop, ProgressHeight, grooveTop, grooveHeight, true, true,
            longWidth, 0));
    add("ProTrackPicM",
        groove(p, QSize(1, 12), p.barB, ProgressTrackTop, ProgressHeight, grooveTop, grooveHeight, true, true,
            longWidth, longWidth / 2));
    add("ProTrackPicR",
        groove(p, QSize(5, 12), p.barB, ProgressTrackTop, ProgressHeight, grooveTop, grooveHeight, true, true,
            longWidth, longWidth - 5));
    add("ProSlider1", knob(p, QSize(22, 12), p.knob, p.barB, ProgressTrackTop, ProgressHeight, false));
    add("ProSlider2", knob(p, QSize(22, 12), p.knobHover, p.barB, ProgressTrackTop, ProgressHeight, false));
    add("ProSlider3", knob(p, QSize(22, 12), p.knobDown, p.barB, ProgressTrackTop, ProgressHeight, false));
}

// The options dialog's page selector strip: hover and selected frames of 10 pixels, each a
// 4-pixel left cap, a 2-pixel middle that the selector stretches and a 4-pixel right cap.
QImage selectorStrip()
{
    constexpr int frameWidth = 10;
    constexpr int height = 25;
    QImage image = opaqueImage(frameWidth * 2, height);
    image.fill(Qt::white);
    const FaceLook hover{{{0.0, QColor(0xf3, 0xf8, 0xfe)}, {1.0, QColor(0xd6, 0xe7, 0xfa)}}, QColor(0x9d, 0xbd, 0xe6),
        QColor(255, 255, 255, 200)};
    const FaceLook selected{
        {{0.0, QColor(0xe1, 0xee, 0xfc)}, {0.5, QColor(0xc3, 0xdc, 0xf8)}, {1.0, QColor(0xa9, 0xcc, 0xf3)}},
        QColor(0x4f, 0x86, 0xc9), QColor(255, 255, 255, 160)};
    QPainter painter(&image);
    // Drawn wide and folded to 10 pixels so the caps keep their rounding.
    const FaceLook* looks[] = {&hover, &selected};
    for (int frame = 0; frame < 2; ++frame) {
        QImage wide = opaqueImage(40, height);
        wide.fill(Qt::white);
        {
            QPainter widePainter(&wide);
            drawFace(widePainter, QRectF(0.5, 0.5, 39, height - 1), *looks[frame], true, true);
        }
        const int x0 = frame * frameWidth;
        painter.drawImage(QPoint(x0, 0), wide, QRect(0, 0, 4, height));
        painter.drawImage(QPoint(x0 + 4, 0), wide, QRect(19, 0, 2, height));
        painter.drawImage(QPoint(x0 + 6, 0), wide, QRect(36, 0, 4, height));
    }
    return image;
}

} // namespace

std::vector<SkinArtFile> drawAllSkins()
{
    std::vector<SkinArtFile> files;
    for (const Palette& palette : palettes())
        drawSkin(palette, files);
    files.push_back({QStringLiteral("Common"), QStringLiteral("SBTNPIC.bmp"), selectorStrip()});
    return files;
}

bool writeAllSkins(const QString& outputDir, QString* error)
{
    for (const SkinArtFile& file : drawAllSkins()) {
        const QString folder = QDir(outputDir).filePath(file.folder);
        if (!QDir().mkpath(folder)) {
            if (error)
                *error = QStringLiteral("cannot create %1").arg(folder);
            return false;
        }
        // A failed write (a full disk) keeps the bitmap that was there, never half of a new one.
        QSaveFile out(QDir(folder).filePath(file.fileName));
        const QByteArray bytes = encodeBmp24(file.image);
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit()) {
            if (error)
                *error = QStringLiteral("cannot write %1: %2").arg(out.fileName(), out.errorString());
            return false;
        }
    }
    return true;
}

} // namespace velumo::skinart
