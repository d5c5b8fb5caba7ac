#pragma once

#include <QString>
#include <QUrl>

namespace velumo::platform {

// The desktop's default action for an address (browser, mail client) through xdg-open.
// An address without a scheme is taken as a web page. False when nothing could be started.
bool openUrl(const QString& address);

// Opens a local file in the desktop's default application for its type.
bool openLocalFile(const QString& path);

// The address openUrl() hands on: "www.example.org/x" becomes "http://www.example.org/x".
QUrl urlForAddress(const QString& address);

} // namespace velumo::platform
