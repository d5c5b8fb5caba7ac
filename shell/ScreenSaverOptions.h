#pragma once

#include "desktop/ScreenSaver.h"
#include "ui/OptionsHost.h"

namespace velumo {

// The options dialog's view of the screen saver: its settings and its installation.
class ScreenSaverOptions final : public ScreenSaverService {
public:
    explicit ScreenSaverOptions(ScreenSaver& screenSaver)
        : m_screenSaver(screenSaver)
    {
    }

    ScreenSaverValues readValues() const override;
    Status writeValues(const QString& movie, bool always, bool defaultBackground, std::optional<int> tColor) override;
    bool isInstalled() const override { return m_screenSaver.IsScreenSaverInstalled(); }
    bool install() override { return m_screenSaver.InstallScreenSaver().ok(); }
    Status removeInstalled() override { return m_screenSaver.UninstallScreenSaver(); }

private:
    ScreenSaver& m_screenSaver;
};

} // namespace velumo
