#pragma once

#include <QImage>
#include <QJsonObject>
#include <QString>
#include <QVector>

#include <optional>
#include <utility>

namespace velumo::conformance {

struct ExpectedImage {
    QString file; // beside the movie
    int frame = 1; // frames run before the picture is taken
    QVector<std::pair<int, long long>> checks; // (tolerance, max outliers), all must hold
};

// One image case from index.jsonl.
struct ConformanceCase {
    QString id;
    QString dir;
    QString script; // "none", "none-as3", "avm1"
    int frames = 1;
    int width = 0, height = 0;
    QString quality; // "Low" or "High"
    bool hasTrace = false;
    bool knownFailure = false;
    QVector<ExpectedImage> images;

    static std::optional<ConformanceCase> fromJson(const QJsonObject& object);
    bool scriptFree() const { return script == QLatin1String("none") || script == QLatin1String("none-as3"); }
};

// Outlying channels (|difference| > tolerance) between two pictures of the same size, as
// 8-bit RGBA; nothing when the sizes differ.
std::optional<long long> countOutliers(const QImage& actual, const QImage& expected, int tolerance);

} // namespace velumo::conformance
