#pragma once

#include "common/Result.h"
#include "platform/IniText.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace velumo {

// The settings file, read and written one key at a time like a Windows profile file: nothing is
// cached, every read opens the file anew. Sections and keys compare without regard to case;
// values are trimmed and one pair of enclosing quotes is dropped. A missing file, section or key
// reads as the default. Text is UTF-8, line by line GBK where a line is not valid UTF-8, or
// UTF-16 after its byte-order mark (IniText); a write keeps the file's form and every line it
// does not set. A write that changes nothing leaves the file alone; any other replaces it
// atomically, through a link the user made to it. Only a regular file of at most
// kLargestFile bytes is read: a larger or unreadable one reads as defaults and is never
// overwritten.
//
// When `readFallback` is given and `path` does not exist yet, reads come from the fallback and
// the first write starts from its contents (installed defaults beside a read-only program).
class IniFile {
public:
    // Strings are cut to this many characters, as a 2048-character buffer would.
    static constexpr int kMaxStringLength = 2047;
    static constexpr std::size_t kLargestFile = std::size_t(16) << 20;

    explicit IniFile(QString path, QString readFallback = {});

    const QString& path() const { return m_path; }
    // The file reads come from now: `path` if it exists, else the fallback.
    QString readPath() const;

    QString readString(const QString& section, const QString& key, const QString& defaultValue) const;
    // The same value, absent when the file, section or key is missing.
    std::optional<QString> readValue(const QString& section, const QString& key) const;
    // Decimal, or hexadecimal after "0x"/"0X" (at least three characters); anything that is not
    // a 32-bit integer gives the default.
    int readInteger(const QString& section, const QString& key, int defaultValue) const;
    // True for any integer other than 0.
    bool readBool(const QString& section, const QString& key, bool defaultValue) const;
    bool sectionExists(const QString& section) const;

    Status writeString(const QString& section, const QString& key, const QString& value);
    Status writeInteger(const QString& section, const QString& key, int value);
    Status writeBool(const QString& section, const QString& key, bool value);
    // Several keys in one replacement of the file, applied in the given order.
    Status writeValues(const QList<IniValue>& values);

    // The integer rule on its own, for tests and for values read elsewhere.
    static int parseInteger(const QString& text, int defaultValue);

private:
    // The text of the file reads come from: empty for a missing file, an error for one that
    // exists but cannot be read (a folder, a pipe, too large).
    Result<IniText> readText() const;

    QString m_path;
    QString m_fallback;
};

} // namespace velumo
