#include "core/coretexts.h"
#include "core/moduletranslation.h"

#include <QLocale>
#include <QString>

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

// The stand-in program folder holds translations/furrowline_de.qm, built
// from tests/fixtures/translations/furrowline_de.ts, which translates one
// core text.
struct TranslationCase {
    const char* name;
    QLocale locale;
    bool installed;
    const char* unknownError; // the text coretexts::unknownError comes out as
};

void PrintTo(const TranslationCase& c, std::ostream* os) {
    *os << c.name;
}

class ModuleTranslationLoad : public ::testing::TestWithParam<TranslationCase> {};

TEST_P(ModuleTranslationLoad, PicksTheLanguagesFileBesideTheProgram) {
    const TranslationCase& c = GetParam();
    {
        const fl::ModuleTranslation translation(QStringLiteral(FL_TRANSLATION_PROGRAM), c.locale);
        EXPECT_EQ(translation.installed(), c.installed);
        EXPECT_EQ(fl::coretexts::unknownError.text(), QString::fromUtf8(c.unknownError));
    }
    // Gone with the object: the source text again.
    EXPECT_EQ(fl::coretexts::unknownError.text(), QStringLiteral("Unknown error"));
}

INSTANTIATE_TEST_SUITE_P(
    Locales, ModuleTranslationLoad,
    ::testing::Values(TranslationCase{"German", QLocale(QLocale::German, QLocale::Germany), true,
                                      "Unbekannter Fehler"},
                      TranslationCase{"AustrianGerman", QLocale(QLocale::German, QLocale::Austria),
                                      true, "Unbekannter Fehler"},
                      TranslationCase{"French", QLocale(QLocale::French, QLocale::France), false,
                                      "Unknown error"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ModuleTranslation, AFolderWithoutTranslationsChangesNothing) {
    const fl::ModuleTranslation translation(QStringLiteral(FL_TRANSLATION_PROGRAM "/none"),
                                            QLocale(QLocale::German, QLocale::Germany));
    EXPECT_FALSE(translation.installed());
    EXPECT_EQ(fl::coretexts::unknownError.text(), QStringLiteral("Unknown error"));
}

} // namespace
