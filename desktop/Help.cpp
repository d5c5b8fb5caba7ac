#include "desktop/Help.h"

#include "desktop/HelpContacts.h"
#include "desktop/Resources.h"
#include "platform/AtomicFile.h"
#include "platform/DesktopOpen.h"
#include "platform/PrivateTempFolder.h"
#include "resources/Resources.h"

#include <QDesktopServices>
#include <QFile>
#include <QUrlQuery>

namespace velumo::Help {

namespace {

Result<QString> writeText(const QString& resourcePath, const QString& fileName)
{
    const QByteArray stored = embeddedResource(resourcePath);
    if (stored.isEmpty())
        return makeError(ErrorKind::NotFound, "no embedded file " + resourcePath.toStdString());
    QString text = QString::fromUtf8(stored);
    text.replace(QStringLiteral("@VERSION@"), HelpContacts::build().version);
    // The one atomic file of every output: whole or not at all, never through a link.
    const Status written = platform::writeFileAtomically(fileName, text.toUtf8());
    if (!written.ok())
        return makeError(ErrorKind::Io, "cannot write " + written.error().message);
    return fileName;
}

Status openInViewer(const Result<QString>& written, const FileOpener& open)
{
    if (!written.ok())
        return written.error();
    // Once a viewer has started, its own failures are the desktop's business.
    const bool started = open ? open(written.value()) : platform::openLocalFile(written.value());
    if (!started)
        return makeError(ErrorKind::Io,
            QStringLiteral("没有找到打开此文件的程序：\n%1").arg(written.value()).toUtf8().toStdString());
    return {};
}

} // namespace

Result<QString> writeHelpText(const QString& tempFolder)
{
    return writeText(EmbeddedNames::kHelpText, tempFolder + QString::fromUtf16(platform::kHelpTextName));
}

Result<QString> writeUpdateLog(const QString& tempFolder)
{
    return writeText(EmbeddedNames::kUpdateLog, tempFolder + QString::fromUtf16(platform::kUpdateLogName));
}

Status openHelpText(const QString& tempFolder, const FileOpener& open)
{
    return openInViewer(writeHelpText(tempFolder), open);
}

Status openUpdateLog(const QString& tempFolder, const FileOpener& open)
{
    return openInViewer(writeUpdateLog(tempFolder), open);
}

QUrl mailTarget(const QString& subject)
{
    const HelpContacts& contacts = HelpContacts::build();
    if (contacts.mail.isEmpty())
        return {};
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(contacts.mail);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("subject"), subject);
    query.addQueryItem(QStringLiteral("body"), QStringLiteral("(VLM") + contacts.version + QLatin1Char(')'));
    url.setQuery(query);
    return url;
}

bool hasMailAddress()
{
    return !HelpContacts::build().mail.isEmpty();
}

bool hasDownloadPage()
{
    return !HelpContacts::build().downloadUrl.isEmpty();
}

bool tellBug()
{
    const QUrl url = mailTarget(kBugSubject);
    return url.isValid() && QDesktopServices::openUrl(url);
}

bool giveAdvice()
{
    const QUrl url = mailTarget(kAdviceSubject);
    return url.isValid() && QDesktopServices::openUrl(url);
}

bool getNewVersion()
{
    return hasDownloadPage() && platform::openUrl(HelpContacts::build().downloadUrl);
}

} // namespace velumo::Help
