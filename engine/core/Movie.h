#pragma once

#include "engine/character/Limits.h"
#include "engine/core/Dictionary.h"
#include "engine/core/Timeline.h"
#include "engine/swf/SwfTypes.h"
#include "flashfile/MovieBytes.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QString;

namespace velumo::engine {

// What loading left out, for diagnostics: nothing here stops a movie from playing.
struct LoadStats {
    std::map<std::uint16_t, int> skippedTags; // tag code -> how many were skipped (unknown or not read)
    int failedDefinitions = 0; // definition tags whose reader refused them
    int failedControlTags = 0;
    bool truncated = false; // the tags ended inside a tag
    std::vector<std::string> messages; // the first few problems, described
};

// A parsed movie: immutable after loading and shareable between players. It owns the
// uncompressed bytes (tags and action bytes point into them), the dictionary, the memory budget
// its characters charge and the root timeline.
class Movie {
public:
    static Result<std::shared_ptr<const Movie>> load(Bytes file, const Limits& limits = {});
    static Result<std::shared_ptr<const Movie>> loadFile(const QString& path, const Limits& limits = {});

    const SwfHeader& header() const { return m_header; }
    // The stage rectangle of the header.
    TwipsRect frameSize() const;
    const Dictionary& dictionary() const { return m_dictionary; }
    const Timeline& timeline() const { return m_timeline; }
    const LoadStats& stats() const { return m_stats; }
    const Limits& limits() const { return m_limits; }
    MemoryBudget& budget() const { return m_budget; }
    const std::vector<InitAction>& initActions() const { return m_initActions; }
    // Whether the movie holds any actions a script host could run (frames, init actions, clip
    // events or buttons); without them a still movie needs no clock.
    bool hasScripts() const { return m_hasScripts; }
    // FileAttributes' UseNetwork bit: a local movie's scripts may reach the network, not files.
    bool useNetwork() const { return m_useNetwork; }

    // A character ExportAssets named, for attachMovie: its id and the point of the tag stream
    // the name was given at. Names ignore case.
    struct Export {
        std::uint16_t id = 0;
        DictionaryVersion version = 0;
    };
    std::optional<Export> exported(std::string_view name) const;
    // The name ExportAssets gave the character `id` (the last one), or null.
    const std::string* exportName(std::uint16_t id) const;

    Rgba backgroundColor() const { return m_background; }
    // Frames per second for playback: the header's rate, with 0 read as 12 as old players do.
    double frameRate() const;
    int frameCount() const { return m_timeline.frameCount(); }
    // The stage in pixels.
    int width() const;
    int height() const;

    // Use load(); public only for make_shared.
    Movie(MovieBytes bytes, const Limits& limits);

private:
    friend class MovieLoader;

    std::vector<std::uint8_t> m_bytes;
    SwfHeader m_header;
    Limits m_limits;
    // The budget outlives the dictionary (declared first, destroyed last): characters release
    // their reservations into it when they go.
    mutable MemoryBudget m_budget;
    Dictionary m_dictionary;
    Timeline m_timeline;
    LoadStats m_stats;
    std::vector<InitAction> m_initActions;
    std::map<std::string, Export> m_exports; // by lower-case name
    std::map<std::uint16_t, std::string> m_exportNames; // as given, by character id
    bool m_hasScripts = false;
    bool m_useNetwork = false;
    Rgba m_background{255, 255, 255, 255};
    std::size_t m_tagsOffset = 0;
};

} // namespace velumo::engine
