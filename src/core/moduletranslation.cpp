/*
 * Loads up to two translators from the translations folder, and on destruction removes just those
 * that were installed.
 */
#include "core/moduletranslation.h"

#include <QCoreApplication>

namespace fl {

ModuleTranslation::ModuleTranslation(const QString& programFolder, const QLocale& locale) {
    const QString folder = programFolder + QStringLiteral("/translations");
    // The English one first: a translator installed later is asked first.
    if (m_english.load(QStringLiteral("furrowline_en"), folder))
        m_englishInstalled = QCoreApplication::installTranslator(&m_english);
    // For a locale such as en_GB the search can end at furrowline_en, which is already loaded.
    // Comparing the paths avoids installing it twice and keeps installed() false.
    if (m_translator.load(locale, QStringLiteral("furrowline"), QStringLiteral("_"), folder) &&
        m_translator.filePath() != m_english.filePath())
        m_installed = QCoreApplication::installTranslator(&m_translator);
}

ModuleTranslation::~ModuleTranslation() {
    if (m_installed)
        QCoreApplication::removeTranslator(&m_translator);
    if (m_englishInstalled)
        QCoreApplication::removeTranslator(&m_english);
}

} // namespace fl
