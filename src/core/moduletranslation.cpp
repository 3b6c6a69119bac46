#include "core/moduletranslation.h"

#include <QCoreApplication>

namespace fl {

ModuleTranslation::ModuleTranslation(const QString& programFolder, const QLocale& locale) {
    if (m_translator.load(locale, QStringLiteral("furrowline"), QStringLiteral("_"),
                          programFolder + QStringLiteral("/translations")))
        m_installed = QCoreApplication::installTranslator(&m_translator);
}

ModuleTranslation::~ModuleTranslation() {
    if (m_installed)
        QCoreApplication::removeTranslator(&m_translator);
}

} // namespace fl
