#include "tools/swfwriter/ShapeBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace velumo::swfwriter {

namespace {

// Edge deltas are at most 17-bit signed fields (NumBits is 4 bits, plus 2).
constexpr std::int32_t MaxDelta = 65535;

unsigned widthOf(std::initializer_list<std::int32_t> values)
{
    unsigned bits = 2;
    for (std::int32_t v : values)
        bits = std::max(bits, BitWriter::signedBits(v));
    return bits;
}

} // namespace

std::uint32_t ShapeBuilder::addFill(const FillStyle& style)
{
    m_fills.push_back(style);
    return static_cast<std::uint32_t>(m_fills.size());
}

std::uint32_t ShapeBuilder::addLine(const LineStyle& style)
{
    m_lines.push_back(style);
    m_widestLine = std::max(m_widestLine, style.width);
    return static_cast<std::uint32_t>(m_lines.size());
}

ShapeBuilder::StyleChange& ShapeBuilder::pendingChange()
{
    if (m_records.empty() || !std::holds_alternative<StyleChange>(m_records.back()))
        m_records.emplace_back(StyleChange{});
    return std::get<StyleChange>(m_records.back());
}

void ShapeBuilder::setFill0(std::uint32_t index)
{
    pendingChange().fill0 = index;
}

void ShapeBuilder::setFill1(std::uint32_t index)
{
    pendingChange().fill1 = index;
}

void ShapeBuilder::setLine(std::uint32_t index)
{
    pendingChange().line = index;
}

void ShapeBuilder::newStyles(std::vector<FillStyle> fills, std::vector<LineStyle> lines)
{
    for (const LineStyle& line : lines)
        m_widestLine = std::max(m_widestLine, line.width);
    // A record carries one new table; a second one in a row starts its own record.
    if (!m_records.empty() && std::holds_alternative<StyleChange>(m_records.back())
        && std::get<StyleChange>(m_records.back()).newStyles)
        m_records.emplace_back(StyleChange{});
    pendingChange().newStyles = NewStyles{std::move(fills), std::move(lines)};
}

void ShapeBuilder::moveTo(std::int32_t x, std::int32_t y)
{
    pendingChange().moveTo = Point{x, y};
    m_x = x;
    m_y = y;
    include(x, y);
}

void ShapeBuilder::lineTo(std::int32_t x, std::int32_t y)
{
    const std::int64_t dx = std::int64_t(x) - m_x;
    const std::int64_t dy = std::int64_t(y) - m_y;
    const std::int64_t steps
        = std::max<std::int64_t>(1, (std::max(std::llabs(dx), std::llabs(dy)) + MaxDelta - 1) / MaxDelta);
    std::int32_t px = m_x, py = m_y;
    for (std::int64_t i = 1; i <= steps; ++i) {
        const auto nx = static_cast<std::int32_t>(m_x + dx * i / steps);
        const auto ny = static_cast<std::int32_t>(m_y + dy * i / steps);
        m_records.emplace_back(Edge{false, 0, 0, nx - px, ny - py});
        px = nx;
        py = ny;
    }
    m_x = x;
    m_y = y;
    include(x, y);
}

void ShapeBuilder::curveTo(std::int32_t controlX, std::int32_t controlY, std::int32_t x, std::int32_t y)
{
    const auto far = [](std::int64_t ax, std::int64_t ay, std::int64_t bx, std::int64_t by) {
        return std::llabs(ax - bx) > MaxDelta || std::llabs(ay - by) > MaxDelta;
    };
    if (far(controlX, controlY, m_x, m_y) || far(x, y, controlX, controlY)) {
        // Too long for one record: split at t = 0.5.
        const std::int32_t ax = static_cast<std::int32_t>((std::int64_t(m_x) + controlX) / 2);
        const std::int32_t ay = static_cast<std::int32_t>((std::int64_t(m_y) + controlY) / 2);
        const std::int32_t bx = static_cast<std::int32_t>((std::int64_t(controlX) + x) / 2);
        const std::int32_t by = static_cast<std::int32_t>((std::int64_t(controlY) + y) / 2);
        const std::int32_t mx = static_cast<std::int32_t>((std::int64_t(ax) + bx) / 2);
        const std::int32_t my = static_cast<std::int32_t>((std::int64_t(ay) + by) / 2);
        curveTo(ax, ay, mx, my);
        curveTo(bx, by, x, y);
        return;
    }
    m_records.emplace_back(Edge{true, controlX - m_x, controlY - m_y, x - controlX, y - controlY});
    include(controlX, controlY);
    m_x = x;
    m_y = y;
    include(x, y);
}

void ShapeBuilder::rect(
    std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height, std::uint32_t fill, std::uint32_t line)
{
    polygon({{x, y}, {x + width, y}, {x + width, y + height}, {x, y + height}}, fill, line);
}

void ShapeBuilder::circle(std::int32_t cx, std::int32_t cy, std::int32_t radius, std::uint32_t fill, std::uint32_t line)
{
    // Eight quadratic arcs; the control point lies on the tangents' crossing.
    constexpr double Pi = 3.14159265358979323846;
    const double controlRadius = radius / std::cos(Pi / 8);
    setFill0(0);
    setFill1(fill);
    setLine(line);
    moveTo(cx + radius, cy);
    for (int i = 1; i <= 8; ++i) {
        const double mid = (i - 0.5) * Pi / 4;
        const double end = i * Pi / 4;
        curveTo(cx + static_cast<std::int32_t>(std::lround(controlRadius * std::cos(mid))),
            cy + static_cast<std::int32_t>(std::lround(controlRadius * std::sin(mid))),
            cx + static_cast<std::int32_t>(std::lround(radius * std::cos(end))),
            cy + static_cast<std::int32_t>(std::lround(radius * std::sin(end))));
    }
}

