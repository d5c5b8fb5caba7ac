#include "engine/text/SwfString.h"

#include <QStringDecoder>

namespace velumo::engine {

QString decodeSwfString(Bytes bytes, int swfVersion)
{
    const QByteArrayView view(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(view);
    if (!utf8.hasError() || swfVersion >= 6)
        return text;
    QStringDecoder local("GB18030");
    if (local.isValid()) {
        QString decoded = local.decode(view);
        if (!local.hasError())
            return decoded;
    }
    return QString::fromLatin1(view);
}

Result<QString> readSwfString(ByteReader& reader, int swfVersion)
{
    VELUMO_TRY_ASSIGN(const std::string raw, reader.cString());
    return decodeSwfString(Bytes(reinterpret_cast<const std::uint8_t*>(raw.data()), raw.size()), swfVersion);
}

} // namespace velumo::engine
