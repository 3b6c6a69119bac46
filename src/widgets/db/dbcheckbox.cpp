/*
 * Lets a FieldLink drive a check box: one callback shows the field's value as a tick, the other
 * reads the tick back as a bool.
 */
#include "widgets/db/dbcheckbox.h"

#include "widgets/db/fieldlink.h"

namespace fl {

DbCheckBox::DbCheckBox(const QString& text, QWidget* parent)
    : QCheckBox(text, parent)
    , m_link(new FieldLink([this](const QVariant& value) { setChecked(value.toBool()); },
                           [this] { return QVariant(isChecked()); }, this)) {
    // clicked: the user's tick only, not one shown for another row.
    connect(this, &QCheckBox::clicked, this, [this] {
        m_link->modified();
        m_link->commit();
    });
    connect(m_link, &FieldLink::editableChanged, this, &QWidget::setEnabled);
    // Disabled until the link reports through editableChanged that the field can be edited.
    setEnabled(false);
}

DbCheckBox::~DbCheckBox() {
    // Unbound here, while the widget captured by the callbacks is still whole.
    m_link->unbind();
}

void DbCheckBox::setDataSource(DataSource* source) {
    m_link->setDataSource(source);
}

void DbCheckBox::setFieldName(const QString& name) {
    m_link->setFieldName(name);
}

void DbCheckBox::setErrorReport(ErrorReport* report) {
    m_link->setErrorReport(report);
}

} // namespace fl
