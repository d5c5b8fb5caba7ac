#pragma once

#include <QString>

#include <optional>

namespace velumo {

// What the window needs to know of a movie file when it opens it.
struct OpenedMovieInfo {
    float frameRate = 0.0f;
    int frameCount = 0;
    int width = 0;
    int height = 0;
    int version = 0;
};

// Movie information of an SWF file (plain or compressed); empty when it cannot be read.
std::optional<OpenedMovieInfo> readOpenedMovieInfo(const QString& path);
// Whether an executable is a projector that carries a movie.
bool isProjectorExecutable(const QString& path);
// Copies a projector's movie to target; false when it is no projector or the copy fails.
bool extractProjectorTo(const QString& projector, const QString& target);

} // namespace velumo
