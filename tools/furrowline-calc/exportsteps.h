#pragma once

#include <QList>
#include <QString>
#include <QTextStream>

#include <optional>

namespace fl {

class Connection;
class DataSet;
class TdmScenarios;

// The steps --export-summary, --export-detail and --compare share: reading
// their values, checking what they name, writing the file.

/// value as a whole number; none, with what is wrong in problem, otherwise.
/// name is the value's name in the usage (AREATYPEID, …).
std::optional<int> wholeNumberValue(const QString& name, const QString& value, QString& problem);

/// The result column value names (in any letter case), as the engine spells
/// it; empty, with what is wrong in problem, when it names none.
QString resultColumnValue(const QString& value, QString& problem);

/// Whether the database has the area type; says on err when not.
bool areaTypeKnown(Connection& connection, int areaTypeId, QTextStream& err);

/// Whether every scenario of ids has current results, as the results page
/// offers only those; says on err which one has not.
bool haveCurrentResults(TdmScenarios& module, const QList<int>& ids, QTextStream& err);

/// Writes rows to file with the results page's CSV settings and says how
/// many on out, or on err when file is standard output itself (so that the
/// rows piped on stay the file alone); throws Error for a failure.
void writeExport(DataSet& rows, const QString& file, QTextStream& out, QTextStream& err);

} // namespace fl
