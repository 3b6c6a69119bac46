/*
 * Binds a plain text box to one field through a FieldLink, which gets the text by callback, is
 * told of each change by the user, and is made to commit when the focus leaves.
 */
#include "widgets/db/dbmemo.h"

#include "widgets/db/fieldlink.h"

#include <QScopedValueRollback>

namespace fl {

DbMemo::DbMemo(QWidget* parent)
    : QPlainTextEdit(parent)
    , m_link(new FieldLink([this](const QVariant& value) { showValue(value); },
                           [this] { return QVariant(toPlainText()); }, this)) {
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_showing)
            m_link->modified();
    });
    connect(m_link, &FieldLink::editableChanged, this,
            [this](bool editable) { setReadOnly(!editable); });
    setReadOnly(true);
}

DbMemo::~DbMemo() {
    // The link is a child object and outlives this part of the widget, so its callbacks into the
    // box are cut first.
    m_link->unbind();
}

void DbMemo::setDataSource(DataSource* source) {
    m_link->setDataSource(source);
}

void DbMemo::setFieldName(const QString& name) {
    m_link->setFieldName(name);
}

void DbMemo::setErrorReport(ErrorReport* report) {
    m_link->setErrorReport(report);
}

void DbMemo::showValue(const QVariant& value) {
    const QString text = value.toString();
    // Setting an equal text again would still reset the cursor and the undo history.
    if (text == toPlainText())
        return;
    // setPlainText() emits textChanged; the flag keeps that from reaching modified() as if the
    // user had typed.
    const QScopedValueRollback showing(m_showing, true);
    setPlainText(text);
}

void DbMemo::focusOutEvent(QFocusEvent* event) {
    QPlainTextEdit::focusOutEvent(event);
    m_link->commit();
}

} // namespace fl
