#pragma once

#include <QString>
#include <QStringList>

namespace velumo {

// The order of the list sorts: the shorter display name first; names of equal length by their
// UTF-16 code units with only a to z folded to upper case (no locale rules), so names that count
// up (2 before 10) come out in numeric order. Negative, zero or positive like strcmp.
int compareDisplayNames(const QString& a, const QString& b);

// Sorts the entries by their display names, stably: entries that compare equal keep their order.
void sortListEntries(QStringList& entries, bool ascending);

} // namespace velumo
