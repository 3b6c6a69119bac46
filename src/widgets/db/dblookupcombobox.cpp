#include "widgets/db/dblookupcombobox.h"

#include "data/dataset.h"
#include "data/datasource.h"
#include "widgets/db/datacontroltexts.h"

#include <QAbstractItemView>

namespace fl {

DbLookupComboBox::DbLookupComboBox(QWidget* parent)
    : QComboBox(parent)
    , m_link(new DataLink(this)) {
    connect(m_link, &DataLink::dataSetChanged, this, &DbLookupComboBox::reload);
    connect(m_link, &DataLink::activeChanged, this, &DbLookupComboBox::reload);
    connect(m_link, &DataLink::rowsChanged, this, &DbLookupComboBox::reload);
    setEditable(false);
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // A choice from the list arrives after the list has closed.
    connect(this, &QComboBox::activated, this, &DbLookupComboBox::emitCloseUp);
}

void DbLookupComboBox::setListSource(DataSource* source) {
    m_link->setDataSource(source);
}

void DbLookupComboBox::setListField(const QString& name) {
    m_listField = name;
    reload();
}

void DbLookupComboBox::setKeyField(const QString& name) {
    m_keyField = name;
    reload();
}

void DbLookupComboBox::setErrorReport(ErrorReport* report) {
    m_guard.setErrorReport(report);
    m_link->setErrorReport(report);
}

void DbLookupComboBox::emitCloseUp() {
    if (!m_closeUpPending)
        return;
    m_closeUpPending = false;
    m_guard.run(datacontroltexts::choosingFromTheList, [this] { emit closeUp(); });
}

void DbLookupComboBox::reload() {
    // A reopened list (closed, then opened) shows the key chosen before it
    // closed: the key is held while the list is closed.
    const QVariant chosen = keyValue().isValid() ? keyValue() : m_heldKey;
    const QSignalBlocker quiet(this);
    clear();
    m_heldKey = chosen;
    const DataSet* ds = m_link->dataSet();
    if (!ds || !ds->isActive())
        return;
    const int list = ds->fieldIndex(m_listField);
    const int key = ds->fieldIndex(m_keyField);
    if (list < 0 || key < 0)
        return;
    const int rows = ds->recordCount();
    for (int row = 0; row < rows; ++row)
        addItem(ds->valueAt(row, list).toString(), ds->valueAt(row, key));
    setCurrentIndex(chosen.isValid() ? findData(chosen) : -1);
    m_heldKey = QVariant();
}

QVariant DbLookupComboBox::keyValue() const {
    return currentIndex() >= 0 ? currentData() : QVariant();
}

void DbLookupComboBox::setKeyValue(const QVariant& key) {
    m_heldKey = QVariant();
    // Keys compare by value whatever their integer type (an int 3 finds a qlonglong 3).
    for (int i = 0; i < count(); ++i)
        if (itemData(i) == key) {
            setCurrentIndex(i);
            return;
        }
    setCurrentIndex(-1);
}

void DbLookupComboBox::hidePopup() {
    const bool wasOpen = view() && view()->isVisible();
    QComboBox::hidePopup();
    if (!wasOpen || m_closeUpPending)
        return;
    // The list closes before Qt applies the row chosen in it; the closeUp
    // that handlers see must come after that.
    m_closeUpPending = true;
    QMetaObject::invokeMethod(
        this, [this] { emitCloseUp(); }, Qt::QueuedConnection);
}

} // namespace fl
