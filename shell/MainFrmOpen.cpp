// Opening and closing movies, the open dialog and the application-wide event filter.
#include "shell/MainFrm.h"

#include "lists/ExplorerPanel.h"
#include "lists/ListController.h"
#include "lists/PlayListBox.h"
#include "playback/Flv.h"
#include "playback/MenuState.h"
#include "playback/OpenRules.h"
#include "playback/TShockwaveFlash.h"
#include "playback/TimeDisplay.h"
#include "playback/Transport.h"
#include "shell/MovieOpener.h"
#include "ui/StatusLine.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QLayout>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QScreen>
#include <QTimer>

#include <algorithm>

namespace velumo {

namespace {

const QString kUnsupportedFormat = QStringLiteral("不支持的文件格式！");
const QString kCannotPlay = QStringLiteral("本程序尚无法支持此文件！");
const QString kErrorCaption = QStringLiteral("错误");
// Lines over the play area where a box would say too much and nothing would leave no clue.
const QString kNoActionScript3Yet = QStringLiteral("本程序尚不支持ActionScript 3影片，画面可能为空");

} // namespace

void TFrmMain::applyMovieMenu(int event)
{
    QAction* const items[kMovieMenuItemCount] = {MiFileInfo, MiFileAttr, MiDelFile, MiFileClose, MiSaveAs, MiPlayCtrl,
        MiBackPopSingleFrame, MiPreviousFrame, MiNextFrame, MiGotoFrame, MiBackPopGotoFrame};
    for (const MovieMenuRule& rule : movieMenuRules(static_cast<MovieMenuEvent>(event)))
        if (rule.enabled)
            setItemEnabled(items[static_cast<int>(rule.item)], *rule.enabled);
}

void TFrmMain::OpenFile(const QString& rawPath)
{
    requestOpen(rawPath, false);
}

void TFrmMain::requestOpen(const QString& rawPath, bool fromCommandLine)
{
    const QString path = trimOpenPath(rawPath);
    MovieRequest request{path, false, QString(), false, fromCommandLine, {}};
    switch (openKindOf(path)) {
    case OpenKind::Flv:
        request.flv = true;
        break;
    case OpenKind::Swf:
        break;
    case OpenKind::Projector:
        request.projector = true;
        request.tempMovie = tempMoviePath();
        break;
    case OpenKind::Unsupported:
        m_opener->cancel();
        showMessage(kUnsupportedFormat, kErrorCaption);
        return;
    }
    // The file may sit on a slow mount or be no file at all: it is read (a video only probed)
    // on a worker thread and finishOpen goes on.
    m_opener->open(request);
    // A file that is not there could not be opened: the list keeps only what plays. Every
    // path that came keeps its place, even when a newer one replaced its read.
    if (fromCommandLine)
        m_listCtl->addToFirstListIfThere(rawPath, path);
}

bool TFrmMain::openPending() const
{
    return m_opener->pending() || m_listCtl->checkingFiles();
}

void TFrmMain::finishOpen(const QString& path, const MovieRead& read)
{
    if (read.outcome == MovieRead::Outcome::NotProjector) {
        // A second start without arguments hands over the program itself: an executable that
        // carries no movie is ignored without a word when it came on a command line.
        if (!read.fromCommandLine)
            showMessage(kUnsupportedFormat, kErrorCaption);
        return;
    }
    if (read.outcome == MovieRead::Outcome::Flv) {
        openFlv(path, read.flvReadable);
        return;
    }
    const QString& movie = read.movieFile;
    m_playMode = PlayMode::Swf;
    Flash->setMovie(QStringLiteral(" "));
    if (read.outcome == MovieRead::Outcome::Missing) {
        // The movie before is gone from the control; closing it quietly stops its timers, which
        // would otherwise take the empty control for a broken movie and say so, and brings the
        // logo back.
        CloseMovie();
        return;
    }

    Flash->setMovie(movie, read.movie);
    ProgressTimer->start();
    BtnStateTimer->start();
    m_bars->setProgressEnabled(true);
    SetPlayState(true);
    m_currentFile = path;
    setWindowTitle(movieWindowTitle(path, m_settings.ShowFileName, m_settings.ShowFilePath));

    const Result<MovieInfo>& loaded = Flash->loadResult();
    if (!loaded.ok()) {
        CloseMovie();
        showMessage(kCannotPlay, kErrorCaption);
        return;
    }
    const MovieInfo& info = loaded.value();
    // The engine plays no ActionScript 3: such a movie would show an empty stage without a word.
    if (read.actionScript3)
        m_statusLine->showLine(kNoActionScript3Yet);

    if (m_settings.AutoSize && !m_fullScreen && !isMaximized()) {
        // Before the first showing the layout has not placed the control yet.
        if (QLayout* outer = layout())
            outer->activate();
        if (QLayout* inner = centralWidget()->layout())
            inner->activate();
        const QRect frame = frameGeometry();
        WindowBox box = autoSizedWindow(
            {frame.left(), frame.top(), width(), height()}, QSize(info.Width, info.Height), Flash->size());
        // The window never gets smaller than its controls need; it moves by half of what it
        // really grows, so small movies opened one after another leave it in place.
        const QSize least = minimumSize().expandedTo(minimumSizeHint());
        if (box.width < least.width()) {
            box.width = least.width();
            box.left = std::max(0, frame.left() - (box.width - width()) / 2);
        }
        if (box.height < least.height()) {
            box.height = least.height();
            box.top = std::max(0, frame.top() - (box.height - height()) / 2);
        }
        // Nor larger than the screen it is on: a movie that claims a huge stage (a hostile
        // header, say) would otherwise get a window no one can see whole, drawn at that size.
        if (const QScreen* shown = screen()) {
            const QRect area = shown->availableGeometry();
            const int extraWidth = frame.width() - width();
            const int extraHeight = frame.height() - height();
            box.width = std::min(box.width, std::max(least.width(), area.width() - extraWidth));
            box.height = std::min(box.height, std::max(least.height(), area.height() - extraHeight));
            box.left
                = std::clamp(box.left, area.left(), std::max(area.left(), area.right() + 1 - box.width - extraWidth));
            box.top
                = std::clamp(box.top, area.top(), std::max(area.top(), area.bottom() + 1 - box.height - extraHeight));
        }
        move(box.left, box.top);
        resize(box.width, box.height);
    }

    // Header frame counts can be 0 or a placeholder (streamed movies); the control counts the
    // frames the timeline really has, and the progress bar already follows that count.
    m_frameCount = Flash->TotalFrames() > 0 ? Flash->TotalFrames() : info.FrameCount;
    m_frameRate = info.FrameRate;
    m_totalTimeText = totalTimeText(m_frameCount, info.FrameRate);
    if (m_timeDisplayMode == 1)
        m_bars->setTimeText(QStringLiteral("00:00") + m_totalTimeText);
    else
        m_bars->setTimeText(frameLabel(Flash->CurrentFrame(), Flash->TotalFrames()));
    ShowTimeTimer->start();
    applyMovieMenu(static_cast<int>(MovieMenuEvent::SwfOpened));
}

void TFrmMain::openFlv(const QString& path, bool readable)
{
    m_playMode = PlayMode::Flv;
    if (!m_flv->LoadFlvPlayer(flvPlayerPath()))
        return;
    // A file that is no FLV the demuxer can read never reaches the player movie, whose reads
    // run on this thread: the window's usual message.
    if (!readable) {
        CloseMovie();
        showMessage(kCannotPlay, kErrorCaption);
        return;
    }
    if (!m_flv->PlayFlv(path)) {
        CloseMovie();
        return;
    }
    m_currentFile = path;
    setWindowTitle(movieWindowTitle(path, m_settings.ShowFileName, m_settings.ShowFilePath));
    m_bars->setTimeText(QStringLiteral("00:00/") + m_flv->FlvDurationText());
    ShowTimeTimer->start();
    ProgressTimer->start();
    m_bars->setProgressEnabled(true);
    m_bars->setChecked(MainFrmBars::Button::Play, true);
    m_bars->setChecked(MainFrmBars::Button::Pause, false);
    MiBackPopPlayPause->setChecked(true);
    applyMovieMenu(static_cast<int>(MovieMenuEvent::FlvOpened));
}

void TFrmMain::CloseMovie()
{
    ProgressTimer->stop();
    BtnStateTimer->stop();
    ShowTimeTimer->stop();
    m_bars->setTimeText(QString());
    m_bars->setProgressPos(0, 1);
    update();
    m_bars->setProgressEnabled(false);
    m_bars->setChecked(MainFrmBars::Button::Play, false);
    m_bars->setChecked(MainFrmBars::Button::Pause, false);
    MiBackPopPlayPause->setChecked(false);
    applyMovieMenu(static_cast<int>(MovieMenuEvent::Closed));
    Flash->setMovie(QStringLiteral(" "));
    m_currentFile.clear();
    m_playMode = PlayMode::Idle;
    setWindowTitle(QStringLiteral("Velumo"));
    if (QFileInfo::exists(logoMoviePath()))
        Flash->setMovie(logoMoviePath());
}

bool TFrmMain::IsMovieLoaded() const
{
    if (Flash->Movie() == logoMoviePath())
        return false;
    if (m_playMode == PlayMode::Swf && !Flash->loadResult().ok())
        return false;
    if (m_playMode == PlayMode::Flv && m_currentFile.isEmpty())
        return false;
    return true;
}

void TFrmMain::ShowOpenDialog()
{
    QFileDialog dialog(this);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setOption(QFileDialog::HideNameFilterDetails, true);
    dialog.setNameFilters(openDialogNameFilters());
    const QString start = m_settings.OpenFilePath;
    // An installed program's own folder (/usr/bin) holds no movies: start at home then.
    const QString appFolder = m_paths.location.appFolder;
    const QString fallback = QFileInfo(appFolder).isWritable() ? appFolder : QDir::homePath();
    dialog.setDirectory(!start.isEmpty() && QFileInfo(start).isDir() ? start : fallback);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty())
        return;
    m_listCtl->addOpenedFiles(files);
    m_settings.OpenFilePath = QFileInfo(files.first()).absolutePath();
    OpenFile(files.first());
}

