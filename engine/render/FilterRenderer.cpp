#include "engine/render/FilterRenderer.h"

#include "engine/render/BlendModes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace velumo::engine {

namespace {

// One channel plane of a region, as floats 0..1.
struct Plane {
    int width = 0, height = 0;
    std::vector<float> v;
    float& at(int x, int y) { return v[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
    float at(int x, int y) const { return v[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
};

// A box along one direction, run `passes` times: repeated boxes approach a Gaussian, which is
// how the reference player blurs. The box is centred on the pixel and reaches half the blur
// size (rounded down) to either side, so a blur of 30 or of 31 both span 31 pixels.
void boxBlur(Plane& plane, double size, int passes, bool horizontal)
{
    const int window = 2 * int(std::max(0.0, size) / 2) + 1;
    if (window <= 1 || passes <= 0)
        return;
    const int before = window / 2; // as many after
    const int length = horizontal ? plane.width : plane.height;
    const int lines = horizontal ? plane.height : plane.width;
    std::vector<float> line(static_cast<std::size_t>(length));
    for (int pass = 0; pass < passes; ++pass) {
        for (int l = 0; l < lines; ++l) {
            auto get = [&](int i) { return horizontal ? plane.at(i, l) : plane.at(l, i); };
            for (int i = 0; i < length; ++i)
                line[std::size_t(i)] = get(i);
            double sum = 0;
            // Window [i - before, i - before + window - 1], zero outside.
            for (int k = -before; k < window - before; ++k)
                if (k >= 0 && k < length)
                    sum += line[std::size_t(k)];
            for (int i = 0; i < length; ++i) {
                const float value = float(sum / window);
                if (horizontal)
                    plane.at(i, l) = value;
                else
                    plane.at(l, i) = value;
                const int leaving = i - before;
                const int entering = i - before + window;
                if (leaving >= 0 && leaving < length)
                    sum -= line[std::size_t(leaving)];
                if (entering >= 0 && entering < length)
                    sum += line[std::size_t(entering)];
            }
        }
    }
}

void blur(Plane& plane, double blurX, double blurY, int passes)
{
    boxBlur(plane, blurX, passes, true);
    boxBlur(plane, blurY, passes, false);
}

Plane alphaPlane(const QImage& layer, QRect region, QPoint shift = {})
{
    Plane plane{region.width(), region.height(), std::vector<float>(std::size_t(region.width()) * region.height())};
    for (int y = 0; y < region.height(); ++y) {
        const int sy = region.top() + y - shift.y();
        if (sy < 0 || sy >= layer.height())
            continue;
        const auto* line = reinterpret_cast<const QRgb*>(layer.constScanLine(sy));
        for (int x = 0; x < region.width(); ++x) {
            const int sx = region.left() + x - shift.x();
            if (sx >= 0 && sx < layer.width())
                plane.at(x, y) = qAlpha(line[sx]) / 255.0f;
        }
    }
    return plane;
}

void blurFilter(QImage& layer, QRect region, const Filter& f, double scale)
{
    Plane planes[4];
    for (Plane& p : planes)
        p = Plane{region.width(), region.height(), std::vector<float>(std::size_t(region.width()) * region.height())};
    for (int y = 0; y < region.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(layer.constScanLine(region.top() + y)) + region.left();
        for (int x = 0; x < region.width(); ++x) {
            planes[0].at(x, y) = qAlpha(line[x]);
            planes[1].at(x, y) = qRed(line[x]);
            planes[2].at(x, y) = qGreen(line[x]);
            planes[3].at(x, y) = qBlue(line[x]);
        }
    }
    for (Plane& p : planes)
        blur(p, f.blurX * scale, f.blurY * scale, f.passes);
    for (int y = 0; y < region.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(layer.scanLine(region.top() + y)) + region.left();
        for (int x = 0; x < region.width(); ++x) {
            auto c = [&](int i) { return std::clamp(int(std::lround(planes[i].at(x, y))), 0, 255); };
            const int a = c(0);
            line[x] = qRgba(std::min(c(1), a), std::min(c(2), a), std::min(c(3), a), a);
        }
    }
}

// Glows and drop shadows: the instance's blurred silhouette in one colour, outside (behind)
// or inside the instance.
void glowFilter(QImage& layer, QRect region, const Filter& f, double scale)
{
    QPoint shift;
    if (f.type == Filter::Type::DropShadow)
        shift = QPoint(int(std::lround(std::cos(f.angle) * f.distance * scale)),
            int(std::lround(std::sin(f.angle) * f.distance * scale)));
    Plane mask = alphaPlane(layer, region, shift);
    if (f.inner) {
        for (float& v : mask.v)
            v = 1.0f - v;
    }
    blur(mask, f.blurX * scale, f.blurY * scale, std::max(1, f.passes));
    const double colorAlpha = f.color.a / 255.0;
    for (int y = 0; y < region.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(layer.scanLine(region.top() + y)) + region.left();
        for (int x = 0; x < region.width(); ++x) {
            const QRgb src = line[x];
            const double srcA = qAlpha(src) / 255.0;
            double glowA = std::clamp(mask.at(x, y) * f.strength, 0.0, 1.0) * colorAlpha;
            // An outer glow shows outside the instance, an inner one inside it.
            glowA *= f.inner ? srcA : (1.0 - srcA);
            const double gr = f.color.r * glowA, gg = f.color.g * glowA, gb = f.color.b * glowA;
            double r, g, b, a;
            if (f.knockout || !f.compositeSource) {
                r = gr;
                g = gg;
                b = gb;
                a = glowA * 255;
            } else if (f.inner) {
                r = gr + qRed(src) * (1 - glowA);
                g = gg + qGreen(src) * (1 - glowA);
                b = gb + qBlue(src) * (1 - glowA);
                a = qAlpha(src);
            } else {
                r = qRed(src) + gr;
                g = qGreen(src) + gg;
                b = qBlue(src) + gb;
                a = qAlpha(src) + glowA * 255;
            }
            auto c = [](double v) { return std::clamp(int(std::lround(v)), 0, 255); };
            const int ai = c(a);
            line[x] = qRgba(std::min(c(r), ai), std::min(c(g), ai), std::min(c(b), ai), ai);
        }
    }
}

// A bevel: light from one side and shade from the other, where the blurred silhouette rises
// and falls along the light's direction, inside the instance.
void bevelFilter(QImage& layer, QRect region, const Filter& f, double scale)
{
    const QPoint shift(int(std::lround(std::cos(f.angle) * f.distance * scale)),
        int(std::lround(std::sin(f.angle) * f.distance * scale)));
    Plane towards = alphaPlane(layer, region, shift);
    Plane away = alphaPlane(layer, region, -shift);
    blur(towards, f.blurX * scale, f.blurY * scale, std::max(1, f.passes));
    blur(away, f.blurX * scale, f.blurY * scale, std::max(1, f.passes));
    for (int y = 0; y < region.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(layer.scanLine(region.top() + y)) + region.left();
        for (int x = 0; x < region.width(); ++x) {
            const QRgb src = line[x];
            const double srcA = qAlpha(src) / 255.0;
            const double difference = (away.at(x, y) - towards.at(x, y)) * f.strength;
            const double light = std::clamp(difference, 0.0, 1.0) * srcA * f.highlight.a / 255.0;
            const double shade = std::clamp(-difference, 0.0, 1.0) * srcA * f.color.a / 255.0;
            const double keep = f.knockout ? 0.0 : 1.0 - light - shade;
            auto c = [](double v) { return std::clamp(int(std::lround(v)), 0, 255); };
            const int a = f.knockout ? c((light + shade) * 255) : qAlpha(src);
            line[x] = qRgba(std::min(a, c(qRed(src) * keep + f.highlight.r * light + f.color.r * shade)),
                std::min(a, c(qGreen(src) * keep + f.highlight.g * light + f.color.g * shade)),
                std::min(a, c(qBlue(src) * keep + f.highlight.b * light + f.color.b * shade)), a);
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

} // namespace

void applyFilters(QImage& layer, const std::vector<Filter>& filters, double scale)
{
    // Beyond a few passes a box blur looks the same; the cap keeps hostile files cheap.
    constexpr int MaxPasses = 4;
    for (Filter f : filters) {
        f.passes = std::min(f.passes, MaxPasses);
        const QRect covered = coveredRect(layer);
        if (covered.isEmpty())
            return;
        // Room for the blur and the shadow's offset, within the layer.
        const int margin
            = int(std::ceil((std::max(f.blurX, f.blurY) * std::max(1, f.passes) + f.distance) * scale)) + 2;
        const QRect region = f.type == Filter::Type::ColorMatrix
            ? covered
            : covered.adjusted(-margin, -margin, margin, margin).intersected(layer.rect());
        switch (f.type) {
        case Filter::Type::Blur:
            blurFilter(layer, region, f, scale);
            break;
        case Filter::Type::Glow:
        case Filter::Type::DropShadow:
            glowFilter(layer, region, f, scale);
            break;
        case Filter::Type::ColorMatrix:
            colorMatrixFilter(layer, region, f);
            break;
        case Filter::Type::Bevel:
            // FIXME: outer and full bevels are drawn as inner ones.
            bevelFilter(layer, region, f, scale);
            break;
        case Filter::Type::GradientGlow:
        case Filter::Type::GradientBevel:
        case Filter::Type::Convolution:
            // FIXME: gradient glows, gradient bevels and convolutions draw the instance unfiltered.
            break;
        }
    }
}

} // namespace velumo::engine
