#pragma once

#include "common/Result.h"

#include <QString>

namespace velumo {

// Embedded files the program writes out when it needs them.
namespace EmbeddedNames {
inline const QString kLogoMovie = QStringLiteral(":/logo/Logo.swf");
inline const QString kFlvPlayer = QStringLiteral(":/flv/flv.swf");
inline const QString kHelpText = QStringLiteral(":/help/help.txt");
inline const QString kUpdateLog = QStringLiteral(":/help/history.txt");
} // namespace EmbeddedNames

// Writes the embedded file `resourcePath` to `fileName`, creating or replacing it. Fails when
// the resource is missing or the file cannot be written.
Status ExtractRes(const QString& resourcePath, const QString& fileName);

// The movies written at every start into the temp folder: "flv.swf" (once the build embeds the
// FLV player movie) and then "Logo.swf", replacing older copies.
Status extractStartupMovies(const QString& tempFolder);

} // namespace velumo
