#include "desktop/MimeAppsList.h"

namespace velumo {

namespace {

bool isSectionHeader(const QString& line)
{
    const QString trimmed = line.trimmed();
    return trimmed.startsWith(QLatin1Char('[')) && trimmed.endsWith(QLatin1Char(']'));
}

QString keyOf(const QString& line)
{
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    if (equals < 0 || line.trimmed().startsWith(QLatin1Char('#')))
        return {};
    return line.left(equals).trimmed();
}

} // namespace

MimeAppsList MimeAppsList::parse(const QByteArray& text)
{
    MimeAppsList list;
    QString content = QString::fromUtf8(text);
    if (content.endsWith(QLatin1Char('\n')))
        content.chop(1);
    if (!content.isEmpty())
        for (const QString& line : content.split(QLatin1Char('\n')))
            list.m_lines.push_back(line);
    return list;
}

QByteArray MimeAppsList::text() const
{
    QByteArray out;
    for (const QString& line : m_lines)
        out += line.toUtf8() + '\n';
    return out;
}

bool MimeAppsList::isEmpty() const
{
    for (const QString& line : m_lines)
        if (!line.trimmed().isEmpty())
            return false;
    return true;
}

int MimeAppsList::find(const QString& section, const QString& key, int* sectionEnd) const
{
    const QString header = QLatin1Char('[') + section + QLatin1Char(']');
    bool inside = false;
    int found = -1;
    *sectionEnd = -1;
    for (int i = 0; i < int(m_lines.size()); ++i) {
        if (isSectionHeader(m_lines[i])) {
            inside = m_lines[i].trimmed() == header;
            if (inside)
                *sectionEnd = i + 1;
            continue;
        }
        if (!inside)
            continue;
        // New keys go after the section's last non-blank line.
        if (!m_lines[i].trimmed().isEmpty())
            *sectionEnd = i + 1;
        if (found < 0 && keyOf(m_lines[i]) == key)
            found = i;
    }
    return found;
}

void MimeAppsList::removeSectionIfEmpty(const QString& section)
{
    const QString header = QLatin1Char('[') + section + QLatin1Char(']');
    for (int i = 0; i < int(m_lines.size()); ++i) {
        if (m_lines[i].trimmed() != header)
            continue;
        int end = i + 1;
        while (end < int(m_lines.size()) && !isSectionHeader(m_lines[end])) {
            if (!m_lines[end].trimmed().isEmpty())
                return;
            ++end;
        }
        // The header and the blank lines up to the next section go, and a blank line that only
        // set the section apart from the one before.
        int begin = i;
        if (begin > 0 && m_lines[begin - 1].trimmed().isEmpty() && (end == int(m_lines.size())))
            --begin;
        m_lines.erase(m_lines.begin() + begin, m_lines.begin() + end);
        return;
    }
}

QStringList MimeAppsList::values(const QString& section, const QString& key) const
{
    int end = -1;
    const int line = find(section, key, &end);
    if (line < 0)
        return {};
    const QString& text = m_lines[line];
    QStringList ids = text.mid(text.indexOf(QLatin1Char('=')) + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (QString& id : ids)
        id = id.trimmed();
    ids.removeAll(QString());
    return ids;
}

void MimeAppsList::setValues(const QString& section, const QString& key, const QStringList& ids)
{
    int end = -1;
    const int line = find(section, key, &end);
    const QString text = key + QLatin1Char('=') + ids.join(QLatin1Char(';')) + QLatin1Char(';');
    if (line >= 0) {
        if (!ids.isEmpty()) {
            m_lines[line] = text;
            return;
        }
        m_lines.erase(m_lines.begin() + line);
        removeSectionIfEmpty(section);
        return;
    }
    if (ids.isEmpty())
        return;
    if (end < 0) {
        if (!m_lines.empty() && !m_lines.back().trimmed().isEmpty())
            m_lines.emplace_back();
        m_lines.push_back(QLatin1Char('[') + section + QLatin1Char(']'));
        m_lines.push_back(text);
        return;
    }
    m_lines.insert(m_lines.begin() + end, text);
}

void MimeAppsList::putFirst(const QString& section, const QString& key, const QString& id)
{
    QStringList ids = values(section, key);
    ids.removeAll(id);
    ids.prepend(id);
    setValues(section, key, ids);
}

bool MimeAppsList::remove(const QString& section, const QString& key, const QString& id)
{
    QStringList ids = values(section, key);
    if (ids.removeAll(id) == 0)
        return false;
    setValues(section, key, ids);
    return true;
}

} // namespace velumo
