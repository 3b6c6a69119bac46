#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace fl {

/// Which fields of the bound data set make the tree. KeyFieldName and
/// ParentFieldName may each name several fields separated by ";" (a composite
/// key, the parent fields in the order of the key fields); ListFieldName
/// names the one field whose text is a node's caption; HasChildrenFieldName,
/// when set, names a Boolean field that says whether a row has children.
/// ParentOfRootValue is the parent key string of a top-level row ("0").
///
/// Assigning another value to any of the first four rebuilds the view it
/// belongs to; HasChildrenFieldName is only stored and counts for nodes made
/// from then on.
class TDTDBTreeFields {
public:
    /// rebuild: what the view does when one of the four rebuilding settings
    /// changes.
    explicit TDTDBTreeFields(std::function<void()> rebuild);

    const QString& KeyFieldName() const { return m_keyFieldName; }
    void setKeyFieldName(const QString& value);
    const QString& ParentFieldName() const { return m_parentFieldName; }
    void setParentFieldName(const QString& value);
    const QString& ParentOfRootValue() const { return m_parentOfRootValue; }
    void setParentOfRootValue(const QString& value);
    const QString& ListFieldName() const { return m_listFieldName; }
    void setListFieldName(const QString& value);
    const QString& HasChildrenFieldName() const { return m_hasChildrenFieldName; }
    void setHasChildrenFieldName(const QString& value) { m_hasChildrenFieldName = value; }

    /// The key and parent field names, one per part, and the list field's
    /// name (blanks trimmed).
    const QStringList& keyFields() const { return m_keyFields; }
    const QStringList& parentFields() const { return m_parentFields; }
    const QString& listField() const { return m_listField; }

private:
    void assign(QString& setting, const QString& value);

    std::function<void()> m_rebuild;
    QString m_keyFieldName;
    QString m_parentFieldName;
    QString m_parentOfRootValue;
    QString m_listFieldName;
    QString m_hasChildrenFieldName;
    QStringList m_keyFields;
    QStringList m_parentFields;
    QString m_listField;
};

} // namespace fl
