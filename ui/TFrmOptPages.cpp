// The options dialog's frame and its seven pages: selectors, header, page panels and controls,
// placed as the dialog's form places them.
#include "ui/TFrmOpt.h"

#include "hotkeys/HotKeyEdit.h"
#include "ui/SelectButton.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTimer>
#include <QTreeWidget>

namespace velumo {

namespace {

struct PageInfo {
    const char* selectorName;
    const char* selectorCaption;
    const char* panelName;
    QRect place;
    const char* header;
};

const PageInfo kPages[] = {
    {"SBtnForm", "窗口相关", "PnlForm", {152, 54, 168, 187}, "设置与窗口显示有关的选项"},
    {"SBtnPlayCtrl", "控制杂项", "PnlPlayCtrl", {120, 45, 260, 200}, "设置播放时的控制选项和其他杂项"},
    {"SBtnHotKey", "热键", "PnlHotKey", {118, 46, 275, 205}, "设置常用操作对应的热键"},
    {"SBtnSnagPic", "截图", "PnlSnagPic", {124, 54, 268, 164}, "设置截图保存时的选项"},
    {"SBtnConvert", "文件转换", "PnlFileConvert", {149, 69, 140, 146}, "设置另存为EXE时的播放器外壳类型"},
    {"SBtnScr", "屏幕保护", "PnlScr", {118, 54, 276, 176}, "设置自带的Flash屏保组件"},
    {"SBtnFileLink", "文件关联", "PnlFileLink", {192, 90, 110, 80}, "关联两种类型的文件"},
};

// The frames' pen: Windows colour 12164479, RGB 127, 157, 185.
const QColor kFrameColor(127, 157, 185);

QFrame* makeShape(QWidget* parent, const char* name, QRect place)
{
    auto* shape = new QFrame(parent);
    shape->setObjectName(QString::fromLatin1(name));
    shape->setGeometry(place);
    shape->setStyleSheet(QStringLiteral("QFrame#%1 { border: 1px solid %2; background: transparent; }")
                             .arg(shape->objectName(), kFrameColor.name()));
    return shape;
}

template <typename T> T* named(T* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QCheckBox* checkBox(QWidget* page, const char* name, const char* caption, int x, int y, int width = 160)
{
    auto* box = named(new QCheckBox(QString::fromUtf8(caption), page), name);
    box->setGeometry(x, y, width, 17);
    return box;
}

QLabel* label(QWidget* page, const char* caption, int x, int y, int width = 0)
{
    auto* text = new QLabel(QString::fromUtf8(caption), page);
    text->move(x, y);
    if (width > 0)
        text->resize(width, 17);
    else
        text->adjustSize();
    return text;
}

} // namespace

QWidget* TFrmOpt::makePage(Page page, const char* name, QRect place)
{
    auto* panel = new QWidget(this);
    panel->setObjectName(QString::fromLatin1(name));
    panel->setGeometry(place);
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, Qt::white);
    panel->setPalette(palette);
    panel->setVisible(page == Page::Form);
    m_pages[int(page)] = panel;
    return panel;
}

void TFrmOpt::buildFrame()
{
    setObjectName(QStringLiteral("FrmOpt"));
    setWindowTitle(QStringLiteral("VLM选项"));
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    setFixedSize(426, 335);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);

    makeShape(this, "Shape1", {12, 12, 86, 250});
    makeShape(this, "Shape2", {110, 12, 300, 250});
    auto* headPic = named(new QLabel(this), "HeadPIc");
    headPic->setGeometry(111, 13, 298, 30);
    headPic->setStyleSheet(QStringLiteral("background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #f4f8fc, "
                                          "stop:1 #dbe6f1);"));
    auto* headIcon = named(new QLabel(this), "HeadIcon");
    headIcon->setGeometry(118, 16, 24, 24);
    HeadTxt = named(new QLabel(QString::fromUtf8(kPages[0].header), this), "HeadTxt");
    HeadTxt->move(152, 24);
    HeadTxt->resize(250, 14);
    HeadTxt->setAttribute(Qt::WA_TranslucentBackground);

