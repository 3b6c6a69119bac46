/*
 * Binds a line edit to a field through a FieldLink: typing calls modified(), finishing calls
 * commit(), and values coming from the link are shown by showValue().
 */
#include "widgets/db/dbedit.h"

#include "data/dataset.h"
#include "data/fieldconversion.h"
#include "widgets/db/fieldlink.h"

namespace fl {

DbEdit::DbEdit(QWidget* parent)
    : QLineEdit(parent)
    , m_link(new FieldLink([this](const QVariant& value) { showValue(value); },
                           [this] { return QVariant(text()); }, this)) {
    // textEdited, unlike textChanged, is silent on setText(), so showing another row's value does
    // not count as typing.
    connect(this, &QLineEdit::textEdited, m_link, &FieldLink::modified);
    connect(this, &QLineEdit::editingFinished, m_link, &FieldLink::commit);
    connect(m_link, &FieldLink::editableChanged, this,
            [this](bool editable) { setReadOnly(!editable); });
    setReadOnly(true);
}

DbEdit::~DbEdit() {
    m_link->unbind();
}

void DbEdit::setDataSource(DataSource* source) {
    m_link->setDataSource(source);
}

void DbEdit::setFieldName(const QString& name) {
    m_link->setFieldName(name);
}

void DbEdit::setErrorReport(ErrorReport* report) {
    m_link->setErrorReport(report);
}

void DbEdit::showValue(const QVariant& value) {
    QString shown;
    if (value.isValid()) {
        const DataSet* ds = m_link->dataSet();
        shown = fieldValueText(value, ds->fieldDef(ds->fieldIndex(m_link->fieldName())).type,
                               ds->shortDatePattern());
    }
    // setText() would move the cursor to the end and clear the undo history, so an equal text is
    // left alone.
    if (shown != text())
        setText(shown);
}

} // namespace fl
