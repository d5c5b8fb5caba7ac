#pragma once

#include <QByteArray>
#include <QString>

namespace velumo {

// The bytes of an embedded file (":/<folder>/<name>"); empty when there is none.
QByteArray embeddedResource(const QString& path);

} // namespace velumo
