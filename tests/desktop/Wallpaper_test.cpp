#include "desktop/Wallpaper.h"
#include "tests/desktop/DesktopFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QUrl>

#include <gtest/gtest.h>

namespace velumo {
namespace {

// xfconf-query as far as the wallpaper uses it, keeping the properties in $FAKE_XFCONF_STORE
// as "property<TAB>value" lines. With $FAKE_XFCONF_FORGET set it answers every write with
// success and keeps nothing.
const QByteArray kFakeXfconf = R"SH(#!/bin/sh
PATH=/usr/bin:/bin
store="$FAKE_XFCONF_STORE"
tab=$(printf '\t')
prop=; value=; list=0; new=0; set=0
while [ $# -gt 0 ]; do
  case "$1" in
    -c|-t) shift ;;
    -l) list=1 ;;
    -n) new=1 ;;
    -p) shift; prop="$1" ;;
    -s) shift; value="$1"; set=1 ;;
  esac
  shift
done
touch "$store"
if [ $list = 1 ]; then cut -f1 "$store"; exit 0; fi
if [ $set = 1 ]; then
  [ -n "$FAKE_XFCONF_FORGET" ] && exit 0
  if ! grep -q "^$prop$tab" "$store" && [ $new = 0 ]; then echo "no property $prop" >&2; exit 1; fi
  grep -v "^$prop$tab" "$store" > "$store.new"
  printf '%s\t%s\n' "$prop" "$value" >> "$store.new"
  mv "$store.new" "$store"
  exit 0
fi
line=$(grep "^$prop$tab" "$store") || { echo "no property $prop" >&2; exit 1; }
printf '%s\n' "${line#*$tab}"
)SH";

// A root-window tool that writes its arguments to $FAKE_LOG and ends with $FAKE_EXIT.
const QByteArray kFakeRootTool = R"SH(#!/bin/sh
PATH=/usr/bin:/bin
printf '%s\n' "$@" > "$FAKE_LOG.$(basename "$0")"
exit "${FAKE_EXIT:-0}"
)SH";

class WallpaperTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QImage picture(16, 16, QImage::Format_RGB32);
        picture.fill(Qt::green);
        m_picture = m_home.path(QStringLiteral("VLM Desktop.BMP"));
        ASSERT_TRUE(picture.save(m_picture, "BMP"));
        QDir().mkpath(m_home.path(QStringLiteral("bin")));
    }

    // The environment of a desktop: the private home, the keyfile backend of gsettings (no
    // session bus needed) and the fake tools in front of PATH.
    QProcessEnvironment desktop(const char* name, bool systemPath = true) const
    {
        QProcessEnvironment environment = m_home.environment();
        environment.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QString::fromLatin1(name));
        environment.insert(QStringLiteral("GSETTINGS_BACKEND"), QStringLiteral("keyfile"));
        environment.insert(QStringLiteral("FAKE_XFCONF_STORE"), m_home.path(QStringLiteral("xfconf")));
        environment.insert(QStringLiteral("FAKE_LOG"), m_home.path(QStringLiteral("log")));
        const QString bin = m_home.path(QStringLiteral("bin"));
        environment.insert(QStringLiteral("PATH"),
            systemPath ? bin + QLatin1Char(':') + environment.value(QStringLiteral("PATH")) : bin);
        return environment;
    }

    QString gsettingsGet(const QProcessEnvironment& environment, const char* schema, const char* key) const
    {
        const ToolRun run = ToolRunner(environment)
                                .run(QStringLiteral("gsettings"),
                                    {QStringLiteral("get"), QString::fromLatin1(schema), QString::fromLatin1(key)});
        return QString::fromUtf8(run.output).trimmed();
    }

    void installTool(const char* name, const QByteArray& script) const
    {
        m_home.write(QStringLiteral("bin/") + QString::fromLatin1(name), script, 0755);
    }

    test::PrivateHome m_home;
    QString m_picture;
};

TEST_F(WallpaperTest, GnomeAndBudgieGetThePictureAndTheStyleThroughGSettings)
{
    if (ToolRunner().find(QStringLiteral("gsettings")).isEmpty())
        GTEST_SKIP() << "gsettings is not installed (Debian package libglib2.0-bin)";
    const QString uri
        = QLatin1Char('\'') + QUrl::fromLocalFile(m_picture).toString(QUrl::FullyEncoded) + QLatin1Char('\'');
    const std::pair<int, const char*> styles[] = {{0, "'centered'"}, {1, "'wallpaper'"}, {2, "'stretched'"}};
    for (const char* name : {"GNOME", "Budgie:GNOME", "ubuntu:GNOME"}) {
        for (const auto& [style, option] : styles) {
            const QProcessEnvironment environment = desktop(name);
            const Result<WallpaperMethod> applied = ApplyWallpaper(m_picture, style, ToolRunner(environment));
            ASSERT_TRUE(applied.ok()) << name << ": " << applied.error().message;
            EXPECT_EQ(*applied, WallpaperMethod::GnomeSettings);
            EXPECT_EQ(gsettingsGet(environment, "org.gnome.desktop.background", "picture-uri"), uri);
            EXPECT_EQ(gsettingsGet(environment, "org.gnome.desktop.background", "picture-options"),
                QString::fromLatin1(option));
        }
    }
    // The keyfile the backend keeps, in the private config folder.
    const std::optional<QByteArray> keyfile = m_home.read(QStringLiteral(".config/glib-2.0/settings/keyfile"));
    ASSERT_TRUE(keyfile.has_value());
    EXPECT_TRUE(keyfile->contains("[org/gnome/desktop/background]"));
    EXPECT_TRUE(keyfile->contains("picture-options='stretched'"));
}

