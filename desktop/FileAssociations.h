#pragma once

#include "common/Result.h"
#include "desktop/ToolRunner.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace velumo {

// The three file types the player can open from the desktop.
enum class LinkedType : std::uint8_t { Swf, Flv, Plt };

// What the desktop learns of a type: the class name (which names the desktop entry and the
// MIME package), its description, the verb the open menu shows ("&" marks no access key on
// this desktop and is left out), the icon by role and the MIME type.
struct LinkedTypeInfo {
    const char* extension; // "swf"
    const char* className;
    const char* description; // UTF-8
    const char* verb; // UTF-8, without "&"
    const char* iconName; // in the icon theme: the program's file icons by role
    const char* mimeType;
};

const LinkedTypeInfo& linkedTypeInfo(LinkedType type);

// The file associations of the current user on a freedesktop desktop: per type a desktop entry
// in $XDG_DATA_HOME/applications that opens the file with the player, the type's glob, comment
// and icon in the user's MIME database ($XDG_DATA_HOME/mime/packages) and the player first
// among the defaults of $XDG_CONFIG_HOME/mimeapps.list. The folders are read when a routine
// runs, so tests point them into a private home.
class FileAssociations {
public:
    // `executable`: the full path of the player program that the entries start.
    explicit FileAssociations(QString executable, ToolRunner tools = ToolRunner());

    const QString& executable() const { return m_executable; }

    // Writes the type's entries, replacing older ones of ours; every other line of
    // mimeapps.list stays. The desktop's caches are rebuilt when their tools are installed.
    Status registerType(LinkedType type);
    // Removes our entries of the type; another program's default for it stays. Never fails.
    void unregisterType(LinkedType type);
    // True only when every entry of the type is exactly what registerType writes for this
    // executable and the player is the type's first default.
    bool isRegistered(LinkedType type) const;

    Status RegisterSwf() { return registerType(LinkedType::Swf); }
    Status RegisterFlv() { return registerType(LinkedType::Flv); }
    Status RegisterPlt() { return registerType(LinkedType::Plt); }
    void UnregisterSwf() { unregisterType(LinkedType::Swf); }
    void UnregisterFlv() { unregisterType(LinkedType::Flv); }
    void UnregisterPlt() { unregisterType(LinkedType::Plt); }
    bool IsSwfRegistered() const { return isRegistered(LinkedType::Swf); }
    bool IsFlvRegistered() const { return isRegistered(LinkedType::Flv); }
    bool IsPltRegistered() const { return isRegistered(LinkedType::Plt); }

    // Where the entries go and what they hold.
    static QString desktopId(LinkedType type);
    static QString desktopEntryPath(LinkedType type);
    static QString mimePackagePath(LinkedType type);
    static QString mimeAppsPath();
    QByteArray desktopEntryText(LinkedType type) const;
    static QByteArray mimePackageText(LinkedType type);

private:
    void updateCaches(bool reportFailure, Status& status) const;

    QString m_executable;
    ToolRunner m_tools;
};

// The Exec value of a desktop entry that starts `program` with one file: the program quoted
// and escaped as the desktop entry rules ask, then " %f".
QString desktopExecValue(const QString& program);

} // namespace velumo
