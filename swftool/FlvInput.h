#pragma once

#include "common/Result.h"
#include "engine/core/Movie.h"

#include <memory>
#include <optional>
#include <string>

namespace velumo::swftool {

class ScriptedRun;

// FLV videos play through the embedded FLV player movie, exactly as the window plays them:
// the player movie is loaded and told the file in "flv_url".
bool isFlvPath(const std::string& path);
// The movie to run for `path`: the file itself, or for an FLV video the FLV player movie.
Result<std::shared_ptr<const engine::Movie>> loadMovieFor(const std::string& path);
// For an FLV video, names it to the player movie (the next frame starts it); else nothing.
void startVideo(ScriptedRun& run, const std::string& path);
// An FLV video's length in seconds; empty for other files or when it cannot be read.
std::optional<double> videoSeconds(const std::string& path);

} // namespace velumo::swftool
