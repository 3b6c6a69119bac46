/*
 * Makes, splits and compares ";"-separated key strings, turns them into search values, and passes
 * the two message boxes on to the message seam. Empty parts carry meaning throughout: they match
 * anything in a comparison and become null in a search.
 */
#include "widgets/recordtree/dtcommon.h"

#include "core/messages.h"
#include "data/dataset.h"
#include "data/fieldconversion.h"

#include <QLocale>

namespace fl {

void InformationBox(Messages& messages, const QString& text) {
    messages.information(text);
}

bool QuestionBox(Messages& messages, const QString& text) {
    return messages.question(text);
}

QStringList keyListParts(const QString& list) {
    return list.split(QLatin1Char(';'));
}

// The match does not carry over from one pair to the next: "1;" matches both "1;7" and "1;8",
// which do not match each other. "1" and "1;7" differ in their number of parts and fail before any
// part is compared.
bool keyListsMatch(const QString& a, const QString& b) {
    const QStringList left = keyListParts(a);
    const QStringList right = keyListParts(b);
    if (left.size() != right.size())
        return false;
    for (qsizetype i = 0; i < left.size(); ++i)
        if (!left[i].isEmpty() && !right[i].isEmpty() && left[i] != right[i])
            return false;
    return true;
}

QVariantList keySearchValue(const QString& keyString, int fieldCount) {
    // A single field's text is not split, so "a;b" stays one value; for two fields it gives "a"
    // and "b".
    const QStringList parts = fieldCount <= 1 ? QStringList{keyString} : keyListParts(keyString);
    QVariantList values;
    values.reserve(parts.size());
    for (const QString& part : parts)
        values.append(part.isEmpty() ? QVariant() : QVariant(part));
    return values;
}

QString keyStringOf(DataSet& dataSet, const QStringList& fields) {
    QStringList parts;
    parts.reserve(fields.size());
    for (const QString& name : fields)
        parts.append(dataSet.field(name).asString());
    return parts.join(QLatin1Char(';'));
}

QString valueText(const QVariant& value) {
    if (!value.isValid())
        return {};
    // Types without a case below, whole numbers among them, are converted as Text.
    FieldType type = FieldType::Text;
    switch (value.metaType().id()) {
    case QMetaType::Bool:
        type = FieldType::Boolean;
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        type = FieldType::Float;
        break;
    case QMetaType::QDateTime:
        type = FieldType::DateTime;
        break;
    default:
        break;
    }
    return fieldValueText(value, type, QLocale().dateFormat(QLocale::ShortFormat));
}

} // namespace fl
