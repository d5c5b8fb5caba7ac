#include "ui/ToolbarSkin.h"

#include "ui/SliderPanel.h"
#include "ui/TimeLabel.h"
#include "ui/ToolBarPanel.h"

#include <QApplication>
#include <QFile>
#include <QPixmap>

#include <array>

namespace velumo {

namespace {

const std::array<SkinInfo, ToolbarSkin::Count>& skinTable()
{
    static const std::array<SkinInfo, ToolbarSkin::Count> table{{
        {QStringLiteral("Vista RTM"), QStringLiteral("Skin_Vista"), QStringLiteral("Tb_Vista_"),
            QStringLiteral("Vista"), QColor(Qt::black), {8, 8, 48, 8}},
        {QStringLiteral("Office 2007"), QStringLiteral("Skin_Office07"), QStringLiteral("Tb_Office07_"),
            QStringLiteral("Office07"), QColor(Qt::black), {4, 4, 50, 6}},
        {QStringLiteral("QQ 2006"), QStringLiteral("Skin_QQ06"), QStringLiteral("Tb_QQ06_"), QStringLiteral("QQ06"),
            QColor(Qt::white), {6, 6, 48, 6}},
    }};
    return table;
}

QPixmap load(int index, const char* element)
{
    return QPixmap::fromImage(ToolbarSkin::bitmap(index, QString::fromLatin1(element)));
}

} // namespace

const SkinInfo& ToolbarSkin::info(int index)
{
    const auto& table = skinTable();
    if (index < 0 || index >= Count)
        index = 0;
    return table[static_cast<std::size_t>(index)];
}

QString ToolbarSkin::bitmapPath(int index, const QString& element)
{
    const SkinInfo& skin = info(index);
    // Stored in upper case, looked up without regard to case.
    return QStringLiteral(":/skins/%1/%2.bmp").arg(skin.folder, (skin.resourcePrefix + element).toUpper());
}

QImage ToolbarSkin::bitmap(int index, const QString& element)
{
    QImage image;
    image.load(bitmapPath(index, element), "BMP");
    return image;
}

QString ToolbarSkin::styleSheet(int index)
{
    QFile file(QStringLiteral(":/skins/%1/style.qss").arg(info(index).folder));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

FrameMetrics ToolbarSkin::apply(int index, ToolBarPanel& toolbar, SliderPanel& slider, QApplication* app)
{
    if (index < 0 || index >= Count)
        index = 0;
    if (app)
        app->setStyleSheet(styleSheet(index));

    toolbar.timeLabel()->setTextColor(info(index).timeLabelColor);
    toolbar.setBackground(load(index, "Bk_AL"), load(index, "Bk_AM"));
    slider.setBackground(load(index, "Bk_BL"), load(index, "Bk_BM"));
    toolbar.setPlainButtonStrip(load(index, "BtnA"));
    toolbar.setSplitButtonStrips(load(index, "BtnB"), load(index, "BtnBDrop"));
    toolbar.setSeparator(load(index, "Seperater"));
    toolbar.setVolumePictures(load(index, "VolSliderTrack"), load(index, "VolSliderICON1"),
        load(index, "VolSliderICON2"), load(index, "VolSliderICON3"));
    slider.setTrackPictures(load(index, "ProTrackPicL"), load(index, "ProTrackPicM"), load(index, "ProTrackPicR"));
    slider.setKnobPictures(load(index, "ProSlider1"), load(index, "ProSlider2"), load(index, "ProSlider3"));
    return info(index).frame;
}

const QStringList& ToolbarSkin::elementNames()
{
    static const QStringList names{QStringLiteral("Bk_AL"), QStringLiteral("Bk_AM"), QStringLiteral("Bk_BL"),
        QStringLiteral("Bk_BM"), QStringLiteral("BtnA"), QStringLiteral("BtnB"), QStringLiteral("BtnBDrop"),
        QStringLiteral("Seperater"), QStringLiteral("VolSliderTrack"), QStringLiteral("VolSliderICON1"),
        QStringLiteral("VolSliderICON2"), QStringLiteral("VolSliderICON3"), QStringLiteral("ProTrackPicL"),
        QStringLiteral("ProTrackPicM"), QStringLiteral("ProTrackPicR"), QStringLiteral("ProSlider1"),
        QStringLiteral("ProSlider2"), QStringLiteral("ProSlider3")};
    return names;
}

} // namespace velumo
