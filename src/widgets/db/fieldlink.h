#pragma once

#include "data/dataset.h"
#include "data/datasource.h"
#include "widgets/db/datalink.h"
#include "widgets/db/edgeguard.h"

#include <QObject>
#include <QVariant>

#include <functional>

namespace fl {

/// The tie between one bound editor and one field of its data source's
/// current row: tells the editor when to show the value anew (the data set
/// opened or closed, the current row moved, the rows changed, the field
/// changed) and writes what the editor holds into the field.
///
/// The editor reports a change by the user with modified(): the first one
/// puts the row in edit state. What it holds is written by commit(): at
/// once for editors that write on every change, and in any case before the
/// row is stored (the data set's aboutToPost).
class FieldLink : public QObject {
    Q_OBJECT

public:
    /// show: puts the value (null when there is none) into the editor;
    /// read: what the editor holds, as a value or a text typed by a user.
    FieldLink(std::function<void(const QVariant&)> show, std::function<QVariant()> read,
              QObject* parent);

    void setDataSource(DataSource* source);
    DataSource* dataSource() const { return m_link->dataSource(); }
    DataSet* dataSet() const { return m_link->dataSet(); }

    /// Stops following the data set without showing anything: for the
    /// editor's destructor, after which it cannot show a value.
    void unbind();

    void setFieldName(const QString& name);
    const QString& fieldName() const { return m_fieldName; }

    /// Where the editor's errors go (see EdgeGuard): with a report, a change
    /// the data set refuses (edit state) or a text the field cannot take is
    /// reported from modified() and commit(), which editors call from Qt's
    /// signals and events. The editor keeps what it holds, so the store still
    /// refuses the row until it is mended or cancelled. Without a report the
    /// error goes to the caller.
    void setErrorReport(ErrorReport* report);

    /// An open data set with the field and a current row.
    bool isBound() const;
    /// Bound, and the field and the data set take edits.
    bool canModify() const;

    /// The user changed what the editor shows: edit state on the first change.
    void modified();
    bool isModified() const { return m_modified; }
    /// Writes what the editor holds into the field, when modified. A text is
    /// taken as typed (by the field's type); anything else as the value.
    void commit();

signals:
    /// Whether the editor may take input changed (bound, read-only).
    void editableChanged(bool editable);

private:
    void refresh();
    void write();

    std::function<void(const QVariant&)> m_show;
    std::function<QVariant()> m_read;
    DataLink* m_link;
    EdgeGuard m_guard;
    QString m_fieldName;
    bool m_modified = false;
    bool m_writing = false; // our own write or edit() is under way
};

} // namespace fl