    // The selectors' hover and selected looks: two 10-pixel frames side by side, light blue and
    // a deeper blue, as tall as a selector (the strip's height is the selector's).
    QPixmap strip(10 * 2, 25);
    strip.fill(QColor(0xdb, 0xe6, 0xf1));
    {
        QPainter painter(&strip);
        painter.fillRect(10, 0, 10, 25, QColor(0xc1, 0xd3, 0xe8));
    }
    for (int k = 0; k < int(Page::Count); ++k) {
        auto* selector = named(new TSelectBtn(this), kPages[k].selectorName);
        selector->setBkPic(strip);
        selector->setGeometry(15, 15 + 27 * k, 80, 25);
        selector->setCaption(QString::fromUtf8(kPages[k].selectorCaption));
        selector->setChecked(k == 0);
        connect(selector, &TSelectBtn::OnClick, this, [this, k] { showPage(Page(k)); });
        m_selectors[k] = selector;
    }

    OKBtn = named(new QPushButton(QStringLiteral("确定"), this), "OKBtn");
    OKBtn->setGeometry(275, 270, 64, 25);
    OKBtn->setDefault(true);
    connect(OKBtn, &QPushButton::clicked, this, &TFrmOpt::OKBtnClick);
    CancelBtn = named(new QPushButton(QStringLiteral("取消"), this), "CancelBtn");
    CancelBtn->setGeometry(346, 270, 64, 25);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    buildFormPage();
    buildPlayCtrlPage();
    buildHotKeyPage();
    buildSnagPicPage();
    buildConvertPage();
    buildScrPage();
    buildFileLinkPage();
}

void TFrmOpt::showPage(Page page)
{
    if (page == m_page && m_pages[int(page)]->isVisible())
        return;
    for (TSelectBtn* selector : m_selectors)
        selector->setChecked(false);
    m_selectors[int(page)]->setChecked(true);
    HeadTxt->setText(QString::fromUtf8(kPages[int(page)].header));
    for (QWidget* panel : m_pages)
        panel->hide();
    m_pages[int(page)]->show();
    m_page = page;
    if (page == Page::HotKey)
        fillHotKeyView();
}

void TFrmOpt::buildFormPage()
{
    QWidget* page = makePage(Page::Form, kPages[0].panelName, kPages[0].place);
    FrmAutoSize = checkBox(page, "FrmAutoSize", "根据文件自动调整大小", 8, 8);
    FrmLockTb = checkBox(page, "FrmLockTb", "全屏时锁定工具栏", 8, 33);
    FrmShowFn = checkBox(page, "FrmShowFn", "标题栏显示文件名", 8, 58);
    FrmShowPath = checkBox(page, "FrmShowPath", "显示文件路径", 24, 83, 140);
    FrmOnTop = checkBox(page, "FrmOnTop", "窗口前端显示", 8, 108);
    FrmUseCur = checkBox(page, "FrmUseCur", "仅用当前窗口播放", 8, 133);
    FrmLoadSize = checkBox(page, "FrmLoadSize", "记住窗口大小和位置", 8, 158);
    connect(FrmShowFn, &QCheckBox::clicked, this, &TFrmOpt::FrmShowFnClick);
}

void TFrmOpt::buildPlayCtrlPage()
{
    QWidget* page = makePage(Page::PlayCtrl, kPages[1].panelName, kPages[1].place);
    label(page, "(SWF和EXE)快进快退时改变的帧数：", 8, 10, 200);
    FrameC = named(new QLineEdit(page), "FrameC");
    FrameC->setGeometry(208, 7, 44, 20);
    label(page, "(FLV)快进快退时改变的秒数：", 8, 36, 200);
    FLVSeek = named(new QLineEdit(page), "FLVSeek");
    FLVSeek->setGeometry(208, 33, 44, 20);
    PlayNoScr = checkBox(page, "PlayNoScr", "播放时禁用屏幕保护", 8, 62, 200);
    DefaultColor = checkBox(page, "DefaultColor", "默认背景色", 8, 87, 100);
    PlayBC = named(new QLabel(page), "PlayBC");
    PlayBC->setGeometry(112, 86, 20, 20);
    ChooseColor = named(new QPushButton(QStringLiteral("自定义背景色..."), page), "ChooseColor");
    ChooseColor->setGeometry(140, 84, 112, 23);
    FindInSubFolder = checkBox(page, "FindInSubFolder", "从目录添加到列表时搜索其子目录", 8, 116, 244);
    DbClickFullScr = checkBox(page, "DbClickFullScr", "双击播放区域切换全屏", 8, 141, 244);
    EscFullScr = checkBox(page, "EscFullScr", "Esc退出全屏", 8, 166, 244);
    connect(DefaultColor, &QCheckBox::clicked, this, &TFrmOpt::DefaultColorClick);
    connect(ChooseColor, &QPushButton::clicked, this, [this] { PickColor(0); });
}

