#include "platform/LocalText.h"

#include <QStringDecoder>

#include <iconv.h>

#include <cerrno>
#include <vector>

namespace velumo::platform {

bool isValidUtf8(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    return !decoder.hasError();
}

QString decodeGbk(const QByteArray& bytes)
{
    iconv_t converter = iconv_open("UTF-8", "GB18030");
    if (converter == reinterpret_cast<iconv_t>(-1))
        return QString::fromLatin1(bytes);

    std::vector<char> out(static_cast<std::size_t>(bytes.size()) * 2 + 16);
    QByteArray utf8;
    char* in = const_cast<char*>(bytes.constData());
    std::size_t inLeft = static_cast<std::size_t>(bytes.size());
    while (inLeft > 0) {
        char* outPtr = out.data();
        std::size_t outLeft = out.size();
        const std::size_t result = iconv(converter, &in, &inLeft, &outPtr, &outLeft);
        utf8.append(out.data(), static_cast<qsizetype>(out.size() - outLeft));
        if (result != static_cast<std::size_t>(-1))
            break;
        if (errno == E2BIG)
            continue;
        // An invalid or truncated sequence: mark it and go on with the next byte.
        utf8.append("\xEF\xBF\xBD");
        ++in;
        --inLeft;
    }
    iconv_close(converter);
    return QString::fromUtf8(utf8);
}

QString decodeLocalText(const QByteArray& bytes)
{
    QByteArray body = bytes;
    if (body.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(body.mid(3));
    if (isValidUtf8(body))
        return QString::fromUtf8(body);
    return decodeGbk(body);
}

} // namespace velumo::platform
