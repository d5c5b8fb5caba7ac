#pragma once

#include "common/FileStream.h"

#include <filesystem>

namespace velumo {

// An output file that appears complete or not at all: it is written under a temporary name
// beside the target and renamed over the target by commit(). Without a commit (an error, an
// early return) the temporary file is removed, so a failed conversion never leaves a damaged
// file that looks like a movie. The rename replaces the name: a link at the target is itself
// replaced, so a link planted in a shared folder never redirects the output.
class AtomicFile {
public:
    // What a link at the target name means.
    enum class Links {
        Replace, // the link is replaced by the new file (every output the user names)
        // A link the user owns is followed and its target replaced in the target's own folder,
        // so settings and list files the user linked elsewhere keep getting updates. Links owned
        // by anyone else are replaced.
        FollowOwn,
    };

    // `permissions` as for a newly created file (the umask applies): 0666, or 0777 for programs.
    // Temporary files that a killed run left in the folder are removed first.
    static Result<AtomicFile> create(
        const std::filesystem::path& target, unsigned permissions = 0666, Links links = Links::Replace);

    // The file a write to `path` replaces under Links::FollowOwn: the end of the chain of links
    // the user owns (at most 40), or `path` itself.
    static std::filesystem::path followOwnLinks(const std::filesystem::path& path);

    // Removes the temporary files of this class in `folder` that no running write holds (each
    // write keeps a lock on its file) and that were last written more than 30 seconds ago (a
    // write between making its file and locking it, or between closing and renaming it, holds
    // no lock); answers how many went.
    static int removeStaleParts(const std::filesystem::path& folder);

    AtomicFile(AtomicFile&& other) noexcept;
    AtomicFile& operator=(AtomicFile&&) = delete;
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;
    ~AtomicFile();

    FileStream& stream() { return m_stream; }
    const std::filesystem::path& target() const { return m_target; }

    // Closes the temporary file and renames it to the target.
    Status commit();
    // Removes the temporary file now (the destructor does the same).
    void discard();

private:
    AtomicFile(FileStream stream, std::filesystem::path target, std::filesystem::path temporary)
        : m_stream(std::move(stream))
        , m_target(std::move(target))
        , m_temporary(std::move(temporary))
    {
    }

    FileStream m_stream;
    std::filesystem::path m_target;
    std::filesystem::path m_temporary;
    bool m_done = false;
};

} // namespace velumo
