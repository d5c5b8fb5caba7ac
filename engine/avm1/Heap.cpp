#include "engine/avm1/Heap.h"

#include "engine/avm1/Value.h"

#include "engine/avm1/Utf16.h"

#include <QChar>

#include <algorithm>

namespace velumo::engine::avm1 {

namespace {

// A rough count of what one cell costs besides its buffers (the allocation, the list link).
constexpr std::size_t kCellOverhead = 64;

// Names that ignore case compare lower-cased: ASCII directly, the rest by the table
// toLowerCase uses, of letters up to Unicode 3.2 ("Ä" and "ä", "ǲ" and "ǳ" are one name; "Ϸ"
// and "ϸ" of 4.0 and "Ⱥ" and "ⱥ" of 5.0 are two).
char16_t lowerNameUnit(char16_t unit)
{
    if (unit < 0x80)
        return lowerUnit(unit);
    QChar::UnicodeVersion version = QChar::unicodeVersion(char32_t(unit));
    if (version == QChar::Unicode_Unassigned || version > QChar::Unicode_3_2)
        return unit;
    char16_t lower = lowerUnit(unit);
    QChar::UnicodeVersion lowerVersion = QChar::unicodeVersion(char32_t(lower));
    return lowerVersion == QChar::Unicode_Unassigned || lowerVersion > QChar::Unicode_3_2 ? unit : lower;
}

std::string lowerName(std::string_view text)
{
    std::string lower(text);
    bool ascii = true;
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
        else if (static_cast<unsigned char>(c) >= 0x80)
            ascii = false;
    }
    if (ascii)
        return lower;
    std::u16string units = toUtf16(text);
    for (char16_t& unit : units)
        unit = lowerNameUnit(unit);
    return fromUtf16(units);
}

} // namespace

std::string Heap::foldName(std::string_view name)
{
    return lowerName(name);
}

bool Heap::sameName(std::string_view a, std::string_view b, bool caseSensitive)
{
    if (caseSensitive)
        return a == b;
    auto ascii = [](std::string_view text) {
        return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    };
    if (ascii(a) && ascii(b)) {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
            return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
        });
    }
    return lowerName(a) == lowerName(b);
}

void StringCell::trace(Tracer& tracer) const
{
    tracer.mark(m_key);
}

void Tracer::mark(const Value& value)
{
    if (const GcCell* cell = value.cell())
        mark(cell);
}

Heap::Heap(bool caseSensitiveNames)
    : m_caseSensitive(caseSensitiveNames)
{
}

Heap::~Heap()
{
    GcCell* cell = m_cells;
    while (cell) {
        GcCell* next = cell->m_nextCell;
        delete cell;
        cell = next;
    }
}

void Heap::adopt(GcCell* cell, std::size_t bytes)
{
    cell->m_nextCell = m_cells;
    m_cells = cell;
    ++m_cellCount;
    m_bytesSinceCollection += bytes + kCellOverhead;
    m_liveBytes += bytes + kCellOverhead;
}

StringCell* Heap::intern(std::string_view text)
{
    auto it = m_interned.find(text);
    if (it != m_interned.end())
        return it->second;
    StringCell* cell = string(std::string(text));
    cell->m_interned = true;
    m_interned.emplace(cell->view(), cell);
    return cell;
}

StringCell* Heap::pinned(std::string_view text)
{
    StringCell* cell = intern(text);
    if (!cell->m_pinned) {
        pin(cell);
        keyOf(cell); // its key must live as long
    }
    return cell;
}

void Heap::pin(const StringCell* cell)
{
    if (cell->m_pinned)
        return;
    auto* mutableCell = const_cast<StringCell*>(cell);
    mutableCell->m_pinned = true;
    m_pinnedCells.push_back(mutableCell);
}

const StringCell* Heap::keyOf(const StringCell* name)
{
    if (name->m_key)
        return name->m_key;
    const StringCell* key = nullptr;
    if (m_caseSensitive)
        key = name->m_interned ? name : intern(name->view());
    else
        key = intern(lowerName(name->view()));
    name->m_key = key;
    key->m_key = key;
    if (name->m_pinned)
        pin(key);
    return key;
}

const StringCell* Heap::keyOf(std::string_view name)
{
    return keyOf(intern(name));
}

void Heap::setCaseSensitive(bool caseSensitive)
{
    if (caseSensitive == m_caseSensitive)
        return;
    m_caseSensitive = caseSensitive;
    // Cached keys belong to the old rule.
    for (GcCell* cell = m_cells; cell; cell = cell->m_nextCell) {
        if (auto* string = dynamic_cast<StringCell*>(cell))
            string->m_key = nullptr;
    }
    for (StringCell* string : std::vector<StringCell*>(m_pinnedCells))
        keyOf(string);
}

void Heap::addRoot(const RootSource* source)
{
    m_roots.push_back(source);
}

void Heap::removeRoot(const RootSource* source)
{
    m_roots.erase(std::remove(m_roots.begin(), m_roots.end(), source), m_roots.end());
}

std::size_t Heap::collect()
{
    Tracer tracer;
    for (const StringCell* string : m_pinnedCells)
        tracer.mark(string);
    for (const RootSource* root : m_roots)
        root->traceRoots(tracer);
    tracer.drain();

    std::size_t freed = 0;
    std::size_t live = 0;
    std::size_t budgeted = 0;
    GcCell** link = &m_cells;
    while (GcCell* cell = *link) {
        if (cell->m_marked) {
            cell->m_marked = false;
            live += kCellOverhead + cell->extraBytes();
            budgeted += cell->budgetedBytes();
            link = &cell->m_nextCell;
            continue;
        }
        *link = cell->m_nextCell;
        if (auto* string = dynamic_cast<StringCell*>(cell); string && string->m_interned)
            m_interned.erase(string->view());
        delete cell;
        ++freed;
    }
    m_cellCount -= freed;
    m_liveBytes = live;
    m_budgetedBytes = budgeted;
    m_bytesSinceCollection = 0;
    m_collectionThreshold = std::max(m_minimumThreshold, live);
    ++m_collections;
    return freed;
}

} // namespace velumo::engine::avm1
