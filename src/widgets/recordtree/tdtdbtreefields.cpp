/*
 * Holds the field settings that shape the tree, keeps parsed copies beside the raw text, and asks
 * for a rebuild when a setting really changes.
 */
#include "widgets/recordtree/tdtdbtreefields.h"

#include "data/fieldnames.h"

namespace fl {

TDTDBTreeFields::TDTDBTreeFields(std::function<void()> rebuild)
    : m_rebuild(std::move(rebuild)) {}

void TDTDBTreeFields::setKeyFieldName(const QString& value) {
    // Split before assign, because assign may start the rebuild at once and the new parts must
    // already be there.
    m_keyFields = splitFieldNames(value);
    assign(m_keyFieldName, value);
}

void TDTDBTreeFields::setParentFieldName(const QString& value) {
    m_parentFields = splitFieldNames(value);
    assign(m_parentFieldName, value);
}

void TDTDBTreeFields::setParentOfRootValue(const QString& value) {
    assign(m_parentOfRootValue, value);
}

void TDTDBTreeFields::setListFieldName(const QString& value) {
    m_listField = value.trimmed();
    assign(m_listFieldName, value);
}

void TDTDBTreeFields::assign(QString& setting, const QString& value) {
    if (setting == value)
        return;
    setting = value;
    if (m_rebuild)
        m_rebuild();
}

} // namespace fl
