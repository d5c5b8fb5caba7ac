#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <variant>

namespace velumo {

// What went wrong, in categories a caller can act on.
enum class ErrorKind {
    NeedMoreData, // the input ended before a structure was complete
    Corrupt, // the bytes contradict the format
    Unsupported, // valid, but not something we handle
    Io, // the file system refused (open, read, write, rename)
    Limit, // beyond a safety limit (size, nesting, memory)
    NotFound, // a file or item that must exist does not
};

const char* errorKindName(ErrorKind kind);

struct Error {
    ErrorKind kind = ErrorKind::Corrupt;
    std::string message;
    std::int64_t offset = -1; // byte offset in the input, -1 when it does not apply

    // "corrupt at 1234: bad zlib data"
    std::string describe() const;
};

inline Error makeError(ErrorKind kind, std::string message, std::int64_t offset = -1)
{
    return Error{kind, std::move(message), offset};
}

// A value or an Error. Bad input travels through this, never by exception.
template <typename T> class [[nodiscard]] Result {
public:
    Result(T value)
        : m_data(std::in_place_index<0>, std::move(value))
    {
    }
    Result(Error error)
        : m_data(std::in_place_index<1>, std::move(error))
    {
    }

    bool ok() const { return m_data.index() == 0; }
    explicit operator bool() const { return ok(); }

    T& value() & { return std::get<0>(m_data); }
    const T& value() const& { return std::get<0>(m_data); }
    T&& value() && { return std::get<0>(std::move(m_data)); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }

    const Error& error() const { return std::get<1>(m_data); }
    Error&& takeError() { return std::get<1>(std::move(m_data)); }

private:
    std::variant<T, Error> m_data;
};

template <> class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Error error)
        : m_error(std::move(error))
        , m_failed(true)
    {
    }

    bool ok() const { return !m_failed; }
    explicit operator bool() const { return ok(); }
    const Error& error() const { return m_error; }
    Error&& takeError() { return std::move(m_error); }

private:
    Error m_error;
    bool m_failed = false;
};

using Status = Result<void>;

} // namespace velumo

// Evaluate a Result; on failure return its error from the enclosing function.
#define VELUMO_TRY(expr)                                                                                               \
    do {                                                                                                               \
        auto velumoTryResult_ = (expr);                                                                                \
        if (!velumoTryResult_.ok())                                                                                    \
            return velumoTryResult_.takeError();                                                                       \
    } while (false)

// Declare `var` from a Result's value; on failure return its error from the enclosing function.
#define VELUMO_TRY_ASSIGN(var, expr) VELUMO_TRY_ASSIGN_IMPL_(var, expr, VELUMO_TRY_CAT_(velumoTry_, __LINE__))
#define VELUMO_TRY_CAT2_(a, b) a##b
#define VELUMO_TRY_CAT_(a, b) VELUMO_TRY_CAT2_(a, b)
#define VELUMO_TRY_ASSIGN_IMPL_(var, expr, tmp)                                                                        \
    auto tmp = (expr);                                                                                                 \
    if (!tmp.ok())                                                                                                     \
        return tmp.takeError();                                                                                        \
    var = std::move(tmp).value()
