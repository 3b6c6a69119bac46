/*
 * Collects the problems of a check and turns them into report lines. Adding counts a problem by
 * its kind and keeps it only while that count is within the limit, so totals come from the
 * counters and the texts from the kept list. Strictness is applied when the results are read, so
 * changing it also reclassifies problems already added.
 */
#include "basin/basinproblems.h"

#include "basin/basintexts.h"
#include "core/printabletext.h"

namespace fl {

// Relies on the enum's order: a new error kind must stand before UnknownColumn, a new warning
// after it.
bool isWarning(BasinProblemKind kind) {
    return int(kind) >= int(BasinProblemKind::UnknownColumn);
}

QString BasinProblem::text() const {
    QString text = escapeControls(file, false);
    if (line > 0)
        text += QLatin1Char(':') + QString::number(line);
    text += QStringLiteral(": ");
    if (!column.isEmpty())
        text += basintexts::columnPrefix(escapeControls(column, false));
    text += message;
    if (value)
        text += basintexts::valueSuffix(excerpt(*value));
    return text;
}

void BasinProblems::add(BasinProblem problem) {
    qint64& count = m_counts[size_t(problem.kind)];
    if (++count <= shownPerKind)
        m_problems.append(std::move(problem));
}

qint64 BasinProblems::errorCount() const {
    qint64 total = 0;
    for (int kind = 0; kind < basinProblemKinds; ++kind)
        if (countsAsError(BasinProblemKind(kind)))
            total += m_counts[size_t(kind)];
    return total;
}

qint64 BasinProblems::warningCount() const {
    qint64 total = 0;
    for (int kind = 0; kind < basinProblemKinds; ++kind)
        if (!countsAsError(BasinProblemKind(kind)))
            total += m_counts[size_t(kind)];
    return total;
}

QStringList BasinProblems::errorLines() const {
    return lines(true);
}

QStringList BasinProblems::warningLines() const {
    return lines(false);
}

QStringList BasinProblems::lines(bool errors) const {
    QStringList lines;
    for (const BasinProblem& problem : m_problems)
        if (countsAsError(problem.kind) == errors)
            lines << problem.text();
    for (int kind = 0; kind < basinProblemKinds; ++kind) {
        // With 130 problems of a kind, 100 are kept and the rest is 30; the first kept message of
        // that kind serves as the sample.
        const qint64 rest = m_counts[size_t(kind)] - shownPerKind;
        if (rest > 0 && countsAsError(BasinProblemKind(kind)) == errors)
            lines << basintexts::moreOfKind(
                rest, m_problems.isEmpty() ? QString() : [&] {
                    for (const BasinProblem& p : m_problems)
                        if (int(p.kind) == kind)
                            return p.message;
                    return QString();
                }());
    }
    return lines;
}

} // namespace fl
