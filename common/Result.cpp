#include "common/Result.h"

namespace velumo {

const char* errorKindName(ErrorKind kind)
{
    switch (kind) {
    case ErrorKind::NeedMoreData:
        return "truncated";
    case ErrorKind::Corrupt:
        return "corrupt";
    case ErrorKind::Unsupported:
        return "unsupported";
    case ErrorKind::Io:
        return "i/o error";
    case ErrorKind::Limit:
        return "over limit";
    case ErrorKind::NotFound:
        return "not found";
    }
    return "error";
}

std::string Error::describe() const
{
    std::string text = errorKindName(kind);
    if (offset >= 0)
        text += " at " + std::to_string(offset);
    if (!message.empty())
        text += ": " + message;
    return text;
}

} // namespace velumo