TEST_F(WallpaperTest, APathWithQuotesAndBackslashesReadsBackAsWritten)
{
    if (ToolRunner().find(QStringLiteral("gsettings")).isEmpty())
        GTEST_SKIP() << "gsettings is not installed (Debian package libglib2.0-bin)";
    const QString odd = m_home.path(QStringLiteral("it's a \\\"dir\"/壁纸.bmp"));
    QDir().mkpath(QFileInfo(odd).absolutePath());
    ASSERT_TRUE(QFile::copy(m_picture, odd));
    const QProcessEnvironment environment = desktop("GNOME");
    const Result<WallpaperMethod> applied = ApplyWallpaper(odd, 0, ToolRunner(environment));
    ASSERT_TRUE(applied.ok()) << applied.error().message;
    const QString printed = gsettingsGet(environment, "org.gnome.desktop.background", "picture-uri");
    EXPECT_TRUE(printed.contains(QUrl::fromLocalFile(odd).toString(QUrl::FullyEncoded))) << printed.toStdString();
}

TEST_F(WallpaperTest, GSettingsThatKeepsNothingIsAnError)
{
    if (ToolRunner().find(QStringLiteral("gsettings")).isEmpty())
        GTEST_SKIP() << "gsettings is not installed (Debian package libglib2.0-bin)";
    // The memory backend forgets a value when gsettings ends, as dconf does without a session bus.
    QProcessEnvironment environment = desktop("GNOME");
    environment.insert(QStringLiteral("GSETTINGS_BACKEND"), QStringLiteral("memory"));
    const Result<WallpaperMethod> applied = ApplyWallpaper(m_picture, 0, ToolRunner(environment));
    ASSERT_FALSE(applied.ok());
    EXPECT_TRUE(QString::fromStdString(applied.error().message).startsWith(QStringLiteral("无法设置桌面壁纸")));
}

TEST_F(WallpaperTest, ADesktopWhoseSchemaIsMissingSaysSo)
{
    if (ToolRunner().find(QStringLiteral("gsettings")).isEmpty())
        GTEST_SKIP() << "gsettings is not installed (Debian package libglib2.0-bin)";
    const std::pair<const char*, const char*> desktops[]
        = {{"X-Cinnamon", "org.cinnamon.desktop.background"}, {"MATE", "org.mate.background"}};
    for (const auto& [name, schema] : desktops) {
        const QProcessEnvironment environment = desktop(name);
        if (ToolRunner(environment)
                .run(QStringLiteral("gsettings"), {QStringLiteral("list-keys"), QString::fromLatin1(schema)})
                .succeeded()) {
            const Result<WallpaperMethod> applied = ApplyWallpaper(m_picture, 1, ToolRunner(environment));
            EXPECT_TRUE(applied.ok()) << name;
            continue;
        }
        const Result<WallpaperMethod> applied = ApplyWallpaper(m_picture, 1, ToolRunner(environment));
        ASSERT_FALSE(applied.ok()) << name;
        EXPECT_NE(applied.error().message.find(schema), std::string::npos) << applied.error().message;
    }
}

// The two keys of each desktop's background schema, compiled into a private schema folder.
const QByteArray kBackgroundSchemas = R"XML(<?xml version="1.0" encoding="UTF-8"?>
<schemalist>
  <schema id="org.cinnamon.desktop.background" path="/org/cinnamon/desktop/background/">
    <key name="picture-uri" type="s"><default>''</default></key>
    <key name="picture-options" type="s"><default>'zoom'</default></key>
  </schema>
  <schema id="org.mate.background" path="/org/mate/desktop/background/">
    <key name="picture-filename" type="s"><default>''</default></key>
    <key name="picture-options" type="s"><default>'zoom'</default></key>
  </schema>
</schemalist>
)XML";

