// List files and settings files through loading, saving and loading again: any bytes give the
// same entries and the same settings the second time, a settings text nobody changed gives back
// its own bytes, and setting one key changes no other.
#include "lists/ListFileFormat.h"
#include "platform/IniText.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <cstdint>
#include <cstdlib>

namespace {

using velumo::IniText;

void checkList(const QByteArray& bytes)
{
    const QStringList first = velumo::decodeListText(bytes);
    for (const QString& entry : first) {
        if (!velumo::isListableEntry(entry))
            std::abort();
    }
    if (velumo::decodeListText(velumo::encodeListText(first)) != first)
        std::abort();
}

struct Setting {
    QString section;
    QString key;
    QString value;
};

QList<Setting> settingsOf(const IniText& text)
{
    QList<Setting> settings;
    QString section;
    for (const QString& line : text.lines()) {
        if (const auto name = IniText::sectionName(line)) {
            section = *name;
        } else if (const auto kv = IniText::keyLine(line)) {
            // What a reader gets for the key (the first section of the name decides).
            settings.append(Setting{section, kv->key, text.value(section, kv->key).value_or(QString())});
        }
    }
    return settings;
}

void checkSettings(const QByteArray& bytes)
{
    const IniText text = IniText::decode(bytes);
    const bool utf16 = text.form() == IniText::Form::Utf16Le || text.form() == IniText::Form::Utf16Be;
    const QByteArray same = utf16 && bytes.size() % 2 != 0 ? bytes.chopped(1) : bytes;
    if (text.encode() != same)
        std::abort();
    const QList<Setting> before = settingsOf(text);

    IniText changed = text;
    (void)changed.set({QStringLiteral("FuzzCfg"), QStringLiteral("Probe"), QStringLiteral("1")});
    const IniText reread = IniText::decode(changed.encode());
    if (reread.value(QStringLiteral("FuzzCfg"), QStringLiteral("Probe")) != QStringLiteral("1"))
        std::abort();
    for (const Setting& setting : before) {
        if (setting.section.compare(QStringLiteral("FuzzCfg"), Qt::CaseInsensitive) == 0
            && setting.key.compare(QStringLiteral("Probe"), Qt::CaseInsensitive) == 0)
            continue;
        if (reread.value(setting.section, setting.key).value_or(QString()) != setting.value)
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    checkList(bytes);
    checkSettings(bytes);
    return 0;
}
