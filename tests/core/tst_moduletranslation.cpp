#include "core/coretexts.h"
#include "core/moduletranslation.h"
#include "widgets/recordtree/recordtreetexts.h"

#include <QLocale>
#include <QString>

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

// The stand-in program folder holds translations/furrowline_de.qm, built
// from tests/fixtures/translations/furrowline_de.ts, which translates one
// core text, and a copy of the shipped furrowline_en.qm.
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

// The record tree's two questions are not English in the source: the English
// translation beside the program answers for them under every locale, also
// under one whose own translation leaves them out.
TEST(ModuleTranslation, TheEnglishTranslationAnswersUnderEveryLocale) {
    const QString english = QStringLiteral("Move the item a into the item b?");
    for (const QString& folder :
         {QStringLiteral(FL_PROGRAM_FOLDER), QStringLiteral(FL_TRANSLATION_PROGRAM)}) {
        for (const QLocale& locale :
             {QLocale(QLocale::French, QLocale::France), QLocale(QLocale::German, QLocale::Germany),
              QLocale(QLocale::English, QLocale::UnitedStates), QLocale::c()}) {
            const fl::ModuleTranslation translation(folder, locale);
            EXPECT_TRUE(translation.englishInstalled()) << folder.toStdString();
            EXPECT_EQ(fl::recordtreetexts::moveQuestion("a", "b"), english)
                << folder.toStdString() << " " << locale.name().toStdString();
            EXPECT_EQ(fl::recordtreetexts::missingParent("ScenarioID", "7"),
                      "Cannot find the parent (ScenarioID=7). The structure of the table is "
                      "broken.");
        }
    }
    {
        const fl::ModuleTranslation german(QStringLiteral(FL_TRANSLATION_PROGRAM),
                                           QLocale(QLocale::German, QLocale::Germany));
        EXPECT_TRUE(german.installed());
        EXPECT_EQ(fl::coretexts::unknownError.text(), QStringLiteral("Unbekannter Fehler"));
        EXPECT_EQ(fl::recordtreetexts::moveQuestion("a", "b"), english);
    }
    // Without it the source texts stand.
    EXPECT_EQ(fl::recordtreetexts::moveQuestion("a", "b"),
              QString::fromUtf8("Переместить элемент a в элемент b?"));
}

} // namespace
