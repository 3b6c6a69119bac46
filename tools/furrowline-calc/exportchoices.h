#pragma once

#include <QString>
#include <QTextStream>

#include <initializer_list>
#include <optional>

namespace fl {

class Connection;
class DataSet;
class TdmScenarios;

/// What the export options of furrowline-calc share: reading their values,
/// refusing the choices the results page would not offer, and writing the
/// file with the page's CSV settings.
namespace exportchoices {

/// The number the text spells; none when it is not a whole number.
std::optional<int> wholeNumber(const QString& text);

/// The value column the text names (any case), as the engine spells it;
/// none, with the text of what is wrong in problem, otherwise.
std::optional<QString> resultColumn(const QString& text, QString& problem);

/// Reads the AREATYPEID and FILE values that end every export option into
/// areaTypeId and file; false, with the text of what is wrong in problem,
/// when one of them will not do.
bool readAreaTypeAndFile(const QString& areaTypeText, const QString& fileText, int& areaTypeId,
                         QString& file, QString& problem);

/// Whether the page offers these choices: the area type exists and every
/// one of the scenarios has current results. Says on err what it would not
/// offer.
bool offered(Connection& connection, TdmScenarios& module, int areaTypeId,
             std::initializer_list<int> scenarioIds, QTextStream& err);

/// Writes rows to file with the results page's CSV settings and says on out
/// how many were written; throws Error for a failure (nothing written).
void write(DataSet& rows, const QString& file, QTextStream& out);

} // namespace exportchoices

} // namespace fl
