#pragma once

#include "common/Result.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

namespace velumo::engine {
class Movie;
} // namespace velumo::engine

namespace velumo {

// One request to open an SWF, a projector or an FLV in the window.
struct MovieRequest {
    QString path; // the path the user opened
    bool projector = false; // its movie is copied to tempMovie and played from there
    QString tempMovie;
    bool flv = false; // only probed: the FLV player movie plays it
    // Came on a command line, this start's or a second one's: it joins the first list when its
    // read ends (travels back with the result).
    bool fromCommandLine = false;
    // Whether the request is still the newest; an older one never replaces the temporary movie
    // file under a newer one. Set by MovieOpener::open.
    std::function<bool()> current;
};

// What a worker thread read for a request.
struct MovieRead {
    enum class Outcome {
        NotProjector, // the EXE carries no movie that could be copied
        Missing, // the movie file does not exist
        Read, // the movie file was read; `movie` says whether it parsed
        Flv, // an FLV was probed; `flvReadable` says whether the demuxer reads it
    };
    Outcome outcome = Outcome::Missing;
    QString movieFile; // the file the control plays: the path, or the temporary movie file
    Result<std::shared_ptr<const engine::Movie>> movie = makeError(ErrorKind::NotFound, "not read");
    bool actionScript3 = false;
    bool flvReadable = false;
    bool fromCommandLine = false; // the request's flag, given back
};

// Reads the movies the window opens on worker threads, so that a slow or stuck file never holds
// up the event loop. Each request gets a number; only the newest one's result is delivered, the
// others are dropped when they finish.
class MovieOpener : public QObject {
    Q_OBJECT

public:
    // Reads a request's files; runs on a worker thread.
    using Reader = std::function<MovieRead(const MovieRequest&)>;

    explicit MovieOpener(QObject* parent = nullptr);
    ~MovieOpener() override;

    // The reader that does the real reading, for tests that wrap it (to make a read wait).
    static MovieRead readMovie(const MovieRequest& request);
    void setReader(Reader reader);

    // Starts reading; an older request still reading is dropped.
    void open(const MovieRequest& request);
    // Drops the request still reading, if any (a newer open of another kind took over, or the
    // window closes); afterwards no dropped read replaces the temporary movie file.
    void cancel();
    bool pending() const { return m_pending; }
    // The number of the newest request (open and cancel each start a new one).
    std::uint64_t newestRequest() const { return m_generation; }

signals:
    void finished(const QString& path, const velumo::MovieRead& read);

private:
    struct Shared;
    void deliver(std::uint64_t generation, const QString& path, const MovieRead& read);

    std::shared_ptr<Shared> m_shared;
    Reader m_reader;
    std::uint64_t m_generation = 0;
    bool m_pending = false;
};

} // namespace velumo
