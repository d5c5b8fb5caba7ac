#include "hotkeys/THotKeySys.h"

#include "hotkeys/VirtualKey.h"
#include "platform/IniFile.h"
#include "shell/IniHotKeyStore.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <tuple>

namespace velumo {
namespace {

// The system's registrations as a table; combinations in `held` belong to another program.
struct FakeSystem {
    std::map<int, std::pair<std::uint8_t, std::uint8_t>> registered; // id -> (flags, vk)
    std::set<std::pair<std::uint8_t, std::uint8_t>> held;
    int registerCalls = 0;
};

class FakeGlobalHotKeys : public GlobalHotKeys {
public:
    explicit FakeGlobalHotKeys(FakeSystem& system)
        : m_system(system)
    {
    }
    bool registerKey(int id, std::uint8_t flags, std::uint8_t vk) override
    {
        ++m_system.registerCalls;
        if (m_system.held.count({flags, vk}))
            return false;
        m_system.registered[id] = {flags, vk};
        return true;
    }
    bool unregisterKey(int id) override { return m_system.registered.erase(id) > 0; }
    void press(std::uint8_t vk, std::uint8_t flags) { notifyPressed(vk, flags); }

private:
    FakeSystem& m_system;
};

class HotKeySysTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_path = m_dir.filePath(QStringLiteral("VLM.ini"));
        auto global = std::make_unique<FakeGlobalHotKeys>(m_system);
        m_fake = global.get();
        m_sys = std::make_unique<THotKeySys>(nullptr, std::move(global));
        m_store = std::make_unique<IniHotKeyStore>(IniFile(m_path));
        m_sys->setIniFile(m_store.get());
        for (int i = 0; i < kHotKeyCount; ++i)
            m_sys->setAction(i, [this, i] { m_fired.push_back(i); });
    }
    void writeFile(const QByteArray& bytes)
    {
        QFile file(m_path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    QTemporaryDir m_dir;
    QString m_path;
    FakeSystem m_system;
    FakeGlobalHotKeys* m_fake = nullptr;
    std::unique_ptr<IniHotKeyStore> m_store;
    std::unique_ptr<THotKeySys> m_sys;
    std::vector<int> m_fired;
};

TEST_F(HotKeySysTest, StartsEmptyAndLoadsTheDefaultsFromAFreshFile)
{
    for (int i = 0; i < kHotKeyCount; ++i) {
        EXPECT_EQ(m_sys->ActionIds[i], QString::fromLatin1(kHotKeyActionInfo[i].actionId));
        EXPECT_EQ(m_sys->HotKeyItems[i], (THotKeyItemEx{false, false, {m_sys->ActionIds[i], 0, 0}}));
    }
    m_sys->LoadHotKeys();
    const std::pair<int, int> defaults[] = {{32, 0}, {16468, 10}, {38, 8}, {40, 8}, {188, 0}, {190, 0}, {37, 8},
        {39, 8}, {16455, 10}, {16460, 10}, {16454, 10}, {107, 0}, {109, 0}, {32844, 4}, {32837, 4}, {32852, 4}};
    for (int i = 0; i < kHotKeyCount; ++i) {
        const THotKeyItemEx& item = m_sys->HotKeyItems[i];
        EXPECT_TRUE(item.Enabled);
        EXPECT_FALSE(item.Global);
        EXPECT_EQ(item.Item.HotKey, defaults[i].first) << i;
        EXPECT_EQ(item.Item.Modifiers, defaults[i].second) << i;
    }
    EXPECT_EQ(m_system.registerCalls, 0);
    EXPECT_FALSE(QFile::exists(m_path)); // reading writes nothing
}

TEST_F(HotKeySysTest, ReadsAFileMadeOnWindows)
{
    // CRLF lines, a section in other case, a hexadecimal value, a word, values beyond 16 and 8 bits.
    writeFile("[PlayPause]\r\nEnabled=0\r\nGlobal=1\r\nHotKey=19\r\nModifiers=0\r\n"
              "[stop]\r\nEnabled=1\r\nGlobal=1\r\nHotKey=0x4054\r\nModifiers=10\r\n"
              "[NextFile]\r\nHotKey=abc\r\nModifiers=xyz\r\nGlobal=5\r\n"
              "[FullScreen]\r\nHotKey=70000\r\nModifiers=266\r\n");
    m_sys->ReadItems();
    const auto& items = m_sys->HotKeyItems;
    EXPECT_EQ(items[0], (THotKeyItemEx{false, true, {QStringLiteral("VLMPlayPause"), 19, 0}}));
    EXPECT_EQ(items[1], (THotKeyItemEx{true, true, {QStringLiteral("VLMStop"), 16468, 10}}));
    EXPECT_EQ(items[3], (THotKeyItemEx{true, true, {QStringLiteral("VLMNextFile"), 40, 8}}));
    EXPECT_EQ(items[10].Item.HotKey, 70000 & 0xFFFF);
    EXPECT_EQ(items[10].Item.Modifiers, 10);
    EXPECT_EQ(items[4], (THotKeyItemEx{true, false, {QStringLiteral("VLMPreviousFrame"), 188, 0}}));
}

TEST_F(HotKeySysTest, SaveItemWritesTheFourKeysInOrderAndReadsBack)
{
    m_sys->LoadHotKeys();
    m_sys->HotKeyItems[13] = {false, true, {QStringLiteral("VLMShowList"), 0x6000 | 'Q', 3}};
    ASSERT_TRUE(m_sys->SaveItem(13).ok());
    QFile file(m_path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll()).remove(QLatin1Char('\r'));
    EXPECT_EQ(text.trimmed(), QStringLiteral("[ShowList]\nEnabled=0\nGlobal=1\nHotKey=24657\nModifiers=3"));

    THotKeySys other(nullptr, GlobalHotKeys::none());
    other.setIniFile(m_store.get());
    other.ReadItems();
    EXPECT_EQ(other.HotKeyItems[13], m_sys->HotKeyItems[13]);
    EXPECT_EQ(other.HotKeyItems[12].Item.HotKey, 109);
}

TEST_F(HotKeySysTest, RegistersEnabledGlobalItemsWithFlagsFromModifiers)
{
    writeFile("[Stop]\nGlobal=1\n"
              "[FullScreen]\nGlobal=1\nHotKey=16454\nModifiers=10\n"
              "[ShowList]\nGlobal=1\nEnabled=0\n"
              "[IncVolume]\nGlobal=1\nHotKey=0xE06B\nModifiers=15\n");
    m_sys->LoadHotKeys();
    const std::map<int, std::pair<std::uint8_t, std::uint8_t>> expected = {
        {1, {kSysCtrl, 'T'}},
        {10, {kSysCtrl, 'F'}},
        {11, {kSysShift | kSysCtrl | kSysAlt, 0x6B}},
    };
    EXPECT_EQ(m_system.registered, expected);
    EXPECT_TRUE(m_sys->isRegistered(10));
    EXPECT_FALSE(m_sys->isRegistered(13));

    m_sys->UnregisterAll();
    EXPECT_TRUE(m_system.registered.empty());
    m_sys->ApplyAll();
    EXPECT_EQ(m_system.registered, expected);

    // Switching one off releases it when it is applied.
    m_sys->HotKeyItems[10].Enabled = false;
    m_sys->ApplyItem(m_sys->HotKeyItems[10]);
    EXPECT_EQ(m_system.registered.count(10), 0u);
}

TEST_F(HotKeySysTest, ARefusedRegistrationStaysGlobalAndSilent)
{
    writeFile("[FullScreen]\nGlobal=1\n");
    m_system.held.insert({kSysCtrl, 'F'});
    m_sys->LoadHotKeys();
    EXPECT_TRUE(m_sys->HotKeyItems[10].Global);
    EXPECT_TRUE(m_sys->HotKeyItems[10].Enabled);
    EXPECT_FALSE(m_sys->isRegistered(10));
    EXPECT_TRUE(m_system.registered.empty());
    EXPECT_FALSE(m_sys->RegisterItem(m_sys->HotKeyItems[10]));
    EXPECT_FALSE(m_sys->UnregisterItem(QStringLiteral("VLMFullScreen")));
    EXPECT_FALSE(m_sys->UnregisterItem(QStringLiteral("NoSuchAction")));
}

TEST_F(HotKeySysTest, APressRunsTheFirstEnabledMatchingItemWithAHandler)
{
    // Three items share Ctrl+F by hand-editing; the first is disabled, the second has no handler.
    writeFile("[PlayPause]\nEnabled=0\nHotKey=16454\n"
              "[Stop]\nHotKey=16454\n"
              "[SnagPic]\nHotKey=16454\n"
              "[FullScreen]\nHotKey=16454\n");
    m_sys->ReadItems();
    m_sys->setAction(1, {});
    struct Press {
        std::uint8_t vk;
        std::uint8_t flags;
        std::vector<int> fired;
    };
    const Press presses[] = {
        {'F', kSysCtrl, {8}},
        {'F', 0, {}},
        {'F', kSysCtrl | kSysShift, {}},
        {0x25, 0, {6}}, // Left arrow: its Modifiers carry the extended bit, its HotKey does not
        {0x6B, 0, {11}},
    };
    for (const Press& press : presses) {
        m_fired.clear();
        m_fake->press(press.vk, press.flags);
        EXPECT_EQ(m_fired, press.fired) << int(press.vk) << "/" << int(press.flags);
    }
}

} // namespace
} // namespace velumo
