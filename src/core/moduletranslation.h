#pragma once

#include <QLocale>
#include <QString>
#include <QTranslator>

namespace fl {

/// The translation of the modules' texts (the *texts.h headers) that is
/// installed beside a program: translations/furrowline_<language>.qm in the
/// program's folder, for @p locale (QTranslator's search: "de_DE", then
/// "de", ...). Installed into the application while this object lives;
/// without a file nothing changes and every text is its source text.
/// Needs the application object.
class ModuleTranslation {
public:
    explicit ModuleTranslation(const QString& programFolder, const QLocale& locale = QLocale());
    ~ModuleTranslation();
    ModuleTranslation(const ModuleTranslation&) = delete;
    ModuleTranslation& operator=(const ModuleTranslation&) = delete;

    /// Whether a translation was found and installed.
    bool installed() const { return m_installed; }

private:
    QTranslator m_translator;
    bool m_installed = false;
};

} // namespace fl