void ShapeBuilder::polygon(const std::vector<Point>& points, std::uint32_t fill, std::uint32_t line)
{
    if (points.empty())
        return;
    setFill0(0);
    setFill1(fill);
    setLine(line);
    moveTo(points.front().first, points.front().second);
    for (std::size_t i = 1; i < points.size(); ++i)
        lineTo(points[i].first, points[i].second);
    lineTo(points.front().first, points.front().second);
}

void ShapeBuilder::include(std::int32_t x, std::int32_t y)
{
    if (!m_bounds) {
        m_bounds = Rect{x, x, y, y};
        return;
    }
    m_bounds->xMin = std::min(m_bounds->xMin, x);
    m_bounds->xMax = std::max(m_bounds->xMax, x);
    m_bounds->yMin = std::min(m_bounds->yMin, y);
    m_bounds->yMax = std::max(m_bounds->yMax, y);
}

Rect ShapeBuilder::edgeBounds() const
{
    return m_bounds.value_or(Rect{});
}

Rect ShapeBuilder::bounds() const
{
    Rect r = edgeBounds();
    const std::int32_t half = m_widestLine / 2;
    return Rect{r.xMin - half, r.xMax + half, r.yMin - half, r.yMax + half};
}

std::size_t ShapeBuilder::edgeCount() const
{
    return static_cast<std::size_t>(std::count_if(
        m_records.begin(), m_records.end(), [](const Record& r) { return std::holds_alternative<Edge>(r); }));
}

ByteVector ShapeBuilder::shapeWithStyle(int version) const
{
    ByteWriter styles;
    writeFillStyles(styles, m_fills, version);
    writeLineStyles(styles, m_lines, version);
    BitWriter bits;
    bits.bytes(styles.data());
    const unsigned fillBits = BitWriter::unsignedBits(static_cast<std::uint32_t>(m_fills.size()));
    const unsigned lineBits = BitWriter::unsignedBits(static_cast<std::uint32_t>(m_lines.size()));
    bits.ub(4, fillBits);
    bits.ub(4, lineBits);
    writeRecords(bits, version, fillBits, lineBits);
    return bits.data();
}

ByteVector ShapeBuilder::shape(int version, unsigned fillBits, unsigned lineBits) const
{
    BitWriter bits;
    bits.ub(4, fillBits);
    bits.ub(4, lineBits);
    writeRecords(bits, version, fillBits, lineBits);
    return bits.data();
}

void ShapeBuilder::writeRecords(BitWriter& bits, int version, unsigned fillBits, unsigned lineBits) const
{
    for (const Record& record : m_records) {
        if (const auto* edge = std::get_if<Edge>(&record)) {
            bits.flag(true); // edge record
            if (edge->curved) {
                const unsigned n = widthOf({edge->controlDx, edge->controlDy, edge->dx, edge->dy});
                bits.flag(false);
                bits.ub(4, n - 2);
                bits.sb(n, edge->controlDx);
                bits.sb(n, edge->controlDy);
                bits.sb(n, edge->dx);
                bits.sb(n, edge->dy);
                continue;
            }
            const unsigned n = widthOf({edge->dx, edge->dy});
            bits.flag(true);
            bits.ub(4, n - 2);
            const bool general = edge->dx != 0 && edge->dy != 0;
            bits.flag(general);
            if (general) {
                bits.sb(n, edge->dx);
                bits.sb(n, edge->dy);
            } else {
                const bool vertical = edge->dx == 0;
                bits.flag(vertical);
                bits.sb(n, vertical ? edge->dy : edge->dx);
            }
            continue;
        }
        const auto& change = std::get<StyleChange>(record);
        const bool hasNew = change.newStyles && version >= 2;
        if (!hasNew && !change.line && !change.fill1 && !change.fill0 && !change.moveTo)
            continue; // would read as the end record
        bits.flag(false);
        bits.flag(hasNew);
        bits.flag(change.line.has_value());
        bits.flag(change.fill1.has_value());
        bits.flag(change.fill0.has_value());
        bits.flag(change.moveTo.has_value());
        if (change.moveTo) {
            const auto [x, y] = *change.moveTo;
            const unsigned n = std::max(BitWriter::signedBits(x), BitWriter::signedBits(y));
            bits.ub(5, n);
            bits.sb(n, x);
            bits.sb(n, y);
        }
        if (change.fill0)
            bits.ub(fillBits, *change.fill0);
        if (change.fill1)
            bits.ub(fillBits, *change.fill1);
        if (change.line)
            bits.ub(lineBits, *change.line);
        if (hasNew) {
            ByteWriter styles;
            writeFillStyles(styles, change.newStyles->fills, version);
            writeLineStyles(styles, change.newStyles->lines, version);
            bits.bytes(styles.data());
            fillBits = BitWriter::unsignedBits(static_cast<std::uint32_t>(change.newStyles->fills.size()));
            lineBits = BitWriter::unsignedBits(static_cast<std::uint32_t>(change.newStyles->lines.size()));
            bits.ub(4, fillBits);
            bits.ub(4, lineBits);
        }
    }
    bits.ub(6, 0); // EndShapeRecord
    bits.align();
}

} // namespace velumo::swfwriter
