#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

namespace fl {

class DataSet;
class Messages;

// The two message boxes of the record tree view and the routines on
// ";"-separated key lists that its key strings are made of.

/// A modal box titled "Information" with an information icon and an OK button.
void InformationBox(Messages& messages, const QString& text);

/// A modal box titled "Question" with a question icon and Yes and No buttons;
/// true for Yes.
bool QuestionBox(Messages& messages, const QString& text);

/// The parts of a ";"-separated list; an empty text is one empty part.
QStringList keyListParts(const QString& list);

/// Two ";"-separated lists match when they have as many parts and every pair
/// of parts in which both are non-empty is equal ("1;" matches "1;7").
bool keyListsMatch(const QString& a, const QString& b);

/// The value to search fieldCount key fields by a key string: the text itself
/// for one field, otherwise its parts, one per field. An empty part searches
/// for null (a null key field gives an empty part).
QVariantList keySearchValue(const QString& keyString, int fieldCount);

/// The key string of the current row of a data set: the text form of each
/// field's value, joined with ";". Throws Error for an unknown field.
QString keyStringOf(DataSet& dataSet, const QStringList& fields);

/// The text form of one value as the data sets write it (whole numbers in
/// decimal, "True"/"False", date-times in the short date form); empty for null.
QString valueText(const QVariant& value);

} // namespace fl
