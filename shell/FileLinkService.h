#pragma once

#include "desktop/FileAssociations.h"
#include "ui/OptionsHost.h"

namespace velumo {

// The options dialog's view of the desktop's file associations.
class FileLinkService : public FileAssociationService {
public:
    explicit FileLinkService(FileAssociations& links)
        : m_links(links)
    {
    }

    bool isRegistered(AssociationType type) const override;
    Status setRegistered(AssociationType type, bool registered) override;

private:
    FileAssociations& m_links;
};

} // namespace velumo
