// The toolbar skins and the two control bars: names, bitmaps, sizes, colours, frame sizes,
// the knob arithmetic through the real panels, and a rendering of every bar in every skin.
#include "ui/PictureBox.h"
#include "ui/SImage.h"
#include "ui/SliderPanel.h"
#include "ui/TimeLabel.h"
#include "ui/ToolBarPanel.h"
#include "ui/ToolBtnA.h"
#include "ui/ToolBtnB.h"
#include "ui/ToolbarSkin.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

using namespace velumo;

namespace {

struct BmpHeader {
    bool valid = false;
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
};

BmpHeader readBmpHeader(const QByteArray& bytes)
{
    BmpHeader header;
    if (bytes.size() < 54 || !bytes.startsWith("BM"))
        return header;
    const auto* data = reinterpret_cast<const uchar*>(bytes.constData());
    header.width = qFromLittleEndian<qint32>(data + 18);
    header.height = qFromLittleEndian<qint32>(data + 22);
    header.bitsPerPixel = qFromLittleEndian<quint16>(data + 28);
    header.valid = true;
    return header;
}

void sendMouse(QWidget& widget, QEvent::Type type, QPoint pos)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(pos), QPointF(widget.mapToGlobal(pos)), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &event);
}

struct Bars {
    QWidget host;
    ToolBarPanel* toolbar = new ToolBarPanel(&host);
    SliderPanel* slider = new SliderPanel(&host);

    explicit Bars(int width = 534)
    {
        host.resize(width, ToolBarPanel::PanelHeight + SliderPanel::PanelHeight);
        slider->setGeometry(0, 0, width, SliderPanel::PanelHeight);
        toolbar->setGeometry(0, SliderPanel::PanelHeight, width, ToolBarPanel::PanelHeight);
    }
};

} // namespace

class TestToolbars : public QObject {
    Q_OBJECT

private slots:
    void skinTable_data();
    void skinTable();
    void bitmaps_data();
    void bitmaps();
    void selectorStrip();
    void bitmapLookupIgnoresCase();
    void outOfRangeSkinIsTheFirst();

    void panelComponents_data();
    void panelComponents();

    void applyDressesBothBars_data();
    void applyDressesBothBars();
    void switchingSkinsBackAndForth();

    void volumeKnobThroughPanel();
    void progressKnobThroughPanel();
    void panelSignalsCarryPanelX();
    void disabledTrackTakesNoInput();
    void layoutFollowsWidth();
    void timeLabelGivesWayToButtons_data();
    void timeLabelGivesWayToButtons();

    void renderEverySkin();
};

void TestToolbars::skinTable_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("storeItem");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QColor>("timeColor");
    QTest::addColumn<QList<int>>("frame");
    QTest::newRow("0") << 0 << "Vista RTM"
                       << "Skin_Vista"
                       << "Tb_Vista_" << QColor(Qt::black) << QList<int>{8, 8, 48, 8};
    QTest::newRow("1") << 1 << "Office 2007"
                       << "Skin_Office07"
                       << "Tb_Office07_" << QColor(Qt::black) << QList<int>{4, 4, 50, 6};
    QTest::newRow("2") << 2 << "QQ 2006"
                       << "Skin_QQ06"
                       << "Tb_QQ06_" << QColor(Qt::white) << QList<int>{6, 6, 48, 6};
}

void TestToolbars::skinTable()
{
    QFETCH(int, index);
    QFETCH(QString, caption);
    QFETCH(QString, storeItem);
    QFETCH(QString, prefix);
    QFETCH(QColor, timeColor);
    QFETCH(QList<int>, frame);
    const SkinInfo& skin = ToolbarSkin::info(index);
    QCOMPARE(skin.caption, caption);
    QCOMPARE(skin.storeItem, storeItem);
    QCOMPARE(skin.resourcePrefix, prefix);
    QCOMPARE(skin.timeLabelColor, timeColor);
    const FrameMetrics metrics = ToolbarSkin::frameMetrics(index);
    QCOMPARE((QList<int>{metrics.left, metrics.right, metrics.top, metrics.bottom}), frame);
    QVERIFY(!ToolbarSkin::styleSheet(index).isEmpty());
}

