#pragma once

#include <QString>

namespace velumo {

// What the build says about the program and how to reach its makers. Empty values hide or
// disable the commands that need them.
struct HelpContacts {
    QString version; // the project version, e.g. "0.1.0"
    QString author; // "Velumo 团队"
    QString mail;
    QString qq;
    QString downloadUrl;
    QString releaseMonth; // "2026.12"

    static const HelpContacts& build();
};

} // namespace velumo
