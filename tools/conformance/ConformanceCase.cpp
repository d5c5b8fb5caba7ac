#include "tools/conformance/ConformanceCase.h"

#include <QJsonArray>

#include <cstdlib>

namespace velumo::conformance {

std::optional<ConformanceCase> ConformanceCase::fromJson(const QJsonObject& object)
{
    if (object.value(QLatin1String("kind")).toString() != QLatin1String("image"))
        return std::nullopt;
    ConformanceCase c;
    c.id = object.value(QLatin1String("id")).toString();
    c.dir = object.value(QLatin1String("dir")).toString();
    c.script = object.value(QLatin1String("script")).toString();
    c.frames = object.value(QLatin1String("frames")).toInt(1);
    const QJsonArray size = object.value(QLatin1String("size")).toArray();
    c.width = size.size() == 2 ? size[0].toInt() : 0;
    c.height = size.size() == 2 ? size[1].toInt() : 0;
    const QString quality
        = object.value(QLatin1String("flags")).toObject().value(QLatin1String("quality")).toString().toLower();
    c.quality = quality == QLatin1String("low") ? QStringLiteral("Low")
        : quality == QLatin1String("medium")    ? QStringLiteral("Medium")
                                                : QStringLiteral("High");
    c.hasTrace = object.value(QLatin1String("has_trace")).toBool();
    c.knownFailure = !object.value(QLatin1String("known_failure")).isBool()
        || object.value(QLatin1String("known_failure")).toBool();
    for (const QJsonValue& value : object.value(QLatin1String("images")).toArray()) {
        const QJsonObject image = value.toObject();
        ExpectedImage expected;
        expected.file = image.value(QLatin1String("file")).toString();
        const QJsonValue frame = image.value(QLatin1String("frame"));
        expected.frame = frame.isDouble() ? frame.toInt() : c.frames;
        for (const QJsonValue& check : image.value(QLatin1String("checks")).toArray()) {
            const QJsonArray pair = check.toArray();
            if (pair.size() == 2)
                expected.checks.push_back({pair[0].toInt(), (long long)pair[1].toDouble()});
        }
        if (expected.checks.isEmpty())
            expected.checks.push_back({image.value(QLatin1String("tolerance")).toInt(),
                (long long)image.value(QLatin1String("max_outliers")).toDouble()});
        c.images.push_back(expected);
    }
    if (c.images.isEmpty() || c.width <= 0 || c.height <= 0)
        return std::nullopt;
    return c;
}

std::optional<long long> countOutliers(const QImage& actual, const QImage& expected, int tolerance)
{
    if (actual.size() != expected.size())
        return std::nullopt;
    const QImage a = actual.convertToFormat(QImage::Format_RGBA8888);
    const QImage e = expected.convertToFormat(QImage::Format_RGBA8888);
    long long outliers = 0;
    for (int y = 0; y < a.height(); ++y) {
        const uchar* pa = a.constScanLine(y);
        const uchar* pe = e.constScanLine(y);
        for (int i = 0; i < a.width() * 4; ++i) {
            if (std::abs(int(pa[i]) - int(pe[i])) > tolerance)
                ++outliers;
        }
    }
    return outliers;
}

} // namespace velumo::conformance
