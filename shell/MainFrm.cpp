#include "shell/MainFrm.h"

#include "desktop/FileAssociations.h"
#include "desktop/SaverResetFiles.h"
#include "desktop/ScreenSaver.h"
#include "lists/ExplorerPanel.h"
#include "lists/ListController.h"
#include "lists/PlayListBox.h"
#include "lists/PlayListPanel.h"
#include "platform/MessageBox.h"
#include "platform/ScreenSaverInhibitor.h"
#include "platform/SdlAudioOutput.h"
#include "playback/Flv.h"
#include "playback/TShockwaveFlash.h"
#include "shell/FileLinkService.h"
#include "shell/IniHotKeyStore.h"
#include "shell/MovieOpener.h"
#include "shell/PanelSplitter.h"
#include "shell/ScreenSaverOptions.h"
#include "ui/StatusLine.h"

#include <QApplication>
#include <QBoxLayout>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

namespace velumo {

namespace {

QTimer* makeTimer(QObject* parent, const char* name, int interval, bool singleShot = false)
{
    auto* timer = new QTimer(parent);
    timer->setObjectName(QString::fromLatin1(name));
    timer->setInterval(interval);
    timer->setSingleShot(singleShot);
    return timer;
}

} // namespace

TFrmMain::TFrmMain(const MainFrmPaths& paths, const QStringList& args, QWidget* parent)
    : QMainWindow(parent)
    , m_paths(paths)
    , m_associations(std::make_unique<FileAssociations>(QCoreApplication::applicationFilePath()))
    , m_linkService(std::make_unique<FileLinkService>(*m_associations))
    , m_saverReset(std::make_unique<SaverResetFiles>())
{
    setObjectName(QStringLiteral("FrmMain"));
    setWindowTitle(QStringLiteral("Velumo"));
    setAttribute(Qt::WA_DeleteOnClose, false);

    ProgressTimer = makeTimer(this, "ProgressTimer", 100);
    BtnStateTimer = makeTimer(this, "BtnStateTimer", 300);
    ShowTimeTimer = makeTimer(this, "ShowTimeTimer", 1000);
    FullScrTimer = makeTimer(this, "FullScrTimer", 500);
    SetFormOnTopTimer = makeTimer(this, "SetFormOnTopTimer", 500, true);
    FreeMemTimer = makeTimer(this, "FreeMemTimer", 5000);

    buildLayout();
    buildMenus();
    connectCommands();
    FormCreate(args);
}

TFrmMain::~TFrmMain()
{
    qApp->removeEventFilter(this);
}

FileAssociationService* TFrmMain::associations()
{
    return m_linkService.get();
}

void TFrmMain::buildLayout()
{
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("ClientArea"));
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    Flash = new TShockwaveFlash(central);
    m_flv = std::make_unique<Flv>(*Flash);
    m_opener = new MovieOpener(this);
    connect(m_opener, &MovieOpener::finished, this, [this](const QString& path, const MovieRead& read) {
        finishOpen(path, read);
        emit movieOpened(path);
    });
    Flash->setObjectName(QStringLiteral("Flash"));
    Flash->setAcceptDrops(true);
    Flash->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    Flash->setMinimumSize(1, 1);
    // A click on the picture takes the keyboard back from the lists, so the keys and the wheel
    // act on the movie again.
    Flash->setFocusPolicy(Qt::ClickFocus);
    m_statusLine = new StatusLine(Flash);

    m_listCtl = new ListController(*this, this);
    PlayListPnl = m_listCtl->listPanel();
    PlayListPnl->setParent(central);
    PlayListPnl->setFixedWidth(180);
    PList = PlayListPnl->list();
    ExplorerPnl = m_listCtl->explorerPanel();
    ExplorerPnl->setParent(central);
    PlayListSpt = new PanelSplitter(PlayListPnl, PanelSplitter::PanelSide::Right, central);
    PlayListSpt->setObjectName(QStringLiteral("PlayListSpt"));

    row->addWidget(Flash, 1);
    row->addWidget(PlayListSpt);
    row->addWidget(PlayListPnl);
    column->addLayout(row, 1);

    ExplorerPnl->setFixedHeight(150);
    ExplorerSpt = new PanelSplitter(ExplorerPnl, PanelSplitter::PanelSide::Below, central);
    ExplorerSpt->setObjectName(QStringLiteral("ExplorerSpt"));
    column->addWidget(ExplorerSpt);
    column->addWidget(ExplorerPnl);

    m_bars = new MainFrmBars(central);
    column->addWidget(m_bars->sliderPanel());
    column->addWidget(m_bars->toolPanel());

    PlayListPnl->hide();
    PlayListSpt->hide();
    ExplorerPnl->hide();
    ExplorerSpt->hide();

    setCentralWidget(central);
}

void TFrmMain::showMessage(const QString& text, const QString& caption)
{
    if (m_messageHook) {
        m_messageHook(text, caption);
        return;
    }
    platform::showMessageBox(this, QMessageBox::Critical, caption, text);
}

void TFrmMain::setModalDialogOpen(ModalDialog dialog, bool open)
{
    m_modal[static_cast<int>(dialog)] = open;
}

bool TFrmMain::anyModalDialogOpen() const
{
    for (bool open : m_modal)
        if (open)
            return true;
    return false;
}

QString TFrmMain::logoMoviePath() const
{
    return m_paths.tempFolder + QStringLiteral("Logo.swf");
}

QString TFrmMain::flvPlayerPath() const
{
    return m_paths.tempFolder + QStringLiteral("flv.swf");
}

QString TFrmMain::tempMoviePath() const
{
    return m_paths.tempFolder + QStringLiteral("~QNVLMSWFTMP.SWF");
}

} // namespace velumo
