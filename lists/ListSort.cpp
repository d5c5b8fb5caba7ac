#include "lists/ListSort.h"

#include "lists/ListNames.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace velumo {

namespace {

char16_t foldAscii(char16_t c)
{
    return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c;
}

} // namespace

int compareDisplayNames(const QString& a, const QString& b)
{
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    for (qsizetype i = 0; i < a.size(); ++i) {
        const char16_t x = foldAscii(a.at(i).unicode());
        const char16_t y = foldAscii(b.at(i).unicode());
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

void sortListEntries(QStringList& entries, bool ascending)
{
    std::vector<QString> names;
    names.reserve(static_cast<std::size_t>(entries.size()));
    for (const QString& entry : entries)
        names.push_back(listDisplayName(entry));

    std::vector<qsizetype> order(names.size());
    std::iota(order.begin(), order.end(), qsizetype(0));
    std::stable_sort(order.begin(), order.end(), [&](qsizetype x, qsizetype y) {
        const int c = compareDisplayNames(names[static_cast<std::size_t>(x)], names[static_cast<std::size_t>(y)]);
        return ascending ? c < 0 : c > 0;
    });

    QStringList sorted;
    sorted.reserve(entries.size());
    for (qsizetype index : order)
        sorted.append(entries.at(index));
    entries = std::move(sorted);
}

} // namespace velumo
