#pragma once

#include "hotkeys/HotKeyStore.h"
#include "platform/IniFile.h"

namespace velumo {

// The hotkey sections of the settings file.
class IniHotKeyStore : public HotKeyStore {
public:
    explicit IniHotKeyStore(IniFile ini)
        : m_ini(std::move(ini))
    {
    }

    int readInteger(const QString& section, const QString& key, int defaultValue) const override
    {
        return m_ini.readInteger(section, key, defaultValue);
    }
    bool readBool(const QString& section, const QString& key, bool defaultValue) const override
    {
        return m_ini.readBool(section, key, defaultValue);
    }
    Status writeKeys(const QString& section, const QList<QPair<QString, QString>>& keys) override
    {
        QList<IniValue> values;
        for (const auto& [key, value] : keys)
            values.push_back({section, key, value});
        return m_ini.writeValues(values);
    }

private:
    IniFile m_ini;
};

} // namespace velumo