TEST_F(WallpaperTest, CinnamonAndMateUseTheirOwnSchemas)
{
    const QString compiler = ToolRunner().find(QStringLiteral("glib-compile-schemas"));
    if (ToolRunner().find(QStringLiteral("gsettings")).isEmpty() || compiler.isEmpty())
        GTEST_SKIP() << "gsettings or glib-compile-schemas is not installed (Debian package libglib2.0-bin)";
    m_home.write(QStringLiteral("schemas/velumo-test.gschema.xml"), kBackgroundSchemas);
    ASSERT_TRUE(ToolRunner().run(compiler, {m_home.path(QStringLiteral("schemas"))}).succeeded());
    const QString odd = m_home.path(QStringLiteral("it's \\ \"here\".bmp"));
    ASSERT_TRUE(QFile::copy(m_picture, odd));

    struct Case {
        const char* desktop;
        const char* schema;
        const char* pictureKey;
        QString picture;
        WallpaperMethod method;
    };
    const Case cases[] = {
        {"X-Cinnamon", "org.cinnamon.desktop.background", "picture-uri",
            QUrl::fromLocalFile(odd).toString(QUrl::FullyEncoded), WallpaperMethod::CinnamonSettings},
        {"MATE", "org.mate.background", "picture-filename", odd, WallpaperMethod::MateSettings},
    };
    for (const Case& c : cases) {
        QProcessEnvironment environment = desktop(c.desktop);
        environment.insert(QStringLiteral("GSETTINGS_SCHEMA_DIR"), m_home.path(QStringLiteral("schemas")));
        const Result<WallpaperMethod> applied = ApplyWallpaper(odd, 1, ToolRunner(environment));
        ASSERT_TRUE(applied.ok()) << c.desktop << ": " << applied.error().message;
        EXPECT_EQ(*applied, c.method);
        const ToolRun picture
            = ToolRunner(environment)
                  .run(QStringLiteral("gsettings"),
                      {QStringLiteral("get"), QString::fromLatin1(c.schema), QString::fromLatin1(c.pictureKey)});
        // gsettings prints the string in GVariant text: quoted, with backslashes before ' " and \.
        QString expected = c.picture;
        expected.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
        expected.replace(QLatin1Char('"'), QStringLiteral("\\\""));
        EXPECT_EQ(QString::fromUtf8(picture.output).trimmed(), QLatin1Char('"') + expected + QLatin1Char('"'))
            << c.desktop;
        EXPECT_EQ(gsettingsGet(environment, c.schema, "picture-options"), QStringLiteral("'wallpaper'")) << c.desktop;
    }
}

TEST_F(WallpaperTest, XfceGetsEveryMonitorThroughXfconf)
{
    installTool("xfconf-query", kFakeXfconf);
    m_home.write(QStringLiteral("xfconf"),
        "/backdrop/screen0/monitorVirtual1/workspace0/last-image\t/old.png\n"
        "/backdrop/screen0/monitorVirtual1/workspace0/image-style\t5\n"
        "/backdrop/screen0/monitorHDMI-1/workspace0/last-image\t/old.png\n"
        "/backdrop/single-workspace-mode\ttrue\n");
    const Result<WallpaperMethod> applied = ApplyWallpaper(m_picture, 2, ToolRunner(desktop("XFCE")));
    ASSERT_TRUE(applied.ok()) << applied.error().message;
    EXPECT_EQ(*applied, WallpaperMethod::Xfconf);
    const QString store = QString::fromUtf8(*m_home.read(QStringLiteral("xfconf")));
    for (const char* monitor : {"monitorVirtual1", "monitorHDMI-1"}) {
        const QString prefix = QStringLiteral("/backdrop/screen0/%1/workspace0/").arg(QString::fromLatin1(monitor));
        EXPECT_TRUE(store.contains(prefix + QStringLiteral("last-image\t") + m_picture + QLatin1Char('\n'))) << monitor;
        // Xfce's 3 is stretched; a missing style property is created.
        EXPECT_TRUE(store.contains(prefix + QStringLiteral("image-style\t3\n"))) << monitor;
    }
    EXPECT_TRUE(store.contains(QStringLiteral("/backdrop/single-workspace-mode\ttrue\n")));
}

TEST_F(WallpaperTest, XfceWithoutBackdropsGetsTheFirstMonitorsAndAForgetfulXfconfIsAnError)
{
    installTool("xfconf-query", kFakeXfconf);
    ASSERT_TRUE(ApplyWallpaper(m_picture, 0, ToolRunner(desktop("XFCE"))).ok());
    const QString store = QString::fromUtf8(*m_home.read(QStringLiteral("xfconf")));
    EXPECT_TRUE(store.contains(QStringLiteral("/backdrop/screen0/monitor0/workspace0/last-image\t") + m_picture));
    EXPECT_TRUE(store.contains(QStringLiteral("/backdrop/screen0/monitor0/workspace0/image-style\t1")));

    QProcessEnvironment forgetful = desktop("XFCE");
    forgetful.insert(QStringLiteral("FAKE_XFCONF_FORGET"), QStringLiteral("1"));
    QFile::remove(m_home.path(QStringLiteral("xfconf")));
    EXPECT_FALSE(ApplyWallpaper(m_picture, 0, ToolRunner(forgetful)).ok());
}

