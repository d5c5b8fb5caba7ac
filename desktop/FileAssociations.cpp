#include "desktop/FileAssociations.h"

#include "desktop/MimeAppsList.h"
#include "desktop/XdgFolders.h"
#include "platform/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <array>

namespace velumo {

namespace {

constexpr std::array<LinkedTypeInfo, 3> kTypes = {{
    {"swf", "QNVLM", "Flash 影片", "用VLM打开", "velumo-swf", "application/x-shockwave-flash"},
    {"flv", "VLMFLV", "FlashVideo", "用VLM打开", "velumo-flv", "video/x-flv"},
    {"plt", "VLMLst", "VLM播放列表", "加载到VLM", "velumo-plt", "application/x-velumo-playlist"},
}};

const QString kDefaults = QStringLiteral("Default Applications");
const QString kAdded = QStringLiteral("Added Associations");
const QString kRemoved = QStringLiteral("Removed Associations");

QString utf8(const char* text)
{
    return QString::fromUtf8(text);
}

Result<QByteArray> readWhole(const QString& path)
{
    QFile file(path);
    if (!file.exists())
        return QByteArray();
    if (!file.open(QIODevice::ReadOnly))
        return makeError(ErrorKind::Io,
            QFile::encodeName(path).toStdString() + ": cannot read: " + file.errorString().toStdString());
    return file.readAll();
}

Status writeInFolder(const QString& path, const QByteArray& bytes)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return makeError(ErrorKind::Io, QFile::encodeName(path).toStdString() + ": cannot create its folder");
    return platform::writeFileAtomically(path, bytes);
}

QString xmlEscaped(const QString& text)
{
    return text.toHtmlEscaped();
}

} // namespace

const LinkedTypeInfo& linkedTypeInfo(LinkedType type)
{
    return kTypes[std::size_t(type)];
}

QString desktopExecValue(const QString& program)
{
    // Reserved characters make the program an argument in double quotes, inside which ", `, $
    // and \ take a backslash.
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    bool quote = program.isEmpty();
    for (const QChar c : program)
        quote = quote || reserved.contains(c);
    QString argument;
    if (quote) {
        argument = QStringLiteral("\"");
        for (const QChar c : program) {
            if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
                argument += QLatin1Char('\\');
            argument += c;
        }
        argument += QLatin1Char('"');
    } else {
        argument = program;
    }
    // A literal % is written twice, so no file name can turn into a field code.
    argument.replace(QLatin1Char('%'), QStringLiteral("%%"));
    // Then the escapes of every string value of the file.
    QString value;
    for (const QChar c : argument) {
        if (c == QLatin1Char('\\'))
            value += QStringLiteral("\\\\");
        else if (c == QLatin1Char('\n'))
            value += QStringLiteral("\\n");
        else if (c == QLatin1Char('\t'))
            value += QStringLiteral("\\t");
        else if (c == QLatin1Char('\r'))
            value += QStringLiteral("\\r");
        else
            value += c;
    }
    return value + QStringLiteral(" %f");
}

FileAssociations::FileAssociations(QString executable, ToolRunner tools)
    : m_executable(std::move(executable))
    , m_tools(std::move(tools))
{
}

QString FileAssociations::desktopId(LinkedType type)
{
    return utf8(linkedTypeInfo(type).className) + QStringLiteral(".desktop");
}

QString FileAssociations::desktopEntryPath(LinkedType type)
{
    return XdgFolders::dataHome() + QStringLiteral("/applications/") + desktopId(type);
}

QString FileAssociations::mimePackagePath(LinkedType type)
{
    return XdgFolders::dataHome() + QStringLiteral("/mime/packages/") + utf8(linkedTypeInfo(type).className)
        + QStringLiteral(".xml");
}

QString FileAssociations::mimeAppsPath()
{
    return XdgFolders::configHome() + QStringLiteral("/mimeapps.list");
}

QByteArray FileAssociations::desktopEntryText(LinkedType type) const
{
    const LinkedTypeInfo& info = linkedTypeInfo(type);
    QString text = QStringLiteral("[Desktop Entry]\n"
                                  "Type=Application\n"
                                  "Version=1.0\n");
    text += QStringLiteral("Name=") + utf8(info.verb) + QLatin1Char('\n');
    text += QStringLiteral("Comment=") + utf8(info.description) + QLatin1Char('\n');
    text += QStringLiteral("Exec=") + desktopExecValue(m_executable) + QLatin1Char('\n');
    text += QStringLiteral("Icon=") + utf8(info.iconName) + QLatin1Char('\n');
    text += QStringLiteral("MimeType=") + utf8(info.mimeType) + QStringLiteral(";\n");
    // An opener of one type, not a program of its own in the menus.
    text += QStringLiteral("NoDisplay=true\n"
                           "Terminal=false\n");
    return text.toUtf8();
}

