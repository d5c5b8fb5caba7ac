#include "shell/MainFrmFormats.h"

#include "flashfile/MovieInfo.h"

#include <QFile>

#include <filesystem>

namespace velumo {

namespace {

// File names go to the file system in its own encoding, as Qt's file classes pass them.
std::filesystem::path fsPath(const QString& path)
{
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

} // namespace

bool usesActionScript3(const QString& movie)
{
    const Result<std::optional<MovieInfo>> info = ReadMovieInfo(fsPath(movie));
    return info.ok() && info.value() && info.value()->ActionScript3;
}

} // namespace velumo
