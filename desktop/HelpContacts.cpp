#include "desktop/HelpContacts.h"

#ifndef VELUMO_VERSION
#define VELUMO_VERSION "0.0.0"
#endif
#ifndef VELUMO_MAIL
#define VELUMO_MAIL ""
#endif
#ifndef VELUMO_QQ
#define VELUMO_QQ ""
#endif
#ifndef VELUMO_DOWNLOAD_URL
#define VELUMO_DOWNLOAD_URL ""
#endif

namespace velumo {

const HelpContacts& HelpContacts::build()
{
    static const HelpContacts contacts{
        QStringLiteral(VELUMO_VERSION),
        QStringLiteral("Velumo 团队"),
        QStringLiteral(VELUMO_MAIL).trimmed(),
        QStringLiteral(VELUMO_QQ).trimmed(),
        QStringLiteral(VELUMO_DOWNLOAD_URL).trimmed(),
        QStringLiteral("2026.12"),
    };
    return contacts;
}

} // namespace velumo