void TFrmMain::BtnStateTimerTimer()
{
    if (IsMovieLoaded() && m_playMode == PlayMode::Swf)
        SetPlayState(Flash->Playing());
}

void TFrmMain::FlashFSCommand(const QString& command, const QString& args)
{
    // SWF movies' own commands are ignored.
    if (m_playMode != PlayMode::Flv)
        return;
    m_flv->FlvCommand(command, args);
    if (!m_flv->FlvEnded() || m_currentFile.isEmpty())
        return;
    if (!m_listCtl->continuePlay())
        CloseMovie();
}

bool TFrmMain::handleDrop(QObject*, QEvent* event)
{
    auto* drop = static_cast<QDropEvent*>(event);
    if (!drop->mimeData()->hasUrls())
        return false;
    QStringList files;
    for (const QUrl& url : drop->mimeData()->urls())
        if (url.isLocalFile())
            files.append(url.toLocalFile());
    drop->acceptProposedAction();
    // The list module filters the names, appends them to the first list and opens the first.
    m_listCtl->dropFilesOnPlayArea(files);
    return true;
}

bool TFrmMain::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();

    // 0. While the options dialog shows its key field, Space and Enter become keys for it.
    if (type == QEvent::KeyPress && optionsKeyFilter(event))
        return true;

    // 1. Files dropped on the play area (the list box takes its own drops).
    const bool dropTarget = watched == Flash;
    if (dropTarget && (type == QEvent::DragEnter || type == QEvent::DragMove)) {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (drag->mimeData()->hasUrls()) {
            drag->acceptProposedAction();
            return true;
        }
        return false;
    }
    if (dropTarget && type == QEvent::Drop && handleDrop(watched, event))
        return true;

    // 2. The player's own right-click menu over the play area.
    if (type == QEvent::ContextMenu && m_settings.BackMenu == 1 && CursorInPlayArea() && !anyModalDialogOpen()) {
        QMenu* menu = IsMovieLoaded() ? SwfPopMenu : NullPopMenu;
        menu->popup(QCursor::pos());
        return true;
    }

    // 3. Double-click on the play area toggles full screen; the event still reaches its widget.
    // Only the play area's own event counts: the same event would climb to every parent.
    if (type == QEvent::MouseButtonDblClick && watched == Flash) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton && m_settings.DbClickFullScreen && CursorInPlayArea()
            && !anyModalDialogOpen())
            QTimer::singleShot(0, this, &TFrmMain::ToggleFullScreen);
        return false;
    }
    return QMainWindow::eventFilter(watched, event);
}