void TestToolbars::bitmaps_data()
{
    QTest::addColumn<int>("skin");
    QTest::addColumn<QString>("element");
    QTest::addColumn<QSize>("size");
    const QList<std::pair<const char*, QSize>> common{{"Bk_AL", {10, 25}}, {"Bk_AM", {1, 25}}, {"Bk_BL", {10, 23}},
        {"Bk_BM", {1, 23}}, {"BtnA", {69, 20}}, {"BtnB", {69, 20}}, {"BtnBDrop", {51, 20}}, {"Seperater", {1, 25}},
        {"ProTrackPicL", {5, 12}}, {"ProTrackPicM", {1, 12}}, {"ProTrackPicR", {5, 12}}, {"ProSlider1", {22, 12}},
        {"ProSlider2", {22, 12}}, {"ProSlider3", {22, 12}}};
    for (int skin = 0; skin < ToolbarSkin::Count; ++skin) {
        const bool qq = skin == 2;
        QList<std::pair<const char*, QSize>> elements = common;
        elements.append({"VolSliderTrack", qq ? QSize(60, 6) : QSize(60, 5)});
        for (const char* knob : {"VolSliderICON1", "VolSliderICON2", "VolSliderICON3"})
            elements.append({knob, qq ? QSize(9, 18) : QSize(8, 19)});
        for (const auto& [element, size] : elements)
            QTest::addRow("%d %s", skin, element) << skin << QString::fromLatin1(element) << size;
    }
}

void TestToolbars::bitmaps()
{
    QFETCH(int, skin);
    QFETCH(QString, element);
    QFETCH(QSize, size);
    const QString path = ToolbarSkin::bitmapPath(skin, element);
    QVERIFY2(path.endsWith((ToolbarSkin::info(skin).resourcePrefix + element).toUpper() + ".bmp"), qPrintable(path));
    QFile file(path);
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
    const BmpHeader header = readBmpHeader(file.readAll());
    QVERIFY(header.valid);
    QCOMPARE(header.bitsPerPixel, 24);
    QCOMPARE(QSize(header.width, header.height), size);
    QCOMPARE(ToolbarSkin::bitmap(skin, element).size(), size);
    QVERIFY(ToolbarSkin::elementNames().contains(element));
}

