/*
 * Runs the shapefile programs as child processes, turns what they print into values a test can
 * compare, and supplies an in-memory attribute table and integer patches for file bytes. Both
 * shpdump() and ogrToShapefile() go through runProgram(), which throws when the process itself
 * goes wrong but leaves judging the exit code to its caller. The table keeps its position between
 * calls, so reads give the current row until next() moves it.
 */
#include "shapetestsupport.h"

#include <QProcess>
#include <QRegularExpression>
#include <QtEndian>

#include <stdexcept>

namespace fl::test {

int runProgram(const QString& program, const QStringList& arguments, QByteArray* out,
               QByteArray* err) {
    QProcess process;
    process.start(program, arguments);
    // waitForFinished() is also false when the program could not start, so a missing tool, a crash
    // and a run past two minutes all throw. A non-zero exit code does not.
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
        throw std::runtime_error(
            QStringLiteral("%1 did not run: %2").arg(program, process.errorString()).toStdString());
    if (out)
        *out = process.readAllStandardOutput();
    if (err)
        *err = process.readAllStandardError();
    return process.exitCode();
}

QList<DumpedRecord> shpdump(const QString& shpPath) {
    QByteArray out, err;
    if (runProgram(QStringLiteral("shpdump"),
                   {QStringLiteral("-precision"), QStringLiteral("17"), shpPath}, &out, &err) != 0)
        throw std::runtime_error("shpdump failed: " + err.toStdString());
    static const QRegularExpression shapeLine(QStringLiteral(R"(^Shape:\d+ \((\w+)\))"));
    // "     (x,y, z) Ring " for a point, "   + (x,y, z) Ring " where a part starts.
    static const QRegularExpression pointLine(QStringLiteral(R"(^\s*(\+)?\s*\(([^,]+),([^,]+),)"));
    QList<DumpedRecord> records;
    for (const QString& line : QString::fromUtf8(out).split(QLatin1Char('\n'))) {
        if (const auto m = shapeLine.match(line); m.hasMatch()) {
            records.append({m.captured(1), {}, {}});
            continue;
        }
        const auto m = pointLine.match(line);
        if (!m.hasMatch() || records.isEmpty())
            continue;
        DumpedRecord& record = records.last();
        // A record's first point opens a part even without a plus sign; after that only a captured
        // plus does. Group 1 has length 0 when it took no part in the match.
        if (record.parts.isEmpty() || m.capturedLength(1) > 0) {
            record.parts.append(QList<QPointF>());
            record.partTexts.append(QStringList());
        }
        record.parts.last().append(QPointF(m.captured(2).toDouble(), m.captured(3).toDouble()));
        record.partTexts.last().append(m.captured(2) + QLatin1Char(' ') + m.captured(3));
    }
    return records;
}

void ogrToShapefile(const QString& sourcePath, const QString& shpPath) {
    QByteArray err;
    if (runProgram(QStringLiteral("ogr2ogr"),
                   {QStringLiteral("-f"), QStringLiteral("ESRI Shapefile"), shpPath, sourcePath},
                   nullptr, &err) != 0)
        throw std::runtime_error("ogr2ogr failed: " + err.toStdString());
}

QString fixturePath(const QString& name) {
    return QStringLiteral(FL_FIXTURES_DIR "/") + name;
}

RowTable::RowTable(QList<QHash<QString, QString>> rows, qsizetype currentRow)
    : m_rows(std::move(rows))
    , m_row(currentRow) {}

QString RowTable::text(const QString& column) const {
    if (onRead)
        onRead();
    // A column the row lacks gives an empty text, and number() turns that into 0.
    return m_rows.isEmpty() ? QString() : m_rows.at(m_row).value(column);
}

double RowTable::number(const QString& column) const {
    return m_rows.isEmpty() ? 0.0 : m_rows.at(m_row).value(column).toDouble();
}

void RowTable::next() {
    // The flag is set by a call that cannot move, not on reaching the last row: with two rows the
    // second call sets it, with none the first.
    if (m_row + 1 < m_rows.size())
        ++m_row;
    else
        m_atEnd = true;
}

void putBigInt32(QByteArray& bytes, qint64 at, qint32 value) {
    // Overwrites four bytes in place, so the array must already reach at + 4.
    qToBigEndian(value, bytes.data() + at);
}

void putLittleInt32(QByteArray& bytes, qint64 at, qint32 value) {
    qToLittleEndian(value, bytes.data() + at);
}

} // namespace fl::test