void TFrmMain::wheelEvent(QWheelEvent* event)
{
    // Wheel turns that no child used (over the picture and the bars) set the volume. Over the
    // picture they always do; elsewhere nothing happens while a list or the browser has the
    // keyboard, since those scroll with their own turns.
    QWidget* focus = QApplication::focusWidget();
    const bool listHasFocus
        = focus && (focus == PList || PList->isAncestorOf(focus) || ExplorerPnl->isAncestorOf(focus));
    const bool overPicture = Flash->rect().contains(Flash->mapFromGlobal(event->globalPosition().toPoint()));
    if ((listHasFocus && !overPicture) || event->angleDelta().y() == 0) {
        QMainWindow::wheelEvent(event);
        return;
    }
    const int v = wheelVolume(GetVolume(), event->angleDelta().y());
    SetVolumeSlider(v);
    SetVolume(v);
    event->accept();
}

bool TFrmMain::CursorInPlayArea() const
{
    const QRect area(Flash->mapToGlobal(QPoint(0, 0)), Flash->size());
    return area.contains(QCursor::pos());
}

bool TFrmMain::CursorInViewArea() const
{
    const QWidget* client = centralWidget();
    const QRect area(client->mapToGlobal(QPoint(0, 0)), QSize(client->width(), Flash->height()));
    return area.contains(QCursor::pos());
}

} // namespace velumo
