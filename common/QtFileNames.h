#pragma once

// QString forms of the file-name and time helpers, for the Qt layers. Header-only, so the
// common library itself needs no Qt.

#include "common/FileNames.h"
#include "common/FormatTime.h"

#include <QFile>
#include <QString>

namespace velumo {

inline QString GetFileExt(const QString& path)
{
    return QString::fromStdString(GetFileExt(std::string_view(path.toStdString())));
}

inline QString DelFileExt(const QString& name)
{
    return QString::fromStdString(DelFileExt(std::string_view(name.toStdString())));
}

inline bool HasFileExt(const QString& path, std::string_view upperExt)
{
    return HasFileExt(std::string_view(path.toStdString()), upperExt);
}

// File names go to the file system in its own encoding.
inline bool ForceFolder(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    return ForceFolder(std::string_view(name.constData(), std::size_t(name.size())));
}

inline QString FormatTimeText(long long minutes, long long seconds)
{
    return QString::fromStdString(FormatTime(minutes, seconds));
}

// Literals would be ambiguous between the QString and string_view forms.
inline std::string GetFileExt(const char* path)
{
    return GetFileExt(std::string_view(path));
}

inline std::string DelFileExt(const char* name)
{
    return DelFileExt(std::string_view(name));
}

inline bool HasFileExt(const char* path, std::string_view upperExt)
{
    return HasFileExt(std::string_view(path), upperExt);
}

inline bool ForceFolder(const char* path)
{
    return ForceFolder(std::string_view(path));
}

} // namespace velumo
