// The committed toolbar bitmaps are what the generator draws: running it again into a
// fresh folder gives the same pictures.
#include "tests/support/TestPaths.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList bitmapsUnder(const QString& root)
{
    QStringList files;
    QDirIterator it(root, {QStringLiteral("*.bmp")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(root).relativeFilePath(it.next());
    files.sort();
    return files;
}

// Same size and depth, and every channel within a step or two: QPainter's antialiasing may round
// differently on another processor, which is no change of the drawing.
bool sameDrawing(const QString& freshPath, const QString& committedPath)
{
    const QImage fresh(freshPath);
    const QImage committed(committedPath);
    if (fresh.isNull() || fresh.size() != committed.size() || fresh.depth() != committed.depth())
        return false;
    if (readAll(freshPath) == readAll(committedPath))
        return true;
    for (int y = 0; y < fresh.height(); ++y) {
        for (int x = 0; x < fresh.width(); ++x) {
            const QRgb a = fresh.pixel(x, y);
            const QRgb b = committed.pixel(x, y);
            if (std::abs(qRed(a) - qRed(b)) > 2 || std::abs(qGreen(a) - qGreen(b)) > 2
                || std::abs(qBlue(a) - qBlue(b)) > 2)
                return false;
        }
    }
    return true;
}

TEST(SkinArt, RegeneratingGivesTheCommittedDrawing)
{
    const QString program = velumo::test::binaryDir() + QStringLiteral("/tools/skinart/velumo-skinart");
    ASSERT_TRUE(QFile::exists(program)) << "build the velumo-skinart target first: " << program.toStdString();
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    QProcess run;
    run.start(program, {out.path()});
    ASSERT_TRUE(run.waitForFinished(60000));
    ASSERT_EQ(run.exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();

    const QString committed = velumo::test::sourceDir() + QStringLiteral("/resources/skins");
    const QStringList generated = bitmapsUnder(out.path());
    // Three skins of eighteen bitmaps each, and the page selector strip.
    ASSERT_EQ(generated.size(), 55);
    EXPECT_EQ(generated, bitmapsUnder(committed));
    for (const QString& name : generated)
        EXPECT_TRUE(sameDrawing(out.filePath(name), committed + QLatin1Char('/') + name)) << name.toStdString();
}

TEST(SkinArt, RefusesAnUnwritableFolder)
{
    const QString program = velumo::test::binaryDir() + QStringLiteral("/tools/skinart/velumo-skinart");
    ASSERT_TRUE(QFile::exists(program));
    QTemporaryDir out;
    const QString blocker = out.filePath(QStringLiteral("file"));
    QFile file(blocker);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    QProcess run;
    run.start(program, {blocker});
    ASSERT_TRUE(run.waitForFinished(60000));
    EXPECT_EQ(run.exitCode(), 1);
    EXPECT_FALSE(run.readAllStandardError().isEmpty());
}

} // namespace
