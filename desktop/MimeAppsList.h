#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace velumo {

// The text of a mimeapps.list file, edited one key at a time: every line that is not changed
// (comments, other sections, other keys, blank lines) comes out as it went in.
class MimeAppsList {
public:
    static MimeAppsList parse(const QByteArray& text);
    QByteArray text() const;
    bool isEmpty() const;

    // The desktop ids of `key` in `section`, in order, empty ones left out.
    QStringList values(const QString& section, const QString& key) const;
    // Replaces the key's value; an empty list removes the key, and the section with it when
    // nothing else is left in it. A missing section is added at the end.
    void setValues(const QString& section, const QString& key, const QStringList& ids);

    // `id` first in the key's list, no other copy of it.
    void putFirst(const QString& section, const QString& key, const QString& id);
    // `id` taken out of the key's list; true when it was there.
    bool remove(const QString& section, const QString& key, const QString& id);

private:
    // Index of the key's line in the section, or -1; `sectionEnd` gets the index after the
    // section's last line (-1 when the section is missing).
    int find(const QString& section, const QString& key, int* sectionEnd) const;

    void removeSectionIfEmpty(const QString& section);

    std::vector<QString> m_lines;
};

} // namespace velumo