void TestToolbars::selectorStrip()
{
    // The options dialog's selectors: two 10-pixel frames.
    QFile file(QStringLiteral(":/skins/Common/SBTNPIC.bmp"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const BmpHeader header = readBmpHeader(file.readAll());
    QCOMPARE(header.bitsPerPixel, 24);
    QCOMPARE(QSize(header.width, header.height), QSize(20, 25));
}

void TestToolbars::bitmapLookupIgnoresCase()
{
    QCOMPARE(ToolbarSkin::bitmapPath(0, "bk_al"), QStringLiteral(":/skins/Vista/TB_VISTA_BK_AL.bmp"));
    QCOMPARE(ToolbarSkin::bitmap(1, "btnbdrop").size(), QSize(51, 20));
}

void TestToolbars::outOfRangeSkinIsTheFirst()
{
    QCOMPARE(ToolbarSkin::info(3).caption, QStringLiteral("Vista RTM"));
    QCOMPARE(ToolbarSkin::info(-1).caption, QStringLiteral("Vista RTM"));
}

void TestToolbars::panelComponents_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("hint");
    QTest::newRow("play") << "TBtnPlay" << QStringLiteral("播放");
    QTest::newRow("pause") << "TBtnPause" << QStringLiteral("暂停");
    QTest::newRow("stop") << "TBtnStop" << QStringLiteral("停止");
    QTest::newRow("previous file") << "TBtnPreFile" << QStringLiteral("上一首");
    QTest::newRow("rewind") << "TBtnPreFrames" << QStringLiteral("快退");
    QTest::newRow("fast forward") << "TBtnNextFrames" << QStringLiteral("快进");
    QTest::newRow("next file") << "TBtnNextFile" << QStringLiteral("下一首");
    QTest::newRow("open") << "TBtnOpenFile" << QStringLiteral("打开文件");
    QTest::newRow("list") << "TBtnShowList" << QStringLiteral("显示列表");
    QTest::newRow("browser") << "TBtnExplorer" << QStringLiteral("资源浏览器");
    QTest::newRow("lock") << "TBtnLockTb" << QStringLiteral("锁定控制栏");
    QTest::newRow("capture") << "TBtnCapture" << QStringLiteral("截图");
    // The window gives the list switch its three-line hint.
    QTest::newRow("swap list") << "TBtnSwapList" << QString();
}

void TestToolbars::panelComponents()
{
    QFETCH(QString, name);
    QFETCH(QString, hint);
    ToolBarPanel toolbar;
    QCOMPARE(toolbar.objectName(), QStringLiteral("ToolBtnPnl"));
    QCOMPARE(toolbar.height(), 25);
    QWidget* button = toolbar.findChild<QWidget*>(name);
    QVERIFY(button);
    QCOMPARE(button->property("Hint").toString(), hint);
    QVERIFY(button->property("ShowHint").toBool());
    QCOMPARE(button->toolTip(), hint);
    for (const char* part : {"TbPnlLeft", "TbPnlMid", "TbSeperater1", "TbSeperater2", "ShowTimelbl", "VolPnl",
             "VolBackImg", "VolumeTrack", "VolumeSlider"})
        QVERIFY2(toolbar.findChild<QWidget*>(part), part);

    SliderPanel slider;
    QCOMPARE(slider.objectName(), QStringLiteral("SliderPnl"));
    QCOMPARE(slider.height(), 23);
    for (const char* part : {"SlPnlLeft", "SlPnlMid", "ProPicL", "ProPicM", "ProPicR", "ProSlider"})
        QVERIFY2(slider.findChild<QWidget*>(part), part);
}

void TestToolbars::applyDressesBothBars_data()
{
    QTest::addColumn<int>("skin");
    QTest::addColumn<QColor>("timeColor");
    QTest::addColumn<int>("trackHeight");
    QTest::newRow("Vista RTM") << 0 << QColor(Qt::black) << 5;
    QTest::newRow("Office 2007") << 1 << QColor(Qt::black) << 5;
    QTest::newRow("QQ 2006") << 2 << QColor(Qt::white) << 6;
}

void TestToolbars::applyDressesBothBars()
{
    QFETCH(int, skin);
    QFETCH(QColor, timeColor);
    QFETCH(int, trackHeight);
    Bars bars;
    const FrameMetrics metrics = ToolbarSkin::apply(skin, *bars.toolbar, *bars.slider, qApp);
    QCOMPARE(metrics, ToolbarSkin::frameMetrics(skin));
    QCOMPARE(qApp->styleSheet(), ToolbarSkin::styleSheet(skin));
    QCOMPARE(bars.toolbar->timeLabel()->textColor(), timeColor);

    for (TToolButtonA* button : bars.toolbar->plainButtons())
        QCOMPARE(button->size(), QSize(23, 20));
    QCOMPARE(bars.toolbar->captureButton()->size(), QSize(40, 20));
    QCOMPARE(bars.toolbar->swapListButton()->size(), QSize(40, 20));

    // Every button shows the skin's strip: its idle look is the strip's first frame.
    const QImage strip = ToolbarSkin::bitmap(skin, "BtnA").convertToFormat(QImage::Format_RGB32);
    QCOMPARE(bars.toolbar->stopButton()->grab().toImage().convertToFormat(QImage::Format_RGB32).pixel(1, 1),
        strip.pixel(1, 1));

    const PictureBox* track = bars.toolbar->volumeTrack();
    const TSuperImage* knob = bars.toolbar->volumeSlider();
    QCOMPARE(track->height(), trackHeight);
    QCOMPARE(knob->y(), track->y() - (knob->height() - track->height()) / 2);
    QCOMPARE(knob->shown(), TSuperImage::Shown::Normal);
    QCOMPARE(bars.slider->proSlider()->size(), QSize(22, 12));
    QCOMPARE(bars.slider->proPicL()->size(), QSize(5, 12));
    QCOMPARE(bars.slider->proPicR()->size(), QSize(5, 12));
    QCOMPARE(bars.slider->proSlider()->shown(), TSuperImage::Shown::Normal);
    qApp->setStyleSheet(QString());
}

void TestToolbars::switchingSkinsBackAndForth()
{
    Bars bars;
    ToolbarSkin::apply(0, *bars.toolbar, *bars.slider, nullptr);
    bars.toolbar->setVolumeSlider(200);
    QCOMPARE(bars.toolbar->volumeFromSlider(), 200 * 52 / 255 * 255 / 52);
    ToolbarSkin::apply(2, *bars.toolbar, *bars.slider, nullptr);
    QCOMPARE(bars.toolbar->timeLabel()->textColor(), QColor(Qt::white));
    QCOMPARE(bars.toolbar->volumeTrack()->height(), 6);
    QCOMPARE(bars.toolbar->volumeSlider()->size(), QSize(9, 18));
    ToolbarSkin::apply(0, *bars.toolbar, *bars.slider, nullptr);
    QCOMPARE(bars.toolbar->timeLabel()->textColor(), QColor(Qt::black));
    QCOMPARE(bars.toolbar->volumeTrack()->height(), 5);
    QCOMPARE(bars.toolbar->volumeSlider()->size(), QSize(8, 19));
    // The knob keeps its place along the track through both changes.
    QCOMPARE(bars.toolbar->volumeFromSlider(), 200 * 52 / 255 * 255 / 52);
}

void TestToolbars::volumeKnobThroughPanel()
{
    Bars bars;
    ToolbarSkin::apply(0, *bars.toolbar, *bars.slider, nullptr);
    ToolBarPanel& toolbar = *bars.toolbar;
    const int trackLeft = toolbar.volumeTrack()->x();
    QCOMPARE(toolbar.volumeTrackLength(), 52);
    toolbar.setVolumeSlider(255);
    QCOMPARE(toolbar.volumeSlider()->x(), trackLeft + 52);
    QCOMPARE(toolbar.volumeFromSlider(), 255);
    toolbar.setVolumeSlider(128);
    QCOMPARE(toolbar.volumeSlider()->x(), trackLeft + 26);
    toolbar.setVolumeSlider(-4);
    QCOMPARE(toolbar.volumeFromSlider(), 0);

    // A press far right of the track puts the knob at its end; far left at its start.
    const int panelTrackLeft = toolbar.volumePanel()->x() + trackLeft;
    QCOMPARE(toolbar.centreVolumeSliderAt(panelTrackLeft + 500), 255);
    QCOMPARE(toolbar.centreVolumeSliderAt(panelTrackLeft - 500), 0);
    // Centred: cursor at track left + 30 gives knob left at 26 pixels into the track.
    QCOMPARE(toolbar.centreVolumeSliderAt(panelTrackLeft + 30), 26 * 255 / 52);
}

void TestToolbars::progressKnobThroughPanel()
{
    Bars bars(534);
    ToolbarSkin::apply(0, *bars.toolbar, *bars.slider, nullptr);
    SliderPanel& slider = *bars.slider;
    const int left = slider.proPicL()->x();
    const int T = slider.trackLength();
    QCOMPARE(T, 2 * 5 + slider.proPicM()->width() - 22);
    QCOMPARE(slider.proPicR()->x(), 534 - 13);
    QCOMPARE(slider.proPicM()->width(), slider.proPicR()->x() - left - 5);

    slider.setProgressPos(100, 250);
    QCOMPARE(slider.proSlider()->x(), left + 100 * T / 250);
    QCOMPARE(slider.progressPosFromSlider(250), (100 * T / 250) * 250 / T);
    slider.setProgressPos(250, 250);
    QCOMPARE(slider.proSlider()->x() + slider.proSlider()->width(), slider.proPicR()->x() + 5);
    // No frame count: the knob stays where it was.
    slider.setProgressPos(3, 0);
    QCOMPARE(slider.proSlider()->x(), left + T);

    slider.centreSliderAt(0);
    QCOMPARE(slider.proSlider()->x(), left);
    slider.centreSliderAt(10000);
    QCOMPARE(slider.proSlider()->x(), slider.proPicR()->x() + 5 - 22);
    slider.centreSliderAt(200);
    QCOMPARE(slider.proSlider()->x(), 189);
}

void TestToolbars::panelSignalsCarryPanelX()
{
    Bars bars;
    ToolbarSkin::apply(0, *bars.toolbar, *bars.slider, nullptr);
    SliderPanel& slider = *bars.slider;
    QSignalSpy track(&slider, &SliderPanel::trackPressed);
    QSignalSpy pressed(&slider, &SliderPanel::sliderPressed);
    QSignalSpy dragged(&slider, &SliderPanel::sliderDragged);
    QSignalSpy released(&slider, &SliderPanel::sliderReleased);

    sendMouse(*slider.proPicM(), QEvent::MouseButtonPress, QPoint(40, 5));
    QCOMPARE(track.count(), 1);
    QCOMPARE(track.at(0).at(1).toInt(), slider.proPicM()->x() + 40);

    slider.setProgressPos(0, 10);
    TSuperImage& knob = *slider.proSlider();
    sendMouse(knob, QEvent::MouseButtonPress, QPoint(11, 6));
    QCOMPARE(pressed.count(), 1);
    QCOMPARE(pressed.at(0).at(1).toInt(), knob.x() + 11);
    sendMouse(knob, QEvent::MouseMove, QPoint(30, 6));
    QCOMPARE(dragged.count(), 1);
    QCOMPARE(dragged.at(0).at(0).toInt(), knob.x() + 30);
    sendMouse(knob, QEvent::MouseButtonRelease, QPoint(30, 6));
    QCOMPARE(released.count(), 1);
    // Moves without a held button are no drag.
    sendMouse(knob, QEvent::MouseMove, QPoint(5, 6));
    QCOMPARE(dragged.count(), 1);

    ToolBarPanel& toolbar = *bars.toolbar;
    QSignalSpy volumePress(&toolbar, &ToolBarPanel::volumeTrackPressed);
    QSignalSpy volumeDrag(&toolbar, &ToolBarPanel::volumeSliderDragged);
    QSignalSpy labelClick(&toolbar, &ToolBarPanel::timeLabelClicked);
    sendMouse(*toolbar.volumeTrack(), QEvent::MouseButtonPress, QPoint(20, 2));
    QCOMPARE(volumePress.count(), 1);
    QCOMPARE(volumePress.at(0).at(1).toInt(), toolbar.volumePanel()->x() + toolbar.volumeTrack()->x() + 20);
    sendMouse(*toolbar.volumeSlider(), QEvent::MouseButtonPress, QPoint(3, 3));
    sendMouse(*toolbar.volumeSlider(), QEvent::MouseMove, QPoint(9, 3));
    QCOMPARE(volumeDrag.count(), 1);
    sendMouse(*toolbar.timeLabel(), QEvent::MouseButtonPress, QPoint(5, 5));
    sendMouse(*toolbar.timeLabel(), QEvent::MouseButtonRelease, QPoint(5, 5));
    QCOMPARE(labelClick.count(), 1);
}

void TestToolbars::disabledTrackTakesNoInput()
{
    Bars bars;
    ToolbarSkin::apply(0, *bars.toolbar, *bars.slider, nullptr);
    SliderPanel& slider = *bars.slider;
    QSignalSpy track(&slider, &SliderPanel::trackPressed);
    QSignalSpy pressed(&slider, &SliderPanel::sliderPressed);
    slider.setProgressEnabled(false);
    for (QWidget* part : {static_cast<QWidget*>(slider.proPicL()), static_cast<QWidget*>(slider.proPicM()),
             static_cast<QWidget*>(slider.proPicR()), static_cast<QWidget*>(slider.proSlider())})
        sendMouse(*part, QEvent::MouseButtonPress, QPoint(2, 2));
    QCOMPARE(track.count(), 0);
    QCOMPARE(pressed.count(), 0);
    slider.setProgressEnabled(true);
    sendMouse(*slider.proPicL(), QEvent::MouseButtonPress, QPoint(2, 2));
    QCOMPARE(track.count(), 1);
}

void TestToolbars::layoutFollowsWidth()
{
    Bars bars(534);
    ToolbarSkin::apply(1, *bars.toolbar, *bars.slider, nullptr);
    ToolBarPanel& toolbar = *bars.toolbar;
    bars.host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bars.host));
    bars.host.resize(800, bars.host.height());
    toolbar.resize(800, 25);
    bars.slider->resize(800, 23);
    QCOMPARE(toolbar.volumePanel()->geometry().right(), 800 - 4 - 1);
    QVERIFY(toolbar.timeLabel()->x() + toolbar.timeLabel()->width() <= toolbar.volumePanel()->x());
    QVERIFY(toolbar.timeLabel()->x() <= toolbar.volumePanel()->x() - 60);
    // Nothing on the left overlaps the next button.
    QVERIFY(toolbar.lockTbButton()->geometry().right() < toolbar.timeLabel()->x());
    QCOMPARE(bars.slider->proPicR()->x(), 800 - 13);
    QCOMPARE(toolbar.findChild<QWidget*>("TbPnlMid")->width(), 800 - 10);
}

