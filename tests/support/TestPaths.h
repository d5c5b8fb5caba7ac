#pragma once

#include <QString>

namespace velumo::test {

// ../shared beside the repository: third-party sample media and conformance cases.
QString sharedDir();
// A file under ../shared/media, e.g. mediaFile("freehep/freehep_shapes.swf").
QString mediaFile(const QString& relative);
// The repository and the build tree.
QString sourceDir();
QString binaryDir();

} // namespace velumo::test
