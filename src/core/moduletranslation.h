#pragma once

#include <QLocale>
#include <QString>
#include <QTranslator>

namespace fl {

/// The translations of the modules' texts (the *texts.h headers) installed
/// beside a program, in the program's folder under translations/, into the
/// application while this object lives:
///
/// - furrowline_en.qm, the English of the few source texts that are not
///   English, under every locale, so that a user without a translation of
///   his own reads English;
/// - over it, furrowline_<language>.qm for @p locale (QTranslator's search:
///   "de_DE", then "de", ...) when there is one: its texts win, the English
///   one answers for what it leaves out.
///
/// Without files nothing changes and every text is its source text. Needs
/// the application object.
class ModuleTranslation {
public:
    explicit ModuleTranslation(const QString& programFolder, const QLocale& locale = QLocale());
    ~ModuleTranslation();
    ModuleTranslation(const ModuleTranslation&) = delete;
    ModuleTranslation& operator=(const ModuleTranslation&) = delete;

    /// Whether a translation of the locale's own (other than the English
    /// one) was found and installed.
    bool installed() const { return m_installed; }
    /// Whether the English translation was found and installed.
    bool englishInstalled() const { return m_englishInstalled; }

private:
    QTranslator m_english;
    QTranslator m_translator;
    bool m_englishInstalled = false;
    bool m_installed = false;
};

} // namespace fl