QByteArray FileAssociations::mimePackageText(LinkedType type)
{
    const LinkedTypeInfo& info = linkedTypeInfo(type);
    QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                  "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n");
    text += QStringLiteral("  <mime-type type=\"%1\">\n").arg(utf8(info.mimeType));
    text += QStringLiteral("    <comment>%1</comment>\n").arg(xmlEscaped(utf8(info.description)));
    text += QStringLiteral("    <icon name=\"%1\"/>\n").arg(utf8(info.iconName));
    // List files are text; the glob matches any case of the extension.
    if (type == LinkedType::Plt)
        text += QStringLiteral("    <sub-class-of type=\"text/plain\"/>\n");
    text += QStringLiteral("    <glob pattern=\"*.%1\"/>\n").arg(utf8(info.extension));
    text += QStringLiteral("  </mime-type>\n"
                           "</mime-info>\n");
    return text.toUtf8();
}

void FileAssociations::updateCaches(bool reportFailure, Status& status) const
{
    const QString data = XdgFolders::dataHome();
    const std::pair<QString, QString> tools[] = {
        {QStringLiteral("update-desktop-database"), data + QStringLiteral("/applications")},
        {QStringLiteral("update-mime-database"), data + QStringLiteral("/mime")},
    };
    for (const auto& [tool, folder] : tools) {
        if (m_tools.find(tool).isEmpty() || !QFileInfo(folder).isDir())
            continue;
        const ToolRun run = m_tools.run(tool, {folder});
        if (!run.succeeded() && reportFailure && status.ok())
            status = makeError(ErrorKind::Io,
                tool.toStdString() + " " + QFile::encodeName(folder).toStdString()
                    + " failed: " + QString::fromUtf8(run.errors).trimmed().toStdString());
    }
}

Status FileAssociations::registerType(LinkedType type)
{
    const QString mimeType = utf8(linkedTypeInfo(type).mimeType);
    const QString id = desktopId(type);
    VELUMO_TRY(writeInFolder(desktopEntryPath(type), desktopEntryText(type)));
    VELUMO_TRY(writeInFolder(mimePackagePath(type), mimePackageText(type)));

    VELUMO_TRY_ASSIGN(const QByteArray old, readWhole(mimeAppsPath()));
    MimeAppsList list = MimeAppsList::parse(old);
    list.putFirst(kDefaults, mimeType, id);
    list.putFirst(kAdded, mimeType, id);
    list.remove(kRemoved, mimeType, id);
    VELUMO_TRY(writeInFolder(mimeAppsPath(), list.text()));

    Status status;
    updateCaches(true, status);
    return status;
}

void FileAssociations::unregisterType(LinkedType type)
{
    const QString mimeType = utf8(linkedTypeInfo(type).mimeType);
    const QString id = desktopId(type);
    bool changed = QFile::remove(desktopEntryPath(type));
    changed = QFile::remove(mimePackagePath(type)) || changed;

    const Result<QByteArray> old = readWhole(mimeAppsPath());
    if (old.ok() && !old->isEmpty()) {
        MimeAppsList list = MimeAppsList::parse(*old);
        bool edited = list.remove(kDefaults, mimeType, id);
        edited = list.remove(kAdded, mimeType, id) || edited;
        if (edited) {
            // A file that held nothing but our defaults goes with them.
            if (list.isEmpty())
                QFile::remove(mimeAppsPath());
            else
                (void)platform::writeFileAtomically(mimeAppsPath(), list.text());
            changed = true;
        }
    }
    if (changed) {
        Status ignored;
        updateCaches(false, ignored);
    }
}

bool FileAssociations::isRegistered(LinkedType type) const
{
    const Result<QByteArray> entry = readWhole(desktopEntryPath(type));
    if (!entry.ok() || *entry != desktopEntryText(type))
        return false;
    const Result<QByteArray> package = readWhole(mimePackagePath(type));
    if (!package.ok() || *package != mimePackageText(type))
        return false;
    const Result<QByteArray> apps = readWhole(mimeAppsPath());
    if (!apps.ok())
        return false;
    const QStringList defaults = MimeAppsList::parse(*apps).values(kDefaults, utf8(linkedTypeInfo(type).mimeType));
    return !defaults.isEmpty() && defaults.front() == desktopId(type);
}

} // namespace velumo
