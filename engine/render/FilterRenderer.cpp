#include "engine/render/FilterRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace velumo::engine {

namespace {

// Beyond this a box only costs more (a scaled-up stage can ask for a lot).
constexpr int MaxBox = 1024;
// An effect moved further than this is off any layer anyway.
constexpr double MaxOffset = 16384;

// One 8-bit channel of a region.
struct Plane {
    int width = 0, height = 0;
    std::vector<std::uint8_t> v;
    Plane() = default;
    Plane(int w, int h, std::uint8_t fill = 0)
        : width(w)
        , height(h)
        , v(std::size_t(w) * std::size_t(h), fill)
    {
    }
    std::uint8_t& at(int x, int y) { return v[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
    std::uint8_t at(int x, int y) const { return v[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
};

// The box width for a blur size in device pixels: the size itself, in whole pixels.
int boxWidth(double size)
{
    if (!(size > 0))
        return 1;
    return std::max(1, int(std::lround(std::min(size, double(MaxBox)))));
}

// Divides by a fixed divisor through a multiply, exactly for the sums a box can reach.
class Divider {
public:
    explicit Divider(std::uint32_t divisor)
        : m_multiplier((std::uint64_t(1) << 40) / divisor + 1)
    {
    }
    std::uint8_t operator()(std::uint32_t value) const { return std::uint8_t((value * m_multiplier) >> 40); }

private:
    std::uint64_t m_multiplier;
};

// One pass of a box `window` pixels wide. An odd box is centred on the pixel; an even one takes
// one more pixel, the two ends at half weight, so it stays centred and no side wins. Sums are
// kept doubled so both stay in integers. Results are truncated to 8 bits, as the next pass
// reads them; `outside` is the value beyond the plane's edges.
struct Box {
    int window, reach;
    bool even;
    Divider divide;
    explicit Box(int w)
        : window(w)
        , reach(w / 2)
        , even(w % 2 == 0)
        , divide(std::uint32_t(2 * w))
    {
    }
    // The weight (doubled) of the tap `k` pixels from the centre.
    int weight(int k) const { return even && (k == -reach || k == reach) ? 1 : 2; }
};

// `Rows` rows at once from `y`: their running sums are independent, so the processor overlaps
// them instead of waiting on one sum after another.
template <int Rows>
void boxRowGroup(Plane& plane, int y, const Box& box, std::vector<std::uint8_t>& padded, std::size_t stride)
{
    const int width = plane.width, r = box.reach, base = box.reach + 1;
    std::uint8_t* rows[Rows];
    const std::uint8_t* v[Rows];
    std::uint32_t sum[Rows];
    for (int j = 0; j < Rows; ++j) {
        rows[j] = &plane.at(0, y + j);
        std::copy(
            rows[j], rows[j] + width, padded.begin() + std::ptrdiff_t(std::size_t(j) * stride + std::size_t(base)));
        v[j] = padded.data() + std::size_t(j) * stride + std::size_t(base);
        sum[j] = 0;
        for (int k = -r; k <= r; ++k)
            sum[j] += std::uint32_t(box.weight(k) * v[j][k]);
    }
    if (box.even) {
        for (int i = 0; i < width; ++i) {
            for (int j = 0; j < Rows; ++j) {
                rows[j][i] = box.divide(sum[j]);
                sum[j] = sum[j] + v[j][i + r] + v[j][i + r + 1] - v[j][i - r] - v[j][i - r + 1];
            }
        }
    } else {
        for (int i = 0; i < width; ++i) {
            for (int j = 0; j < Rows; ++j) {
                rows[j][i] = box.divide(sum[j]);
                sum[j] = sum[j] + 2u * v[j][i + r + 1] - 2u * v[j][i - r];
            }
        }
    }
}

void boxRows(Plane& plane, const Box& box, std::uint8_t outside, std::vector<std::uint8_t>& padded)
{
    constexpr int Group = 4;
    // Each row's copy has the value at j - reach - 1 at index j: room for the box beyond both ends.
    const std::size_t stride = std::size_t(plane.width) + 2 * std::size_t(box.reach) + 2;
    padded.assign(stride * Group, outside);
    int y = 0;
    for (; y + Group <= plane.height; y += Group)
        boxRowGroup<Group>(plane, y, box, padded, stride);
    for (; y < plane.height; ++y)
        boxRowGroup<1>(plane, y, box, padded, stride);
}

// The same down the columns, a row at a time, so memory is read in order.
void boxColumns(Plane& plane, const Box& box, std::uint8_t outside, std::vector<std::uint8_t>& source,
    std::vector<std::uint32_t>& sums)
{
    const int width = plane.width, height = plane.height;
    source = plane.v;
    sums.assign(std::size_t(width), 0);
    // Adds (or takes away) `factor` times row `y` to the running sums.
    auto add = [&](int y, int factor) {
        if (y < 0 || y >= height) {
            const std::uint32_t value = std::uint32_t(factor * outside);
            for (std::uint32_t& sum : sums)
                sum += value;
            return;
        }
        const std::uint8_t* row = source.data() + std::size_t(y) * std::size_t(width);
        for (int x = 0; x < width; ++x)
            sums[std::size_t(x)] += std::uint32_t(factor * row[x]);
    };
    for (int k = -box.reach; k <= box.reach; ++k)
        add(k, box.weight(k));
    const int r = box.reach;
    for (int y = 0; y < height; ++y) {
        std::uint8_t* out = &plane.at(0, y);
        for (int x = 0; x < width; ++x)
            out[x] = box.divide(sums[std::size_t(x)]);
        if (box.even) {
            add(y + r, 1);
            add(y + r + 1, 1);
            add(y - r, -1);
            add(y - r + 1, -1);
        } else {
            add(y + r + 1, 2);
            add(y - r, -2);
        }
    }
}

void blurPlane(Plane& plane, int windowX, int windowY, int passes, std::uint8_t outside)
{
    std::vector<std::uint8_t> buffer;
    std::vector<std::uint32_t> sums;
    if (windowX > 1) {
        const Box box(windowX);
        for (int p = 0; p < passes; ++p)
            boxRows(plane, box, outside, buffer);
    }
    if (windowY > 1) {
        const Box box(windowY);
        for (int p = 0; p < passes; ++p)
            boxColumns(plane, box, outside, buffer, sums);
    }
}

struct Blur {
    int windowX = 1, windowY = 1, passes = 1;
    int reachX() const { return passes * (windowX / 2 + 1); }
    int reachY() const { return passes * (windowY / 2 + 1); }
};

Blur blurOf(const Filter& f, double scale)
{
    return {boxWidth(f.blurX * scale), boxWidth(f.blurY * scale), std::max(1, f.passes)};
}

void blur(Plane& plane, const Blur& b, std::uint8_t outside = 0)
{
    blurPlane(plane, b.windowX, b.windowY, b.passes, outside);
}

// The layer's alpha over `region`, moved by `shift`; optionally inverted.
Plane alphaPlane(const QImage& layer, QRect region, QPoint shift, bool inverted)
{
    Plane plane(region.width(), region.height(), inverted ? 255 : 0);
    for (int y = 0; y < region.height(); ++y) {
        const int sy = region.top() + y - shift.y();
        if (sy < 0 || sy >= layer.height())
            continue;
        const auto* line = reinterpret_cast<const QRgb*>(layer.constScanLine(sy));
        for (int x = 0; x < region.width(); ++x) {
            const int sx = region.left() + x - shift.x();
            if (sx >= 0 && sx < layer.width()) {
                const int a = qAlpha(line[sx]);
                plane.at(x, y) = std::uint8_t(inverted ? 255 - a : a);
            }
        }
    }
    return plane;
}

void blurFilter(QImage& layer, QRect region, const Filter& f, double scale)
{
    if (f.passes <= 0)
        return;
    Plane planes[4];
    for (Plane& p : planes)
        p = Plane(region.width(), region.height());
    for (int y = 0; y < region.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(layer.constScanLine(region.top() + y)) + region.left();
        for (int x = 0; x < region.width(); ++x) {
            planes[0].at(x, y) = std::uint8_t(qAlpha(line[x]));
            planes[1].at(x, y) = std::uint8_t(qRed(line[x]));
            planes[2].at(x, y) = std::uint8_t(qGreen(line[x]));
            planes[3].at(x, y) = std::uint8_t(qBlue(line[x]));
        }
    }
    const Blur b = blurOf(f, scale);
    for (Plane& p : planes)
        blur(p, b);
    for (int y = 0; y < region.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(layer.scanLine(region.top() + y)) + region.left();
        for (int x = 0; x < region.width(); ++x) {
            const int a = planes[0].at(x, y);
            line[x] = qRgba(std::min<int>(planes[1].at(x, y), a), std::min<int>(planes[2].at(x, y), a),
                std::min<int>(planes[3].at(x, y), a), a);
        }
    }
}

int mul255(int a, int b)
{
    return (a * b + 127) / 255;
}

// Device pixels an effect moves by: whole pixels, as the layer is in whole pixels.
QPoint offsetOf(const Filter& f, double scale)
{
    const double distance = std::clamp(f.distance * scale, -MaxOffset, MaxOffset);
    if (!std::isfinite(distance) || !std::isfinite(f.angle))
        return {};
    return QPoint(int(std::lround(std::cos(f.angle) * distance)), int(std::lround(std::sin(f.angle) * distance)));
}

// A premultiplied colour.
struct Effect {
    int r = 0, g = 0, b = 0, a = 0;
    Effect scaled(int by) const { return {mul255(r, by), mul255(g, by), mul255(b, by), mul255(a, by)}; }
};

Effect effectOf(Rgba c, int alpha)
{
    const int a = mul255(alpha, c.a);
    return {mul255(c.r, a), mul255(c.g, a), mul255(c.b, a), a};
}

enum class Side { Inner, Outer, Full };

Side sideOf(const Filter& f)
{
    if (f.onTop)
        return Side::Full;
    return f.inner ? Side::Inner : Side::Outer;
}

// Puts a glow's, shadow's or bevel's colour where it belongs: an inner one inside the instance
// and atop it, an outer one behind it, a full one over it; a knockout shows only the effect
// (outside the instance for an outer one), and without the source the instance is hidden.
QRgb compose(QRgb src, Effect e, const Filter& f)
{
    if (e.a == 0 && !f.knockout && f.compositeSource)
        return src;
    const int srcA = qAlpha(src);
    const Side side = sideOf(f);
    if (side == Side::Inner)
        e = e.scaled(srcA);
    else if (side == Side::Outer && f.knockout)
        e = e.scaled(255 - srcA);
    Effect out = e;
    if (!f.knockout && f.compositeSource) {
        if (side == Side::Outer) {
            // The instance over its effect.
            const Effect under = e.scaled(255 - srcA);
            out = {qRed(src) + under.r, qGreen(src) + under.g, qBlue(src) + under.b, srcA + under.a};
        } else {
            const int keep = 255 - e.a;
            out = {e.r + mul255(qRed(src), keep), e.g + mul255(qGreen(src), keep), e.b + mul255(qBlue(src), keep),
                side == Side::Inner ? srcA : e.a + mul255(srcA, keep)};
        }
    }
    const int a = std::clamp(out.a, 0, 255);
    return qRgba(std::clamp(out.r, 0, a), std::clamp(out.g, 0, a), std::clamp(out.b, 0, a), a);
}

// A blurred mask times the strength (8.8 fixed point), clamped to 255.
int strengthened(int value, int strength)
{
    return std::min(255, (value * strength) >> 8);
}

int strengthOf(const Filter& f)
{
    return int(std::lround(std::clamp(f.strength, 0.0, 255.0) * 256));
}

// The 256 colours of a gradient glow's or bevel's ramp, premultiplied.
std::array<Effect, 256> rampOf(const Filter& f)
{
    std::array<Effect, 256> ramp{};
    const std::size_t n = std::min(f.gradientColors.size(), f.gradientRatios.size());
    if (n == 0)
        return ramp;
    for (int i = 0; i < 256; ++i) {
        std::size_t upper = 0;
        while (upper < n && f.gradientRatios[upper] < i)
            ++upper;
        Rgba c;
        if (upper == 0) {
            c = f.gradientColors.front();
        } else if (upper == n) {
            c = f.gradientColors[n - 1];
        } else {
            const Rgba& c0 = f.gradientColors[upper - 1];
            const Rgba& c1 = f.gradientColors[upper];
            const int r0 = f.gradientRatios[upper - 1], r1 = f.gradientRatios[upper];
            const double t = r1 > r0 ? double(i - r0) / (r1 - r0) : 1.0;
            auto mix = [t](int a, int b) { return std::uint8_t(std::lround(a + (b - a) * t)); };
            c = Rgba{mix(c0.r, c1.r), mix(c0.g, c1.g), mix(c0.b, c1.b), mix(c0.a, c1.a)};
        }
        ramp[std::size_t(i)] = effectOf(c, 255);
    }
    return ramp;
}

// Glows, drop shadows and gradient glows: the instance's blurred silhouette (for an inner one,
// that of its outside) in one colour or indexed into a ramp.
void glowFilter(QImage& layer, QRect region, const Filter& f, double scale)
{
    const QPoint shift = f.type == Filter::Type::Glow ? QPoint() : offsetOf(f, scale);
    const bool inner = sideOf(f) == Side::Inner;
    Plane mask = alphaPlane(layer, region, shift, inner);
    blur(mask, blurOf(f, scale), inner ? 255 : 0);
    const int strength = strengthOf(f);
    const bool gradient = f.type == Filter::Type::GradientGlow;
    const std::array<Effect, 256> ramp = gradient ? rampOf(f) : std::array<Effect, 256>{};
    for (int y = 0; y < region.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(layer.scanLine(region.top() + y)) + region.left();
        for (int x = 0; x < region.width(); ++x) {
            const int value = strengthened(mask.at(x, y), strength);
            const Effect e = gradient ? ramp[std::size_t(value)] : effectOf(f.color, value);
            line[x] = compose(line[x], e, f);
        }
    }
}

// Bevels and gradient bevels: light on the side facing the light's direction and shade on the
// other, where the blurred silhouette moved towards the light differs from it moved away.
void bevelFilter(QImage& layer, QRect region, const Filter& f, double scale)
{
    const QPoint shift = offsetOf(f, scale);
    Plane towards = alphaPlane(layer, region, shift, false);
    Plane away = alphaPlane(layer, region, -shift, false);
    const Blur b = blurOf(f, scale);
    blur(towards, b);
    blur(away, b);
    const int strength = strengthOf(f);
    const bool gradient = f.type == Filter::Type::GradientBevel;
    const std::array<Effect, 256> ramp = gradient ? rampOf(f) : std::array<Effect, 256>{};
    for (int y = 0; y < region.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(layer.scanLine(region.top() + y)) + region.left();
        for (int x = 0; x < region.width(); ++x) {
            const int difference = away.at(x, y) - towards.at(x, y);
            const int amount = strengthened(std::abs(difference), strength);
            Effect e;
            if (gradient) {
                // The ramp runs from the highlight (0) through the middle (128) to the shade (255).
                const int index = difference >= 0 ? (256 - amount) / 2 : (256 + amount) / 2;
                e = ramp[std::size_t(std::clamp(index, 0, 255))];
            } else if (difference > 0) {
                e = effectOf(f.highlight, amount);
            } else if (difference < 0) {
                e = effectOf(f.color, amount);
            }
            line[x] = compose(line[x], e, f);
        }
    }
}

void colorMatrixFilter(QImage& layer, QRect region, const Filter& f)
{
    const auto& m = f.matrix;
    for (int y = region.top(); y <= region.bottom(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(layer.scanLine(y));
        for (int x = region.left(); x <= region.right(); ++x) {
            const QRgb straight = qUnpremultiply(line[x]);
            const double in[4]
                = {double(qRed(straight)), double(qGreen(straight)), double(qBlue(straight)), double(qAlpha(straight))};
            int out[4];
            for (int row = 0; row < 4; ++row) {
                const float* k = &m[std::size_t(row) * 5];
                out[row] = std::clamp(
                    int(std::lround(k[0] * in[0] + k[1] * in[1] + k[2] * in[2] + k[3] * in[3] + k[4])), 0, 255);
            }
            line[x] = qPremultiply(qRgba(out[0], out[1], out[2], out[3]));
        }
    }
}

// A convolution over the instance's box, on straight (not premultiplied) colours. Beyond the box
// the edge pixels repeat, or with clamping off the filter's colour stands there.
void convolutionFilter(QImage& layer, QRect box, const Filter& f)
{
    if (f.matrixX <= 0 || f.matrixY <= 0 || f.convolution.size() != std::size_t(f.matrixX) * std::size_t(f.matrixY))
        return;
    const QImage source = layer.copy(box).convertToFormat(QImage::Format_ARGB32);
    const QRgb fill = qRgba(f.color.r, f.color.g, f.color.b, f.color.a);
    const float divisor = f.divisor == 0 ? 1.0f : f.divisor;
    const int halfX = f.matrixX / 2, halfY = f.matrixY / 2;
    auto sample = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= source.width() || y >= source.height()) {
            if (!f.clamp)
                return fill;
            x = std::clamp(x, 0, source.width() - 1);
            y = std::clamp(y, 0, source.height() - 1);
        }
        return reinterpret_cast<const QRgb*>(source.constScanLine(y))[x];
    };
    for (int y = 0; y < source.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(layer.scanLine(box.top() + y)) + box.left();
        for (int x = 0; x < source.width(); ++x) {
            float sum[4] = {};
            for (int j = 0; j < f.matrixY; ++j) {
                for (int i = 0; i < f.matrixX; ++i) {
                    const float k = f.convolution[std::size_t(j) * std::size_t(f.matrixX) + std::size_t(i)];
                    if (k == 0)
                        continue;
                    const QRgb p = sample(x + i - halfX, y + j - halfY);
                    sum[0] += k * float(qRed(p));
                    sum[1] += k * float(qGreen(p));
                    sum[2] += k * float(qBlue(p));
                    sum[3] += k * float(qAlpha(p));
                }
            }
            auto channel = [&](int c) {
                const float v = sum[c] / divisor + f.bias;
                return std::isfinite(v) ? std::clamp(int(std::lround(v)), 0, 255) : 0;
            };
            const int a = f.preserveAlpha ? qAlpha(sample(x, y)) : channel(3);
            line[x] = qPremultiply(qRgba(channel(0), channel(1), channel(2), a));
        }
    }
}

// The box around the pixels the layer covers (empty when none), reading each row once.
QRect coveredBox(const QImage& layer)
{
    const int width = layer.width(), height = layer.height();
    int left = width, right = -1, top = -1, bottom = -1;
    for (int y = 0; y < height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(layer.constScanLine(y));
        int first = 0;
        while (first < width && qAlpha(line[first]) == 0)
            ++first;
        if (first == width)
            continue;
        int last = width - 1;
        while (qAlpha(line[last]) == 0)
            --last;
        if (top < 0)
            top = y;
        bottom = y;
        left = std::min(left, first);
        right = std::max(right, last);
    }
    return top < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

} // namespace

void applyFilters(QImage& layer, const std::vector<Filter>& filters, double scale)
{
    // Flash runs at most 15 passes; the cap keeps hostile files cheap.
    constexpr int MaxPasses = 15;
    for (Filter f : filters) {
        f.passes = std::min(f.passes, MaxPasses);
        const QRect covered = coveredBox(layer);
        if (covered.isEmpty())
            return;
        const Blur b = blurOf(f, scale);
        const QPoint offset = offsetOf(f, scale);
        const int distance = std::max(std::abs(offset.x()), std::abs(offset.y())) + 1;
        const QRect region = covered
                                 .adjusted(-b.reachX() - distance, -b.reachY() - distance, b.reachX() + distance,
                                     b.reachY() + distance)
                                 .intersected(layer.rect());
        switch (f.type) {
        case Filter::Type::Blur:
            blurFilter(layer, region, f, scale);
            break;
        case Filter::Type::Glow:
        case Filter::Type::DropShadow:
        case Filter::Type::GradientGlow:
            glowFilter(layer, region, f, scale);
            break;
        case Filter::Type::Bevel:
        case Filter::Type::GradientBevel:
            bevelFilter(layer, region, f, scale);
            break;
        case Filter::Type::ColorMatrix:
            colorMatrixFilter(layer, covered, f);
            break;
        case Filter::Type::Convolution:
            convolutionFilter(layer, covered, f);
            break;
        }
    }
}

void applyFilters(QImage& layer, const std::vector<Filter>& filters, double scale, const ColorTransform& after)
{
    applyFilters(layer, filters, scale);
    if (after.isIdentity())
        return;
    const QRect covered = coveredBox(layer);
    for (int y = covered.top(); y <= covered.bottom(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(layer.scanLine(y));
        for (int x = covered.left(); x <= covered.right(); ++x) {
            if (qAlpha(line[x]) == 0)
                continue;
            const QRgb straight = qUnpremultiply(line[x]);
            const Rgba c = after.apply(Rgba{std::uint8_t(qRed(straight)), std::uint8_t(qGreen(straight)),
                std::uint8_t(qBlue(straight)), std::uint8_t(qAlpha(straight))});
            line[x] = qPremultiply(qRgba(c.r, c.g, c.b, c.a));
        }
    }
}

} // namespace velumo::engine
