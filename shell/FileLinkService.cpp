#include "shell/FileLinkService.h"

namespace velumo {

namespace {

LinkedType linkedType(AssociationType type)
{
    switch (type) {
    case AssociationType::Flv:
        return LinkedType::Flv;
    case AssociationType::Plt:
        return LinkedType::Plt;
    case AssociationType::Swf:
        break;
    }
    return LinkedType::Swf;
}

} // namespace

bool FileLinkService::isRegistered(AssociationType type) const
{
    return m_links.isRegistered(linkedType(type));
}

Status FileLinkService::setRegistered(AssociationType type, bool registered)
{
    if (registered)
        return m_links.registerType(linkedType(type));
    m_links.unregisterType(linkedType(type));
    return {};
}

} // namespace velumo