TEST_F(WallpaperTest, OtherDesktopsUseFehOrElseXwallpaper)
{
    installTool("feh", kFakeRootTool);
    installTool("xwallpaper", kFakeRootTool);
    const Result<WallpaperMethod> byFeh = ApplyWallpaper(m_picture, 1, ToolRunner(desktop("i3", false)));
    ASSERT_TRUE(byFeh.ok()) << byFeh.error().message;
    EXPECT_EQ(*byFeh, WallpaperMethod::Feh);
    EXPECT_EQ(*m_home.read(QStringLiteral("log.feh")), "--no-fehbg\n--bg-tile\n" + m_picture.toUtf8() + '\n');

    QFile::remove(m_home.path(QStringLiteral("bin/feh")));
    const Result<WallpaperMethod> byXwallpaper = ApplyWallpaper(m_picture, 2, ToolRunner(desktop("", false)));
    ASSERT_TRUE(byXwallpaper.ok()) << byXwallpaper.error().message;
    EXPECT_EQ(*byXwallpaper, WallpaperMethod::Xwallpaper);
    EXPECT_EQ(*m_home.read(QStringLiteral("log.xwallpaper")), "--stretch\n" + m_picture.toUtf8() + '\n');
}

TEST_F(WallpaperTest, DesktopsThatCoverTheRootWindowUseTheirOwnProgramAndNeverFeh)
{
    installTool("feh", kFakeRootTool);
    struct Case {
        const char* desktop;
        const char* program;
        int style;
        WallpaperMethod method;
        QByteArray arguments;
    };
    const Case cases[] = {
        {"KDE", "plasma-apply-wallpaperimage", 2, WallpaperMethod::Plasma, m_picture.toUtf8() + '\n'},
        {"LXDE", "pcmanfm", 1, WallpaperMethod::Pcmanfm,
            "--set-wallpaper=" + m_picture.toUtf8() + "\n--wallpaper-mode=tile\n"},
        {"LXQt", "pcmanfm-qt", 0, WallpaperMethod::Pcmanfm,
            "--set-wallpaper=" + m_picture.toUtf8() + "\n--wallpaper-mode=center\n"},
    };
    for (const Case& c : cases) {
        const QString program = QString::fromLatin1(c.program);
        // Without the desktop's program the answer is an error naming it, not feh's success.
        const Result<WallpaperMethod> missing
            = ApplyWallpaper(m_picture, c.style, ToolRunner(desktop(c.desktop, false)));
        ASSERT_FALSE(missing.ok()) << c.desktop;
        EXPECT_TRUE(QString::fromStdString(missing.error().message).contains(program)) << c.desktop;

        installTool(c.program, kFakeRootTool);
        const Result<WallpaperMethod> applied
            = ApplyWallpaper(m_picture, c.style, ToolRunner(desktop(c.desktop, false)));
        ASSERT_TRUE(applied.ok()) << c.desktop << ": " << applied.error().message;
        EXPECT_EQ(*applied, c.method);
        EXPECT_EQ(*m_home.read(QStringLiteral("log.") + program), c.arguments);
    }
    EXPECT_FALSE(m_home.exists(QStringLiteral("log.feh")));
}

TEST_F(WallpaperTest, NoToolOrAFailingOneGivesAClearMessage)
{
    const Result<WallpaperMethod> none = ApplyWallpaper(m_picture, 0, ToolRunner(desktop("i3", false)));
    ASSERT_FALSE(none.ok());
    EXPECT_NE(none.error().message.find("feh"), std::string::npos);

    installTool("feh", kFakeRootTool);
    QProcessEnvironment failing = desktop("i3", false);
    failing.insert(QStringLiteral("FAKE_EXIT"), QStringLiteral("1"));
    const Result<WallpaperMethod> failed = ApplyWallpaper(m_picture, 0, ToolRunner(failing));
    ASSERT_FALSE(failed.ok());
    EXPECT_TRUE(QString::fromStdString(failed.error().message).contains(QStringLiteral("feh 未能设置壁纸")));

    // Xfce without its tool is no success either.
    EXPECT_FALSE(ApplyWallpaper(m_picture, 0, ToolRunner(desktop("XFCE", false))).ok());
    EXPECT_FALSE(ApplyWallpaper(m_home.path(QStringLiteral("none.bmp")), 0, ToolRunner(desktop("i3", false))).ok());
    EXPECT_FALSE(ApplyWallpaper(m_picture, 3, ToolRunner(desktop("i3", false))).ok());
}

} // namespace
} // namespace velumo
