#include "shell/ScreenSaverOptions.h"

namespace velumo {

ScreenSaverValues ScreenSaverOptions::readValues() const
{
    const platform::ScreenSaverConfig config = m_screenSaver.settings().read();
    return ScreenSaverValues{config.always, config.backColor, config.movie, config.tColor};
}

Status ScreenSaverOptions::writeValues(
    const QString& movie, bool always, bool defaultBackground, std::optional<int> tColor)
{
    return m_screenSaver.settings().writeValues(movie, always, defaultBackground, tColor);
}

} // namespace velumo
