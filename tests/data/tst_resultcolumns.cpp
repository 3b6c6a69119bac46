// The four result values are described once (data/resultcolumns.h): the
// schema's table has them where the description puts them, and no other
// source file spells their names.
#include "data/resultcolumns.h"
#include "data/schema.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

using namespace fl;

TEST(ResultColumns, StandInScenarioResultsWhereTheDescriptionPutsThem) {
    const TableDef* table = Schema::furrowline().table(QStringLiteral("ScenarioResults"));
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->columns.size(), 18);
    for (const ResultColumn& column : resultValueColumns()) {
        EXPECT_EQ(table->columns[qsizetype(column.position)].name, column.name);
        EXPECT_EQ(&resultValueColumn(column.value), &column);
    }
}

/// A line that spells a result column. "Annual" is also an English word
/// ("Annual/Cash") and the climate tables' column (MEvaporation.Annual): it is
/// the result column as a whole string literal or after ScenarioResults. The
/// other three names are never anything else.
const QRegularExpression& spelling() {
    static const QRegularExpression spelt(
        QStringLiteral("\\b(UnitDem_m3ha|GrossMargin_Rk|GrossMargin_dm3)\\b|\"Annual\"|"
                       "\\bScenarioResults\\.Annual\\b"),
        QRegularExpression::CaseInsensitiveOption);
    return spelt;
}

TEST(ResultColumns, AreSpeltOnlyInTheirDescription) {
    const QRegularExpression& spelt = spelling();
    const QString description = QStringLiteral(FL_SOURCE_DIR "/src/data/resultcolumns.h");
    QStringList found;
    qsizetype files = 0;
    for (const char* folder : {"/src", "/tools"}) {
        QDirIterator it(QStringLiteral(FL_SOURCE_DIR) + QLatin1String(folder),
                        {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (path == description)
                continue;
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
            ++files;
            const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
            for (qsizetype i = 0; i < lines.size(); ++i)
                if (spelt.match(lines[i]).hasMatch())
                    found << QStringLiteral("%1:%2: %3").arg(path).arg(i + 1).arg(lines[i]);
        }
    }
    EXPECT_GT(files, 100); // the folders were found
    EXPECT_TRUE(found.isEmpty()) << found.join(QLatin1Char('\n')).toStdString();
}

// The guard itself: a planted spelling is found.
TEST(ResultColumns, TheGuardFindsASpelling) {
    const QRegularExpression& spelt = spelling();
    for (const char* line : {"columns.append(QStringLiteral(\"Annual\"));",
                             "real(\"GrossMargin_Rk\")", "// Jan … Dec, UnitDem_m3ha",
                             "SELECT ScenarioResults.GrossMargin_dm3", "Scenarioresults.Annual, x"})
        EXPECT_TRUE(spelt.match(QString::fromUtf8(line)).hasMatch()) << line;
    for (const char* line :
         {"\"Annual/Cash\"", "Annual demand [million m3]", "MEvaporation.Annual"})
        EXPECT_FALSE(spelt.match(QString::fromUtf8(line)).hasMatch()) << line;
}

} // namespace
