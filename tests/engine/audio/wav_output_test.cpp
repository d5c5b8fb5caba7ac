// The offline output: the mix pulled in steps into a WAV file.
#include "engine/audio/Mixer.h"
#include "engine/audio/WavFileOutput.h"

#include "tests/support/ToneSound.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

namespace en = velumo::engine;

namespace {

TEST(WavFileOutput, writesAHeaderAndTheMixedSamples)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("out.wav");
    const velumo::test::ToneSound tone(300);
    en::Mixer mixer;
    mixer.startSound(1, tone.data, {});
    en::WavFileOutput output;
    ASSERT_TRUE(output.open(path).ok());
    ASSERT_TRUE(output.start(mixer).ok());
    ASSERT_TRUE(output.render(100).ok());
    ASSERT_TRUE(output.render(400).ok());
    ASSERT_TRUE(output.finish().ok());
    EXPECT_EQ(output.framesWritten(), 500u);

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray wav = file.readAll();
    ASSERT_EQ(wav.size(), 44 + 500 * 4);
    EXPECT_EQ(wav.left(4), "RIFF");
    EXPECT_EQ(wav.mid(8, 8), "WAVEfmt ");
    EXPECT_EQ(wav.mid(36, 4), "data");
    auto u32 = [&](int at) { return qFromLittleEndian<quint32>(wav.constData() + at); };
    auto u16 = [&](int at) { return qFromLittleEndian<quint16>(wav.constData() + at); };
    EXPECT_EQ(u32(4), 36u + 2000);
    EXPECT_EQ(u16(20), 1);
    EXPECT_EQ(u16(22), 2);
    EXPECT_EQ(u32(24), 44100u);
    EXPECT_EQ(u32(28), 44100u * 4);
    EXPECT_EQ(u16(32), 4);
    EXPECT_EQ(u16(34), 16);
    EXPECT_EQ(u32(40), 2000u);
    const auto sample = [&](int frame, int channel) { return static_cast<qint16>(u16(44 + frame * 4 + channel * 2)); };
    EXPECT_EQ(sample(0, 0), -15000);
    EXPECT_EQ(sample(150, 1), -velumo::test::ToneSound::left(150));
    EXPECT_EQ(sample(299, 0), velumo::test::ToneSound::left(299));
    EXPECT_EQ(sample(300, 0), 0);
    EXPECT_EQ(sample(499, 1), 0);
}

// The file appears whole at finish(); a link at its name is replaced and its target untouched.
TEST(WavFileOutput, appearsAtTheEndAndNeverWritesThroughALink)
{
    QTemporaryDir dir;
    const QString victim = dir.filePath("victim.txt");
    QFile file(victim);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("keep me");
    file.close();
    const QString out = dir.filePath("out.wav");
    ASSERT_TRUE(QFile::link(victim, out));
    en::WavFileOutput output;
    ASSERT_TRUE(output.open(out).ok());
    ASSERT_TRUE(output.render(100).ok());
    EXPECT_TRUE(QFileInfo(out).isSymLink());
    ASSERT_TRUE(output.finish().ok());
    EXPECT_FALSE(QFileInfo(out).isSymLink());
    EXPECT_EQ(QFileInfo(out).size(), 44 + 100 * 4);
    QFile kept(victim);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("keep me"));
}

TEST(WavFileOutput, reportsAFolderThatCannotBeWritten)
{
    en::WavFileOutput output;
    const auto opened = output.open("/proc/no-such-folder/out.wav");
    ASSERT_FALSE(opened.ok());
    EXPECT_EQ(opened.error().kind, velumo::ErrorKind::Io);
    EXPECT_FALSE(output.render(10).ok());
}

} // namespace