void TFrmOpt::buildHotKeyPage()
{
    QWidget* page = makePage(Page::HotKey, kPages[2].panelName, kPages[2].place);
    HotKeyView = named(new QTreeWidget(page), "HotKeyView");
    HotKeyView->setGeometry(8, 8, 267, 121);
    HotKeyView->setRootIsDecorated(false);
    HotKeyView->setSelectionBehavior(QAbstractItemView::SelectRows);
    HotKeyView->setSelectionMode(QAbstractItemView::SingleSelection);
    HotKeyView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    HotKeyView->setHeaderLabels(
        {QStringLiteral("操作"), QStringLiteral("启用"), QStringLiteral("全局"), QStringLiteral("热键")});
    const int widths[] = {120, 40, 40, 110};
    for (int column = 0; column < 4; ++column)
        HotKeyView->setColumnWidth(column, widths[column]);

    label(page, "操作", 8, 138);
    HKAction = named(new QLabel(page), "HKAction");
    HKAction->setGeometry(40, 138, 130, 17);
    label(page, "热键", 8, 163);
    auto* shapeHK = makeShape(page, "ShapeHK", {39, 159, 122, 22});
    HotKey1 = named(new HotKeyEdit(page), "HotKey1");
    HotKey1->setGeometry(40, 160, 120, 20);
    HotKey1->setFrame(false);
    shapeHK->lower();
    HKPause = named(new QLineEdit(QStringLiteral("Pause"), page), "HKPause");
    HKPause->setGeometry(42, 162, 60, 16);
    HKPause->setReadOnly(true);
    HKPause->setFrame(false);
    HKPause->hide();
    OperateBtn = named(new QPushButton(QStringLiteral("其它操作∵"), page), "OperateBtn");
    OperateBtn->setGeometry(180, 134, 87, 23);
    EnableHK = checkBox(page, "EnableHK", "启用", 170, 163, 48);
    GlobalHK = checkBox(page, "GlobalHK", "全局", 220, 163, 48);
    ApplyHotKey = named(new QPushButton(QStringLiteral("应用"), page), "ApplyHotKey");
    ApplyHotKey->setGeometry(200, 182, 67, 21);
    ApplyHotKey->setToolTip(QStringLiteral("注意：对于单个操作的设定，只有点击此键后才能保存！"));

    pmOperate = named(new QMenu(this), "pmOperate");
    const char* const entries[] = {"启用全部", "禁用全部", "全为全局", "全为局部"};
    for (int i = 0; i < 4; ++i) {
        QAction* entry = pmOperate->addAction(QString::fromUtf8(entries[i]));
        entry->setObjectName(QStringLiteral("N%1").arg(i + 1));
        connect(entry, &QAction::triggered, this, [this, i] { setAll(i); });
    }
    HotKeyTimer = named(new QTimer(this), "HotKeyTimer");
    HotKeyTimer->setInterval(10);

    connect(HotKeyView, &QTreeWidget::itemSelectionChanged, this, &TFrmOpt::HotKeyViewSelectItem);
    connect(HotKey1, &HotKeyEdit::changed, this, &TFrmOpt::HotKey1Change);
    HKPause->installEventFilter(this);
    connect(HotKeyTimer, &QTimer::timeout, this, &TFrmOpt::HotKeyTimerTimer);
    connect(ApplyHotKey, &QPushButton::clicked, this, [this] { ApplyHotKeyEdit(); });
    connect(OperateBtn, &QPushButton::clicked, this, &TFrmOpt::OperateBtnClick);
}

