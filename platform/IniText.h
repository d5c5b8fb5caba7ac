#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace velumo {

// One key to write in a batch.
struct IniValue {
    QString section;
    QString key;
    QString value;
};

// The text of a settings file as lines, with the form it came in, so that writing it back
// changes only the keys that were set: every other line keeps its bytes and its line end. Sections and keys compare
// without regard to case; values are trimmed and one pair of enclosing quotes is dropped.
class IniText {
public:
    // How the file's bytes hold its text; a file is written back in the form it came in.
    enum class Form {
        Utf8, // no byte-order mark; lines that are not valid UTF-8 are read as GBK, line by line
        Utf8Bom,
        Utf16Le, // with its byte-order mark, as the profile functions of Windows read them
        Utf16Be,
    };

    // Any bytes give lines: a leading byte-order mark picks UTF-8 or UTF-16 (one mark only is
    // taken; a second stays part of the first line and is skipped when keys are looked up).
    static IniText decode(const QByteArray& bytes);
    // The lines in the file's form. Lines that were not set keep their bytes and line ends, so
    // an unchanged text gives back the bytes it was decoded from (for UTF-16, but an odd last
    // byte); decode() of the result gives the same lines again.
    QByteArray encode() const;

    QStringList lines() const;
    Form form() const { return m_form; }

    // The value of `key` in the first section named `section`; nothing when either is missing.
    std::optional<QString> value(const QString& section, const QString& key) const;
    bool hasSection(const QString& section) const;
    // Sets the key in the first section of that name, after its last key, or in a new section at
    // the end. Profile values live on one line: a value with a line break or a NUL (a path named
    // so) is refused, false, and the key keeps what it had, rather than being written changed.
    bool set(const IniValue& item);

    // The section name of a line "[name]", and the key and value of a line "key=value".
    static std::optional<QString> sectionName(const QString& line);
    struct KeyLine {
        QString key;
        QString value;
    };
    static std::optional<KeyLine> keyLine(const QString& line);

private:
    struct Line {
        QString text;
        QString end; // "", "\r", "\n" or "\r\n"
        QByteArray raw; // the line's own bytes in an 8-bit file; empty once the line was set
        bool original = false;
    };
    void replaceLine(qsizetype index, const QString& text);
    void insertLine(qsizetype index, const QString& text);
    QString lineEnd() const { return m_crlf ? QStringLiteral("\r\n") : QStringLiteral("\n"); }

    QList<Line> m_lines;
    Form m_form = Form::Utf8;
    bool m_crlf = false; // the line end of new lines: CR LF when the file has one
};

} // namespace velumo
