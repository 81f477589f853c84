#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

namespace Corva {

// The content of the font manager's settings file: "automatic" (true unless the file says
// false) and the non-empty "sources" texts, trimmed, in order; anything else is ignored.
struct FontManagerSettings
{
    bool automatic = true;
    QStringList sources;
};
FontManagerSettings fontManagerSettingsFromJson(const QJsonObject& json);

// Registers the user's extra font sources with the font database. Its settings file
// ("font_manager.json" in the configuration folder) holds an "automatic" flag and a
// "sources" list of font files or folders.
class FontManager
{
public:
    static FontManager* instance();

    // Once per process; later calls return at once.
    void initialize();

    static QString settingsFilePath();
    bool isInitialized() const { return m_initialized; }
    bool automatic() const { return m_automatic; }
    const QStringList& sources() const { return m_sources; }
    // Font families added by the sources.
    const QStringList& registeredFamilies() const { return m_families; }

private:
    FontManager() = default;
    void registerSource(const QString& path);

    bool m_initialized = false;
    bool m_automatic = true;
    QStringList m_sources;
    QStringList m_families;
};

} // namespace Corva