void TFrmOpt::buildSnagPicPage()
{
    QWidget* page = makePage(Page::SnagPic, kPages[3].panelName, kPages[3].place);
    label(page, "立即保存到：", 8, 12);
    PicSaveTo = named(new QLineEdit(page), "PicSaveTo");
    PicSaveTo->setGeometry(8, 32, 196, 20);
    OpenPicPath = named(new QPushButton(QStringLiteral("选择"), page), "OpenPicPath");
    OpenPicPath->setGeometry(210, 30, 50, 23);
    label(page, "文件格式：", 8, 66);
    BMPCh = named(new QRadioButton(QStringLiteral("BMP"), page), "BMPCh");
    BMPCh->setGeometry(80, 64, 50, 17);
    JPGCh = named(new QRadioButton(QStringLiteral("JPG"), page), "JPGCh");
    JPGCh->setGeometry(135, 64, 50, 17);
    PNGCh = named(new QRadioButton(QStringLiteral("PNG"), page), "PNGCh");
    PNGCh->setGeometry(190, 64, 50, 17);
    label(page, "JPG压缩比例：", 8, 100);
    PicTrack = named(new QSlider(Qt::Horizontal, page), "PicTrack");
    PicTrack->setRange(30, 100);
    PicTrack->setGeometry(8, 120, 210, 24);
    JPGComValue = named(new QLabel(page), "JPGComValue");
    JPGComValue->setGeometry(224, 124, 36, 17);
    connect(OpenPicPath, &QPushButton::clicked, this, &TFrmOpt::OpenPicPathClick);
    connect(PicTrack, &QSlider::valueChanged, this, &TFrmOpt::PicTrackChange);
}

void TFrmOpt::buildConvertPage()
{
    QWidget* page = makePage(Page::Convert, kPages[4].panelName, kPages[4].place);
    label(page, "转换为EXE的外壳选择", 4, 4);
    auto* group = new QButtonGroup(page);
    QRadioButton** shells[] = {&EXEShell7, &EXEShell8, &EXEShell9, &EXEShell10, &EXEShellAuto};
    const char* const names[] = {"EXEShell7", "EXEShell8", "EXEShell9", "EXEShell10", "EXEShellAuto"};
    const char* const captions[]
        = {"Adobe Flash Player 7", "Adobe Flash Player 8", "Adobe Flash Player 9", "Adobe Flash Player 10", "自动选择"};
    for (int i = 0; i < 5; ++i) {
        *shells[i] = named(new QRadioButton(QString::fromUtf8(captions[i]), page), names[i]);
        (*shells[i])->setGeometry(8, 28 + 23 * i, 132, 17);
        group->addButton(*shells[i]);
    }
}

void TFrmOpt::buildScrPage()
{
    QWidget* page = makePage(Page::Scr, kPages[5].panelName, kPages[5].place);
    label(page, "文件：", 8, 12);
    ScrFile = named(new QLineEdit(page), "ScrFile");
    ScrFile->setGeometry(48, 9, 160, 20);
    OpenScr = named(new QPushButton(QStringLiteral("打开"), page), "OpenScr");
    OpenScr->setGeometry(214, 7, 54, 23);
    AlPlay = checkBox(page, "AlPlay", "自动播放", 8, 44, 120);
    Installed = checkBox(page, "Installed", "安装到系统中", 8, 69, 120);
    ScrDefColor = checkBox(page, "ScrDefColor", "默认背景色", 8, 94, 100);
    ScrBC = named(new QLabel(page), "ScrBC");
    ScrBC->setGeometry(112, 93, 20, 20);
    ScrSBC = named(new QPushButton(QStringLiteral("自定义背景色..."), page), "ScrSBC");
    ScrSBC->setGeometry(140, 91, 112, 23);
    connect(OpenScr, &QPushButton::clicked, this, &TFrmOpt::OpenScrClick);
    connect(ScrDefColor, &QCheckBox::clicked, this, &TFrmOpt::ScrDefColorClick);
    connect(ScrSBC, &QPushButton::clicked, this, [this] { PickColor(1); });
}

void TFrmOpt::buildFileLinkPage()
{
    QWidget* page = makePage(Page::FileLink, kPages[6].panelName, kPages[6].place);
    RegSwf = checkBox(page, "RegSwf", "注册*.swf文件", 4, 8, 104);
    RegFlv = checkBox(page, "RegFlv", "注册*.flv文件", 4, 33, 104);
    RegPlt = checkBox(page, "RegPlt", "注册*.plt文件", 4, 58, 104);
}

} // namespace velumo
