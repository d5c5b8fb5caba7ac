#include "engine/avm1/LocalFiles.h"

#include "common/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace velumo::engine::avm1 {

std::optional<std::string> readMovieRelativeFile(const std::string& movieUrl, std::string_view url)
{
    constexpr qint64 kMaxBytes = 64 << 20;
    const QUrl base(QString::fromStdString(movieUrl));
    const QUrl resolved = base.resolved(QUrl(QString::fromUtf8(url.data(), qsizetype(url.size()))));
    if (!resolved.isLocalFile())
        return std::nullopt;
    QFile file(resolved.toLocalFile());
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxBytes)
        return std::nullopt;
    QByteArray bytes = file.readAll();
    return std::string(bytes.constData(), std::size_t(bytes.size()));
}

std::string sharedObjectFile(
    const std::string& folder, const std::string& movieUrl, std::string_view localPath, std::string_view name)
{
    if (folder.empty())
        return {};
    QString where = localPath.empty() ? QUrl(QString::fromStdString(movieUrl)).path()
                                      : QString::fromUtf8(localPath.data(), qsizetype(localPath.size()));
    QString file = QDir(QString::fromStdString(folder)).filePath(QStringLiteral("localhost"));
    for (const QString& part : where.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (part == QLatin1String("..") || part == QLatin1String("."))
            return {};
        file = QDir(file).filePath(part);
    }
    file = QDir(file).filePath(QString::fromUtf8(name.data(), qsizetype(name.size())) + QStringLiteral(".sol"));
    return file.toStdString();
}

std::optional<std::vector<std::uint8_t>> readSharedObjectFile(const std::string& file)
{
    constexpr qint64 kMaxBytes = 16 << 20;
    if (file.empty())
        return std::nullopt;
    QFile in(QString::fromStdString(file));
    if (!in.open(QIODevice::ReadOnly) || in.size() > kMaxBytes)
        return std::nullopt;
    QByteArray bytes = in.readAll();
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

bool writeSharedObjectFile(const std::string& file, std::span<const std::uint8_t> bytes)
{
    if (file.empty())
        return false;
    if (bytes.empty())
        return QFile::remove(QString::fromStdString(file));
    if (!QDir().mkpath(QFileInfo(QString::fromStdString(file)).absolutePath()))
        return false;
    auto out = AtomicFile::create(std::filesystem::path(file));
    if (!out.ok() || !out->stream().write(bytes).ok())
        return false;
    return out->commit().ok();
}

} // namespace velumo::engine::avm1