void TestToolbars::timeLabelGivesWayToButtons_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("shown");
    QTest::newRow("wide") << 800 << true;
    QTest::newRow("just enough") << 560 << true;
    // A 400-pixel movie at auto size: the buttons reach into the label's usual place.
    QTest::newRow("auto size 400") << 400 << false;
    QTest::newRow("narrowest") << 200 << false;
}

void TestToolbars::timeLabelGivesWayToButtons()
{
    QFETCH(int, width);
    QFETCH(bool, shown);
    Bars bars(width);
    ToolbarSkin::apply(0, *bars.toolbar, *bars.slider, nullptr);
    ToolBarPanel& toolbar = *bars.toolbar;
    toolbar.resize(width, 25);
    TimeLabel& label = *toolbar.timeLabel();
    label.setText(QStringLiteral("01:05/12:40"));
    QVERIFY(label.geometry().right() < toolbar.volumePanel()->x());
    QCOMPARE(label.textFits(), shown);
    if (shown)
        QVERIFY(label.x() <= toolbar.volumePanel()->x() - 60);

    // Where the two meet, the buttons lie on top and take the clicks.
    QList<QWidget*> buttons;
    for (QWidget* button : toolbar.findChildren<TToolButtonA*>())
        buttons << button;
    for (QWidget* button : toolbar.findChildren<TToolButtonB*>())
        buttons << button;
    int covered = 0;
    for (QWidget* button : buttons) {
        const QPoint centre = button->geometry().center();
        if (!toolbar.rect().contains(centre))
            continue;
        // Nothing, the volume panel included, lies over a button the bar still shows.
        QCOMPARE(toolbar.childAt(centre), button);
        if (!label.geometry().contains(centre))
            continue;
        ++covered;
        QCOMPARE(toolbar.childAt(centre), button);
    }
    if (shown)
        QCOMPARE(covered, 0);
    else // under the buttons, or past the edge of a bar too narrow for all of them
        QVERIFY(covered > 0 || label.x() >= toolbar.width());
    // What does not clear the buttons is not drawn at all.
    QImage blank(label.size(), QImage::Format_ARGB32);
    blank.fill(Qt::transparent);
    QImage drawn = blank;
    label.render(&drawn, QPoint(), QRegion(), QWidget::DrawChildren);
    QCOMPARE(drawn != blank, shown);
}

void TestToolbars::renderEverySkin()
{
    // Pictures to look at: VELUMO_UI_SHOTS names a folder to keep them in.
    QTemporaryDir temp;
    QString folder = qEnvironmentVariable("VELUMO_UI_SHOTS");
    if (folder.isEmpty())
        folder = temp.path();
    QDir().mkpath(folder);
    QList<QImage> shots;
    for (int skin = 0; skin < ToolbarSkin::Count; ++skin) {
        Bars bars(534);
        ToolbarSkin::apply(skin, *bars.toolbar, *bars.slider, nullptr);
        bars.toolbar->playButton()->setChecked(true);
        bars.toolbar->lockTbButton()->setChecked(true);
        bars.toolbar->timeLabel()->setText(QStringLiteral("01:05/12:40"));
        bars.toolbar->setVolumeSlider(180);
        bars.slider->setProgressPos(40, 250);
        const QImage image = bars.host.grab().toImage();
        QVERIFY(image.save(QDir(folder).filePath(QStringLiteral("bars-skin%1.png").arg(skin))));
        shots << image;
    }
    QVERIFY(shots[0] != shots[1]);
    QVERIFY(shots[1] != shots[2]);
}

QTEST_MAIN(TestToolbars)
#include "tst_toolbars.moc"
