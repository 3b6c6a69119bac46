#pragma once

#include "data/dataset.h"
#include "data/datasource.h"
#include "widgets/db/datalink.h"
#include "widgets/db/edgeguard.h"

#include <QComboBox>

namespace fl {

/// A lookup selector: a drop-down list of the rows of a list data set,
/// showing listField and keyed by keyField, bound to no stored field. The
/// list follows the list data set (opened, closed, rows changed) and keeps
/// the chosen key where it is still listed; it never moves the list data
/// set's current row.
class DbLookupComboBox : public QComboBox {
    Q_OBJECT

public:
    explicit DbLookupComboBox(QWidget* parent = nullptr);

    void setListSource(DataSource* source);
    DataSource* listSource() const { return m_link->dataSource(); }
    void setListField(const QString& name);
    void setKeyField(const QString& name);
    /// Where the list's errors go (see EdgeGuard): in following the list
    /// data set, and in the handlers of closeUp, which Qt's signals call.
    void setErrorReport(ErrorReport* report);

    /// The key of the row shown; null when none is.
    QVariant keyValue() const;
    /// Shows the row with this key; none when no row has it.
    void setKeyValue(const QVariant& key);

    void hidePopup() override;

signals:
    /// The drop-down list closed, whether or not another row was chosen; a
    /// row chosen from the list is already the current one. Sent at once
    /// after a choice, and from the event loop when the list closed without
    /// one (Escape, a click elsewhere).
    void closeUp();

private:
    void reload();
    void emitCloseUp();

    DataLink* m_link;
    EdgeGuard m_guard;
    bool m_closeUpPending = false;
    QString m_listField;
    QString m_keyField;
};

} // namespace fl
