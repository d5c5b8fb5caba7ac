// The committed toolbar bitmaps are exactly what the generator draws: running it again into a
// fresh folder gives the same files, byte for byte.
#include "tests/support/TestPaths.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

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

TEST(SkinArt, RegeneratingGivesTheCommittedBytes)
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
        EXPECT_EQ(readAll(out.filePath(name)), readAll(committed + QLatin1Char('/') + name)) << name.toStdString();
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
