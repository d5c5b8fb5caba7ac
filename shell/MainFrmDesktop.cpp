// The window's desktop commands: screenshots of the play area (the capture button, its
// drop-down, the hotkey), the wallpaper, and reset.
#include "shell/MainFrm.h"

#include "common/QtFileNames.h"
#include "desktop/FileAssociations.h"
#include "desktop/PictureFile.h"
#include "desktop/Reset.h"
#include "desktop/SnapNames.h"
#include "desktop/Wallpaper.h"
#include "playback/TShockwaveFlash.h"

#include <QFileDialog>
#include <QMenu>

namespace velumo {

namespace {

// The save dialog's filter: the three formats in the order of their numbers.
const QStringList kPictureFilters = {
    QStringLiteral("BMP Windows Bitmap (*.BMP) (*.bmp *.BMP)"),
    QStringLiteral("JPG JPEG (*.JPG) (*.jpg *.JPG)"),
    QStringLiteral("PNG (*.PNG) (*.png *.PNG)"),
};

} // namespace

void TFrmMain::CapturePicture()
{
    // The engine's picture of the play area at the control's size; a new capture replaces one
    // that was never used.
    m_capture = Flash->currentFrameImage().convertToFormat(QImage::Format_RGB32);
}

Status TFrmMain::SavePicture(const QString& fileName, int format)
{
    if (!m_capture)
        return makeError(ErrorKind::NotFound, "no picture taken");
    const Status written
        = writePictureFile(*m_capture, fileName, pictureFormatFromNumber(format), m_settings.JpgCompressLevel);
    m_capture.reset();
    return written;
}

void TFrmMain::SnapPicture()
{
    if (!IsMovieLoaded())
        return;
    const QString folder = m_settings.PicSavePath;
    if (!ForceFolder(folder)) {
        showError(QStringLiteral("无法创建文件夹 ") + folder);
        return;
    }
    CapturePicture();
    const PictureFormat format = pictureFormatFromNumber(m_settings.Format);
    const Status saved = SavePicture(nextSnapBase(folder) + pictureExtension(format), int(format));
    if (!saved.ok())
        showError(QString::fromStdString(saved.error().describe()));
}

TFrmMain::PictureChoice TFrmMain::askPictureName()
{
    if (m_pictureNameHook)
        return m_pictureNameHook(kPictureFilters.join(QStringLiteral(";;")));
    QString selected = kPictureFilters[0];
    // The list shows each filter's own text ("BMP Windows Bitmap (*.BMP)"); the patterns
    // behind it take both cases of the extension.
    const QString name
        = QFileDialog::getSaveFileName(this, QString(), QString(), kPictureFilters.join(QStringLiteral(";;")),
            &selected, QFileDialog::DontConfirmOverwrite | QFileDialog::HideNameFilterDetails);
    // The dialog names the chosen filter by its shown text, the part before the patterns.
    for (int i = 0; i < kPictureFilters.size(); ++i)
        if (!selected.isEmpty() && kPictureFilters[i].startsWith(selected))
            return {name, i + 1};
    return {name, 0};
}

void TFrmMain::MiPicSaveAsClick()
{
    if (!IsMovieLoaded())
        return;
    const bool wasPlaying = Flash->Playing();
    Flash->setPlaying(false);
    const PictureChoice choice = askPictureName();
    if (!choice.name.isEmpty()) {
        // The extension goes after whatever was typed, also after one of its own.
        const PictureFormat format = choice.filterIndex == 1 ? PictureFormat::Bmp
            : choice.filterIndex == 3                        ? PictureFormat::Png
                                                             : PictureFormat::Jpeg;
        if (!m_capture)
            CapturePicture();
        const Status saved = SavePicture(choice.name + pictureExtension(format), int(format));
        if (!saved.ok())
            showError(QString::fromStdString(saved.error().describe()));
    }
    Flash->setPlaying(wasPlaying);
}

QString TFrmMain::wallpaperPath() const
{
    return m_paths.location.dataFolder + QStringLiteral("VLM Desktop.BMP");
}

void TFrmMain::SetWallpaperPicture(int style)
{
    if (!m_capture)
        CapturePicture();
    const Status written = SavePicture(wallpaperPath(), int(PictureFormat::Bmp));
    if (!written.ok()) {
        showError(QString::fromStdString(written.error().describe()));
        return;
    }
    const Result<WallpaperMethod> applied = ApplyWallpaper(wallpaperPath(), style);
    if (!applied.ok())
        showError(QString::fromStdString(applied.error().message));
}

void TFrmMain::MiWallPicCenterClick()
{
    SetWallpaperPicture(int(WallpaperStyle::Center));
}

void TFrmMain::MiWallPicSpreadClick()
{
    SetWallpaperPicture(int(WallpaperStyle::Tile));
}

void TFrmMain::MiWallPicStretchClick()
{
    SetWallpaperPicture(int(WallpaperStyle::Stretch));
}

void TFrmMain::CaptureDownMenuPopup()
{
    // Taken whether or not a movie plays: the wallpaper entries also take the idle picture.
    CapturePicture();
}

void TFrmMain::MiResetClick()
{
    if (!askOkCancel(QStringLiteral("确定要清除程序产生的所有临时文件和注册表项吗?"), QStringLiteral("提示")))
        return;
    ResetDesktop(*m_associations, *m_saverReset, m_paths.tempFolder);
}

void TFrmMain::setSaverReset(std::unique_ptr<SaverReset> saver)
{
    m_saverReset = std::move(saver);
}

} // namespace velumo
