#include "shell/MovieOpener.h"

#include "common/AtomicFile.h"
#include "common/FileStream.h"
#include "engine/core/Movie.h"
#include "flashfile/Projector.h"
#include "playback/Flv.h"
#include "shell/MainFrmFormats.h"

#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <mutex>
#include <thread>

namespace velumo {

namespace {

std::filesystem::path fsPath(const QString& path)
{
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

// Held while a projector's movie replaces the temporary movie file and is read back, so that
// two projectors opened one after the other never mix their movies.
std::mutex& tempMovieMutex()
{
    static std::mutex mutex;
    return mutex;
}

MovieRead readMovieFile(const QString& movieFile)
{
    MovieRead read;
    read.movieFile = movieFile;
    if (!QFileInfo::exists(movieFile)) {
        read.outcome = MovieRead::Outcome::Missing;
        return read;
    }
    read.outcome = MovieRead::Outcome::Read;
    read.movie = engine::Movie::loadFile(movieFile);
    read.actionScript3 = read.movie.ok() && usesActionScript3(movieFile);
    return read;
}

} // namespace

// The part a worker shares with the opener: the worker posts its result only while the opener
// lives, and tells by the newest number whether its request still counts.
struct MovieOpener::Shared {
    std::mutex mutex;
    MovieOpener* owner = nullptr;
    std::atomic<std::uint64_t> newest{0};
};

MovieOpener::MovieOpener(QObject* parent)
    : QObject(parent)
    , m_shared(std::make_shared<Shared>())
    , m_reader(&MovieOpener::readMovie)
{
    m_shared->owner = this;
}

MovieOpener::~MovieOpener()
{
    const std::lock_guard lock(m_shared->mutex);
    m_shared->owner = nullptr;
    m_shared->newest = 0;
}

MovieRead MovieOpener::readMovie(const MovieRequest& request)
{
    if (request.flv) {
        MovieRead probed;
        probed.movieFile = request.path;
        if (!QFileInfo::exists(request.path))
            return probed;
        probed.outcome = MovieRead::Outcome::Flv;
        probed.flvReadable = Flv::isReadableFlv(request.path);
        return probed;
    }
    if (!request.projector)
        return readMovieFile(request.path);

    MovieRead notProjector;
    notProjector.outcome = MovieRead::Outcome::NotProjector;
    Result<FileStream> exe = FileStream::open(fsPath(request.path), FileStream::Mode::Read);
    if (!exe.ok())
        return notProjector;
    Result<AtomicFile> output = AtomicFile::create(fsPath(request.tempMovie));
    if (!output.ok())
        return notProjector;
    Result<bool> copied = ReadProjectorMovie(exe.value(), output->stream());
    if (!copied.ok() || !copied.value())
        return notProjector;

    const std::lock_guard lock(tempMovieMutex());
    if (request.current && !request.current()) {
        // A newer request took over; its result is the one shown, this one is dropped.
        MovieRead dropped;
        dropped.movieFile = request.tempMovie;
        return dropped;
    }
    if (!output->commit().ok())
        return notProjector;
    return readMovieFile(request.tempMovie);
}

void MovieOpener::setReader(Reader reader)
{
    m_reader = std::move(reader);
}

void MovieOpener::open(const MovieRequest& request)
{
    const std::uint64_t generation = ++m_generation;
    m_shared->newest = generation;
    m_pending = true;

    MovieRequest job = request;
    job.current = [shared = std::weak_ptr<Shared>(m_shared), generation] {
        const std::shared_ptr<Shared> state = shared.lock();
        return state && state->newest == generation;
    };
    // A detached thread: a read that never ends (a hung network mount) holds no pool and no exit.
    std::thread([shared = m_shared, reader = m_reader, job = std::move(job), generation] {
        MovieRead read = reader(job);
        read.fromCommandLine = job.fromCommandLine;
        const std::lock_guard lock(shared->mutex);
        if (!shared->owner || shared->newest != generation)
            return;
        MovieOpener* owner = shared->owner;
        QMetaObject::invokeMethod(
            owner, [owner, generation, path = job.path, read] { owner->deliver(generation, path, read); },
            Qt::QueuedConnection);
    }).detach();
}

void MovieOpener::cancel()
{
    m_shared->newest = ++m_generation;
    m_pending = false;
    // A projector's read that already replaced the temporary movie file is reading it back;
    // once it is done no older read touches that file again (it may be removed now).
    const std::lock_guard lock(tempMovieMutex());
}

void MovieOpener::deliver(std::uint64_t generation, const QString& path, const MovieRead& read)
{
    // A newer request may have started after this result was posted.
    if (generation != m_generation)
        return;
    m_pending = false;
    emit finished(path, read);
}

} // namespace velumo
