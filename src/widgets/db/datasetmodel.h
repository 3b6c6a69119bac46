#pragma once

#include "data/dataset.h"
#include "data/datasource.h"

#include "core/displaypattern.h"
#include "data/fieldtype.h"
#include "widgets/db/datalink.h"
#include "widgets/db/edgeguard.h"
#include "widgets/db/gridcolumn.h"

#include <QAbstractTableModel>
#include <QColor>

#include <functional>
#include <optional>
#include <vector>

namespace fl {

/// Colours of the cells of one row; an invalid colour keeps the default.
struct RowColours {
    QColor text;
    QColor background;
};

/// One entry of a lookup column's drop-down list: the text shown and the key
/// values (in the order of the lookup key fields) that choosing it stores.
struct LookupChoice {
    QString text;
    QVariantList keys;
};

/// A table model over the data set of a data source: one row per visible row
/// of the data set, one column per designed column (or per field when none
/// are designed, remade whenever the data set opens with other fields).
///
/// Values are read on demand (DataSet::valueAt, which reads a pending edit
/// of the current row), formatted by the column's display
/// pattern. Editing a cell makes its row current, enters edit state on the
/// first real change (re-entering the same text changes nothing) and sets
/// the field from the text as a user typed it; the row is stored when the
/// data set moves or posts, not here.
///
/// The vertical header is the row indicator: "▶" on the current row while
/// browsing, "✎" while it is edited, "*" while it is inserted.
class DataSetModel : public QAbstractTableModel {
    Q_OBJECT

public:
    /// data(): the key field values of the row (a QVariantList) for a lookup
    /// column; setData(): lookup key values to store in the key fields.
    static constexpr int LookupKeysRole = Qt::UserRole + 1;

    explicit DataSetModel(QObject* parent = nullptr);
    ~DataSetModel() override;

    void setDataSource(DataSource* source);
    DataSource* dataSource() const { return m_link->dataSource(); }
    DataSet* dataSet() const { return m_link->dataSet(); }

    /// The designed columns; an empty list shows every field.
    void setColumns(const QList<GridColumn>& columns);
    const QList<GridColumn>& designedColumns() const { return m_designed; }

    /// What column c shows (designed, or made from its field).
    const GridColumn& column(int c) const;
    /// Its title: the designed one, else the field's display label (as it is
    /// now), else the field name.
    QString title(int c) const;
    /// The data set field of column c; -1 when the data set has no such field.
    int fieldOf(int c) const;
    bool isLookupColumn(int c) const;

    /// Where the errors of edits and of following the data set go (see
    /// EdgeGuard): with a report, a refused edit is reported and setData()
    /// returns false, the row staying in edit with what it held.
    void setErrorReport(ErrorReport* report);
    ErrorReport* errorReport() const { return m_guard.errorReport(); }

    /// A read-only model accepts no edits, whatever the columns say.
    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return m_readOnly; }
    /// Whether the data set can take edits, inserts and deletes now.
    bool canModify() const;

    /// Called for every row that is drawn; its colours apply to all its cells.
    void setRowColours(std::function<RowColours(int row)> colours);

    /// The rows of a lookup column's lookup data set, in its order.
    QList<LookupChoice> lookupChoices(int c) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    /// Without an error report, throws what the data set throws (a text the
    /// field cannot take, an empty text in a required column, a failed store
    /// of the row left behind); with one, reports it and returns false.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

signals:
    /// The columns were made anew (other designed columns or other fields).
    void columnsRebuilt();

private:
    struct Shown {
        GridColumn def;
        int field = -1;
        FieldType type = FieldType::Text;
        bool lookup = false;
        bool fieldReadOnly = false;
        mutable QString patternText;
        mutable std::optional<DisplayPattern> pattern;
    };

    void rebuildColumns(bool forced);
    void resetRows();
    void rowsChangedInDataSet();
    void stateChangedInDataSet();
    void currentRowMovedInDataSet();
    void fieldChangedInDataSet();
    void activeChangedInDataSet();
    void refreshIndicator();

    bool isEditable(const QModelIndex& index) const;
    QVariant valueOf(int row, const Shown& column) const;
    QVariantList lookupKeysOf(int row, const Shown& column) const;
    QString displayText(const QVariant& value, const Shown& column) const;
    const DisplayPattern* patternOf(const Shown& column) const;
    QString editText(const QVariant& value, const Shown& column) const;
    bool setLookupKeys(const Shown& column, const QVariantList& keys);
    void makeCurrent(int row);
    bool editCell(const QModelIndex& index, const QVariant& value, int role);

    DataLink* m_link;
    QList<GridColumn> m_designed;
    std::vector<Shown> m_shown;
    QStringList m_shownFieldNames; // fields the automatic columns were made from
    int m_rowCount = 0;
    int m_indicatorRow = -1;
    bool m_readOnly = false;
    std::function<RowColours(int)> m_rowColours;
    EdgeGuard m_guard;
};

} // namespace fl
