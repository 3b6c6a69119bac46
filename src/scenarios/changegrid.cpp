/*
 * Checks a text typed into a grid cell against the whole-number field behind it and words the
 * refusal. The constructor gives the base grid a callback to refusalOf(), which finds the cell's
 * field and column title and passes them on to wholeNumberRefusal(). At both levels an empty
 * string means that the text is accepted, so a cell without a whole-number field passes unchecked.
 */
#include "scenarios/changegrid.h"

#include "core/error.h"
#include "core/messages.h"
#include "data/dataset.h"
#include "scenarios/scenariotexts.h"

#include <QLineEdit>
#include <QRegularExpression>

#include <limits>

namespace fl {

namespace {

/// Why a typed text does not fit a whole-number field; empty when it fits
/// (an empty text clears the field and fits too).
QString wholeNumberRefusal(const QString& typed, FieldType type, const QString& title) {
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return {};
    qint64 low = std::numeric_limits<qint32>::min();
    qint64 high = std::numeric_limits<qint32>::max();
    QString limit = scenariotexts::integerLimit;
    if (type == FieldType::SmallInt) {
        low = std::numeric_limits<qint16>::min();
        high = std::numeric_limits<qint16>::max();
        limit = scenariotexts::smallLimit;
    } else if (type == FieldType::Int64) {
        low = std::numeric_limits<qint64>::min();
        high = std::numeric_limits<qint64>::max();
        limit = scenariotexts::largeLimit;
    }
    // toLongLong() also fails on a number beyond 64 bits, so a failed parse alone does not show
    // that the text is no number. In a SmallInt field "40000" parses but exceeds 32767 and matches
    // the pattern below: too large. "1.5" fails both: not a whole number.
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    if (ok && value >= low && value <= high)
        return {};
    // A whole number all the same, only beyond what the column holds.
    static const QRegularExpression digits(QStringLiteral("^[+-]?[0-9]+$"));
    if (digits.match(text).hasMatch())
        return scenariotexts::wholeNumberTooLarge(typed, title, limit);
    return scenariotexts::notAWholeNumber(typed, title);
}

} // namespace

ChangeGrid::ChangeGrid(Messages& messages, QWidget* parent)
    : DbGrid(parent) {
    setMessages(&messages);
    setCellCheck(
        [this](const QModelIndex& cell, const QString& text) { return refusalOf(cell, text); });
}

QString ChangeGrid::refusalOf(const QModelIndex& cell, const QString& text) const {
    const DataSet* ds = dataSet();
    if (!ds || !ds->isActive())
        return {};
    const int field = dataSetModel()->fieldOf(cell.column());
    if (field < 0 || !isWholeNumber(ds->fieldDef(field).type))
        return {};
    const QVariant title = model()->headerData(cell.column(), Qt::Horizontal);
    return wholeNumberRefusal(text, ds->fieldDef(field).type,
                              title.isValid() ? title.toString() : ds->fieldDef(field).title());
}

} // namespace fl
