// Transport, progress bar, time label, volume, quality, zoom and background colour.
#include "shell/MainFrm.h"

#include "lists/ListController.h"
#include "playback/Flv.h"
#include "playback/OpenRules.h"
#include "playback/TShockwaveFlash.h"
#include "playback/TimeDisplay.h"
#include "playback/Transport.h"

#include <QAction>
#include <QColorDialog>
#include <QFileInfo>
#include <QListWidget>
#include <QTimer>

namespace velumo {

void TFrmMain::SetPlayState(bool playing)
{
    using B = MainFrmBars::Button;
    if (m_bars->isChecked(B::Play) != playing)
        m_bars->setChecked(B::Play, playing);
    if (m_bars->isChecked(B::Pause) == playing)
        m_bars->setChecked(B::Pause, !playing);
    if (MiBackPopPlayPause->isChecked() != playing)
        MiBackPopPlayPause->setChecked(playing);
}

void TFrmMain::TogglePlay()
{
    if (m_playMode == PlayMode::Swf) {
        const bool playing = Flash->Playing();
        SetPlayState(!playing);
        if (m_settings.ForcePlay)
            m_forcePlayResume = !playing;
        Flash->setPlaying(!playing);
    } else if (m_playMode == PlayMode::Flv) {
        m_flv->PauseFlv();
        SetPlayState(!m_bars->isChecked(MainFrmBars::Button::Play));
    }
}

void TFrmMain::MiPlayPauseClick()
{
    if (IsMovieLoaded())
        TogglePlay();
}

void TFrmMain::MiPlayClick()
{
    if (IsMovieLoaded() && !Flash->Playing())
        TogglePlay();
}

void TFrmMain::MiPauseClick()
{
    if (IsMovieLoaded() && Flash->Playing())
        TogglePlay();
}

void TFrmMain::MiStopClick()
{
    if (IsMovieLoaded())
        CloseMovie();
}

void TFrmMain::MiNextFrameClick()
{
    if (IsMovieLoaded())
        Flash->Forward();
}

void TFrmMain::MiPreviousFrameClick()
{
    if (IsMovieLoaded())
        Flash->Back();
}

void TFrmMain::FastForward()
{
    if (!IsMovieLoaded())
        return;
    if (m_playMode == PlayMode::Swf) {
        const bool playing = Flash->Playing();
        Flash->GotoFrame(fastForwardFrame(Flash->CurrentFrame(), m_settings.PlayStep, Flash->TotalFrames()));
        Flash->setPlaying(playing);
        SetProgressPos(Flash->CurrentFrame());
    } else if (m_playMode == PlayMode::Flv) {
        seekFlvPaused(m_settings.FLVSeekSec);
    }
}

void TFrmMain::seekFlvPaused(int deltaSeconds)
{
    // The video stays paused after a step.
    if (m_bars->isChecked(MainFrmBars::Button::Play)) {
        m_flv->PauseFlv();
        SetPlayState(false);
    }
    m_flv->SeekFlvBy(deltaSeconds);
}

void TFrmMain::Rewind()
{
    if (!IsMovieLoaded())
        return;
    if (m_playMode == PlayMode::Swf) {
        const bool playing = Flash->Playing();
        Flash->GotoFrame(rewindFrame(Flash->CurrentFrame(), m_settings.PlayStep));
        Flash->setPlaying(playing);
        SetProgressPos(Flash->CurrentFrame());
    } else if (m_playMode == PlayMode::Flv) {
        seekFlvPaused(-m_settings.FLVSeekSec);
    }
}

void TFrmMain::SetProgressPos(int value)
{
    if (m_playMode == PlayMode::Flv) {
        const int total = m_flv->FlvDuration();
        if (total > 0)
            m_bars->setProgressPos(std::clamp(value, 0, total), total);
        return;
    }
    if (m_playMode != PlayMode::Swf)
        return;
    m_frameCount = Flash->TotalFrames();
    if (m_frameCount > 0)
        m_bars->setProgressPos(std::clamp(value, 0, m_frameCount), m_frameCount);
}

int TFrmMain::ProgressPosFromSlider() const
{
    if (m_playMode == PlayMode::Swf)
        return m_bars->progressPosFromSlider(m_frameCount);
    if (m_playMode == PlayMode::Flv)
        return m_bars->progressPosFromSlider(m_flv->FlvDuration());
    return 0;
}

void TFrmMain::ProgressTimerTimer()
{
    if (Flash->FrameNum() < 0) {
        CloseMovie();
        showMessage(QStringLiteral("本程序尚无法支持此文件！"), QStringLiteral("错误"));
        return;
    }
    if (m_playMode == PlayMode::Flv) {
        SetProgressPos(m_flv->FlvPosition());
        return;
    }
    if (m_playMode != PlayMode::Swf)
        return;
    SetProgressPos(Flash->CurrentFrame());
    if (m_settings.ForcePlay) {
        // While the next file is still being read the ended movie stays; going on again at
        // every tick would skip through the list.
        if (Flash->CurrentFrame() >= Flash->TotalFrames() - 1 && !openPending())
            m_listCtl->continuePlay();
        // A movie that stops itself is started again while the user wants it playing.
        if (m_forcePlayResume && !Flash->Playing())
            Flash->setPlaying(true);
    }
}

void TFrmMain::onProgressTrackPressed()
{
    if (m_playMode == PlayMode::Flv) {
        m_flv->SeekFlv(ProgressPosFromSlider());
        return;
    }
    if (m_playMode != PlayMode::Swf)
        return;
    m_wasPlaying = Flash->Playing() && IsMovieLoaded();
    Flash->setFrameNum(ProgressPosFromSlider());
    Flash->setPlaying(m_wasPlaying);
}

void TFrmMain::onProgressKnobPressed()
{
    if (m_playMode == PlayMode::Flv) {
        ProgressTimer->stop();
        BtnStateTimer->stop();
        m_wasPlaying = IsMovieLoaded() && m_bars->isChecked(MainFrmBars::Button::Play);
        if (m_wasPlaying)
            m_flv->PauseFlv();
        m_flv->SeekFlv(ProgressPosFromSlider());
        if (m_wasPlaying)
            m_flv->PauseFlv();
        return;
    }
    if (m_playMode != PlayMode::Swf)
        return;
    m_wasPlaying = Flash->Playing() && IsMovieLoaded();
    Flash->setPlaying(false);
    ProgressTimer->stop();
    BtnStateTimer->stop();
    SetPlayState(false);
    Flash->setFrameNum(ProgressPosFromSlider());
}

void TFrmMain::onProgressKnobMoved()
{
    if (!dragMoveSeeks(m_dragCounter))
        return;
    if (m_playMode == PlayMode::Swf)
        Flash->setFrameNum(ProgressPosFromSlider());
    else if (m_playMode == PlayMode::Flv)
        m_flv->SeekFlv(ProgressPosFromSlider());
}

void TFrmMain::onProgressKnobReleased()
{
    if (m_playMode == PlayMode::Swf)
        Flash->setPlaying(m_wasPlaying);
    if (m_playMode != PlayMode::Idle) {
        ProgressTimer->start();
        BtnStateTimer->start();
    }
}

void TFrmMain::refreshTimeLabel()
{
    if (m_playMode == PlayMode::Flv) {
        m_bars->setTimeText(m_flv->FlvTimeText());
        return;
    }
    if (m_playMode != PlayMode::Swf)
        return;
    if (m_timeDisplayMode == 1)
        m_bars->setTimeText(elapsedTimeLabel(Flash->CurrentFrame(), m_frameRate, m_totalTimeText));
    else
        m_bars->setTimeText(frameLabel(Flash->CurrentFrame(), Flash->TotalFrames()));
}

void TFrmMain::ShowTimeTimerTimer()
{
    refreshTimeLabel();
}

void TFrmMain::onTimeLabelClicked()
{
    if (m_currentFile.isEmpty() || !QFileInfo::exists(m_currentFile))
        return;
    if (upperExtension(m_currentFile) == QLatin1String(".FLV"))
        return;
    m_timeDisplayMode = m_timeDisplayMode == 1 ? 2 : 1;
    refreshTimeLabel();
}

void TFrmMain::SetVolume(int v)
{
    Flash->setVolume(std::clamp(v, 0, 255));
}

int TFrmMain::GetVolume() const
{
    return Flash->Volume();
}

void TFrmMain::SetVolumeSlider(int v)
{
    m_bars->setVolumeSlider(std::clamp(v, 0, 255));
}

void TFrmMain::MiIncVolumeClick()
{
    const int v = steppedVolume(GetVolume(), 5);
    SetVolume(v);
    SetVolumeSlider(v);
}

void TFrmMain::MiDecVolumeClick()
{
    const int v = steppedVolume(GetVolume(), -5);
    SetVolume(v);
    SetVolumeSlider(v);
}

void TFrmMain::SetMovieQuality(int level)
{
    static const char* const names[] = {"", "Low", "Medium", "High"};
    if (level >= 1 && level <= 3) {
        Flash->setQuality2(QString::fromLatin1(names[level]));
        QAction* const view[] = {nullptr, MiMovieQualityLow, MiMovieQualityMedium, MiMovieQualityHigh};
        QAction* const pop[] = {nullptr, MiBackPopQualifyLow, MiBackPopQualifyMedium, MiBackPopQualifyHigh};
        view[level]->setChecked(true);
        pop[level]->setChecked(true);
    }
    m_settings.MovieQuality = static_cast<std::uint8_t>(level);
}

void TFrmMain::MiViewClick()
{
    const QString quality = Flash->Quality2();
    SetMovieQuality(quality == QLatin1String("Medium") ? 2 : quality == QLatin1String("Low") ? 1 : 3);
}

void TFrmMain::MiMovieQualityHighClick()
{
    SetMovieQuality(3);
}

void TFrmMain::MiMovieQualityMediumClick()
{
    SetMovieQuality(2);
}

void TFrmMain::MiMovieQualityLowClick()
{
    SetMovieQuality(1);
}

void TFrmMain::MiZoomClick(int factor)
{
    if (IsMovieLoaded())
        Flash->Zoom(factor);
}

void TFrmMain::MiPicZoomOutClick()
{
    MiZoomClick(50);
}

void TFrmMain::MiPicZoomInClick()
{
    MiZoomClick(200);
}

void TFrmMain::MiPicZoomOriginalClick()
{
    MiZoomClick(0);
}

void TFrmMain::MiBkColorDefaultClick()
{
    MiBkColorDefault->setChecked(true);
    m_settings.DefaultBkColor = true;
    Flash->setBackgroundColor(-1);
}

void TFrmMain::MiBkColorSelectClick()
{
    // The item is a radio item; its check changes only when a colour is chosen.
    MiBkColorSelect->setChecked(!m_settings.DefaultBkColor);
    MiBkColorDefault->setChecked(m_settings.DefaultBkColor);
    const int bgr = m_settings.BkColor;
    const QColor initial(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
    const QColor chosen = QColorDialog::getColor(initial, this);
    if (!chosen.isValid())
        return;
    m_settings.BkColor = chosen.red() | (chosen.green() << 8) | (chosen.blue() << 16);
    m_settings.DefaultBkColor = false;
    MiBkColorSelect->setChecked(true);
    // Settings hold colours as 0x00BBGGRR; the control takes 0xRRGGBB.
    Flash->setBackgroundColor(windowsColorToRgb(m_settings.BkColor));
}

void TFrmMain::MiActiveXMenuClick()
{
    m_settings.BackMenu = 0;
    MiActiveXMenu->setChecked(true);
}

void TFrmMain::MiOwnPopMenuClick()
{
    m_settings.BackMenu = 1;
    MiOwnPopMenu->setChecked(true);
}

void TFrmMain::MiForcePlayClick()
{
    // The menu item has toggled itself already; from elsewhere the setting leads.
    m_settings.ForcePlay = !m_settings.ForcePlay;
    MiForcePlay->setChecked(m_settings.ForcePlay);
}

void TFrmMain::TBtnPlayClick()
{
    if (!IsMovieLoaded())
        ShowOpenDialog();
    else if (((m_playMode == PlayMode::Swf && !Flash->Playing()) || m_playMode == PlayMode::Flv)
        && !m_bars->isChecked(MainFrmBars::Button::Play))
        TogglePlay();
}

void TFrmMain::TBtnPauseClick()
{
    if (IsMovieLoaded() && ((m_playMode == PlayMode::Swf && Flash->Playing()) || m_playMode == PlayMode::Flv)
        && m_bars->isChecked(MainFrmBars::Button::Play))
        TogglePlay();
}

} // namespace velumo
