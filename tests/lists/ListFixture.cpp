#include "tests/lists/ListFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <stdexcept>

namespace velumo::test {

void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write test file " + path.toStdString());
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

void writeProjector(const QString& path)
{
    QByteArray bytes("MZ-shell-bytes");
    const QByteArray movie("FWS\x06\x15\x00\x00\x00", 8);
    bytes += movie;
    bytes += QByteArray("\x56\x34\x12\xFA", 4);
    const quint32 length = static_cast<quint32>(movie.size());
    for (int i = 0; i < 4; ++i)
        bytes += static_cast<char>((length >> (8 * i)) & 0xFF);
    writeFile(path, bytes);
}

} // namespace velumo::test
