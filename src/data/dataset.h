#pragma once

#include "data/fieldtype.h"
#include "data/rowstore.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace fl {

class DataSet;

enum class DataSetState { Inactive, Browse, Edit, Insert };

/// A field of a data set: name, type and how it is shown.
struct FieldDef {
    QString name;
    FieldType type = FieldType::Text;
    int size = 0; ///< text length; 0 where none is fixed
    bool readOnly = false;
    bool autoNumber = false; ///< assigned by the database when the row is stored
    QString displayLabel;    ///< grid title; the name where empty
    QString displayFormat;   ///< a display pattern ("# ### ##0.0"); empty for plain text

    /// Lookup field: the value is resultField of the row of lookupDataSet whose
    /// lookupKeyFields equal this row's keyFields (";"-separated lists). It is
    /// not stored; setting it stores the found key in keyFields.
    DataSet* lookupDataSet = nullptr;
    QString keyFields;
    QString lookupKeyFields;
    QString lookupResultField;
    bool isLookup() const { return lookupDataSet != nullptr; }

    QString title() const { return displayLabel.isEmpty() ? name : displayLabel; }
};

/// A place in a data set to come back to. Survives stores and deletes of
/// other rows; invalid once its own row is gone.
struct Bookmark {
    qint64 rowId = -1;
    bool isValid() const { return rowId >= 0; }
};

/// A handle on one field of a data set's current row. Cheap to copy; valid
/// while its data set keeps its fields (between open and close).
class Field {
public:
    Field(DataSet& dataSet, int index)
        : m_dataSet(&dataSet)
        , m_index(index) {}

    const FieldDef& def() const;
    const QString& name() const { return def().name; }
    FieldType type() const { return def().type; }
    int index() const { return m_index; }

    bool isNull() const;
    QVariant value() const;
    /// Conversions of the value; a null gives 0, false, an empty text or an
    /// invalid date-time. A text that is no number throws Error.
    int asInteger() const;
    qint64 asInt64() const;
    double asFloat() const;
    bool asBoolean() const;
    QString asString() const;
    QDateTime asDateTime() const;

    /// The row must be in edit or insert state (Error otherwise).
    void setValue(const QVariant& value);
    void clear();
    /// Sets the value from text by the field's type: "True"/"False" for
    /// booleans, numbers with the locale's decimal separator, date-times under
    /// the data set's short date pattern; an empty text gives null. Throws
    /// Error for a text the type cannot take.
    void setAsString(const QString& text);

    /// The value as shown: formatted by the display pattern, empty for null.
    QString displayText() const;

private:
    DataSet* m_dataSet;
    int m_index;
};

/// One condition of a data set's filter: field equals value.
struct FieldCondition {
    QString field;
    QVariant value;
};

/// A live view of rows with a current row, shared by every control bound to it.
///
/// Rows live in a RowStore that second cursors (createClone) share, so that a
/// clone sees a row as soon as it is stored through its origin. Kinds:
/// MemTable (in memory), TableView (a whole table, written back by key),
/// QueryView (a statement's rows; read-only or written to one base table).
///
/// Navigation follows the usual data-set rules: next() on the last row sets
/// eof() and stays on that row; prior() on the first sets bof(); first()
/// sets bof(), last() sets eof(); both are true on an empty data set. A
/// pending edit or insert is stored (post) before the current row moves; a
/// new row in which nothing was set is dropped instead. Closing drops a
/// pending edit. A closed data set has no rows (eof, bof, recordCount 0) and
/// refuses moves and changes with an Error.
///
/// While inserting, the new row is shown at its place: recordCount() and
/// currentRow() count it, valueAt() reads it. A stored row that no longer
/// passes the filter or the master leaves the view, and the row after it
/// becomes current.
///
/// Notifications (Qt signals) are for the bound controls: while controls are
/// disabled (disableControls, nested) none is sent, and the last
/// enableControls() sends activeChanged / stateChanged if those changed
/// meanwhile, then one rowsChanged() while open. A master-detail link
/// follows the master's notifications, so a detail catches up on that
/// rowsChanged().
class DataSet : public QObject {
    Q_OBJECT

public:
    ~DataSet() override;

    // ---- activity
    void open();
    void close();
    bool isActive() const;
    void setActive(bool active);
    DataSetState state() const;
    bool isEditing() const {
        return state() == DataSetState::Edit || state() == DataSetState::Insert;
    }

    // ---- fields
    int fieldCount() const;
    const FieldDef& fieldDef(int index) const;
    /// -1 when there is no such field; names compare without regard to case.
    int fieldIndex(const QString& name) const;
    /// Throws Error naming the field when the data set has none of that name.
    Field field(const QString& name);
    Field field(int index) { return Field(*this, index); }
    /// The current row's value (the one being edited while editing); null
    /// without a current row.
    QVariant value(const QString& name) const;
    void setValue(const QString& name, const QVariant& value);
    /// Kept across close and open; may be set before the fields exist.
    void setDisplayLabel(const QString& field, const QString& label);
    void setDisplayFormat(const QString& field, const QString& format);
    /// Adds a lookup field (see FieldDef); before open.
    void addLookupField(const QString& name, FieldType type, int size, const QString& keyFields,
                        DataSet* lookupDataSet, const QString& lookupKeyFields,
                        const QString& lookupResultField);

    // ---- navigation (over the rows the filter and the master let through)
    void first();
    void last();
    void next();
    void prior();
    bool eof() const;
    bool bof() const;
    int recordCount() const;
    bool isEmpty() const { return recordCount() == 0; }
    /// 0-based position of the current row; -1 without one.
    int currentRow() const;
    void moveTo(int row);
    /// A value of any visible row without moving (for grids); null out of range.
    QVariant valueAt(int row, int field) const;

    // ---- changes
    /// Edits the current row; on an empty data set appends a row instead.
    void edit();
    /// A new row before the current one, filled with the column defaults
    /// and the master's key; sends stateChanged(Insert), then currentRowMoved.
    void insert();
    /// The same at the end.
    void append();
    /// Stores the pending edit or insert (a store that changes no value
    /// writes nothing); the stored row stays current. A refused write leaves
    /// the data set editing with its values.
    void post();
    void cancel();
    /// Deletes the current row (cancels a pending insert); the next row
    /// becomes current, or the new last one.
    void remove();
    bool isReadOnly() const;
    void setReadOnly(bool readOnly);

    // ---- re-reading
    /// Reads the stored rows again, so that what is shown is what is stored
    /// (after a calculation, another window's change, a rolled-back
    /// operation). A pending edit or insert is stored first (a refused store
    /// throws and reads nothing). The current row stays the same row, found
    /// by its key (the table's key, else every value of the row); when it is
    /// gone, the row now at its place becomes current. The bound controls
    /// get one rowsChanged() (no activeChanged, no currentRowMoved), and so
    /// does every second cursor over the rows, each keeping its own current
    /// row the same way. Bookmarks from before are invalid afterwards. A
    /// data set whose rows are kept nowhere else (an in-memory table) keeps
    /// them and only notifies. Throws the engine's error when the rows
    /// cannot be read; the rows shown then are those read so far.
    void refresh();
    /// How often the rows were read again since the data set was made:
    /// controls that keep state of their own per row (a tree's opened nodes)
    /// compare it on rowsChanged() to tell a re-read from other changes.
    quint64 refreshCount() const;

    // ---- search ("A;B" lists of field names; values are converted to the
    // fields' types, so the text "5" finds the number 5; null finds null)
    /// Moves to the first visible row whose fields equal values; true when
    /// found, false (staying put) when not. Answered from an index.
    bool locate(const QString& fields, const QVariantList& values);
    /// resultField of the first row whose keyFields equal keyValues, without
    /// moving; null when there is none.
    QVariant lookup(const QString& keyFields, const QVariantList& keyValues,
                    const QString& resultField) const;

    // ---- bookmarks (valid until the data set is closed)
    Bookmark bookmark() const;
    /// Returns to the row; false (staying put) when it is gone or filtered out.
    bool gotoBookmark(const Bookmark& bookmark);

    // ---- filter: the expression and the conditions must all hold
    /// A simple expression: comparisons "Field op literal" (=, <>, <, >, <=, >=;
    /// numbers, 'text', True, False, Null) joined by And / Or, with parentheses.
    void setFilterText(const QString& expression);
    QString filterText() const;
    /// Field-equals-value conditions; an equality on one field is answered
    /// from an index, without scanning the rows.
    void setFilterConditions(const QList<FieldCondition>& conditions);
    QList<FieldCondition> filterConditions() const;
    /// Switches the filter on or off; a changed filter starts on the first row.
    /// Switching off and on around a lookup() costs no walk over the rows.
    /// Filters set before open are checked at open (Error for unknown fields).
    void setFiltered(bool filtered);
    bool isFiltered() const;

    // ---- detail restriction: only the rows whose detailFields equal the
    // masterFields of master's current row; follows master as it moves (a
    // pending edit of the detail is stored first), and new rows take the
    // master's values. A master without a current row, or with a null key
    // (a new row not stored yet), leaves the detail without rows.
    void setMaster(DataSet* master, const QString& masterFields, const QString& detailFields);

    // ---- bound controls
    void disableControls();
    void enableControls();
    bool controlsDisabled() const;

    // ---- second cursor
    /// Whether createClone() works for this kind of data set.
    virtual bool canClone() const;
    /// A read-only second cursor over the same rows, with its own current row
    /// and filter, that sees rows as soon as they are stored through this one
    /// (until this one is closed). It starts open and unfiltered, on its first
    /// row. Throws Error when this kind of data set cannot have one, or when
    /// this one is closed.
    virtual std::unique_ptr<DataSet> createClone(QObject* parent = nullptr);

    // ---- text conversions
    /// The short date pattern with which setAsString reads dates (Qt format,
    /// e.g. "MM/dd/yy"); the locale's short date format by default.
    QString shortDatePattern() const;
    void setShortDatePattern(const QString& pattern);

signals:
    void activeChanged(bool active);
    void stateChanged(fl::DataSetState state);
    void currentRowMoved();
    /// The rows changed as a whole: after a store, a delete, a cancel, a
    /// filter, order or master change, emptying; a second cursor also when
    /// its origin stored or deleted a row. Sent after the state is Browse again.
    void rowsChanged();
    /// A field of the current row changed (its new value is already set).
    void fieldChanged(const QString& fieldName);
    /// Sent before a store: bound editors write what they hold into the row.
    void aboutToPost();

protected:
    explicit DataSet(QObject* parent = nullptr);

    /// A change on its way into the rows; values are by store column.
    struct RowChange {
        enum Kind { Insert, Update, Delete };
        Kind kind = Insert;
        RowId row = 0;                ///< the stored row (Update, Delete)
        std::vector<QVariant> before; ///< its stored values (Update, Delete)
        std::vector<QVariant> after;  ///< the new values (Insert, Update)
        /// Whether an update gives the column another value.
        bool changes(int column) const;
    };

    // ---- what each kind of data set provides
    /// Called by open(): defines the fields (createStore or shareStore) and
    /// fills store() with the rows. Throws to leave the data set closed.
    virtual void openData() = 0;
    /// Called by close() after the rows are released.
    virtual void closeData() {}
    /// Writes a change where the rows are kept, before the row store takes
    /// it; may set values the database assigned (an auto-number, a hidden
    /// key) in change.after. Throws to refuse it: the data set then stays in
    /// its edit or insert state with the values it had.
    virtual void writeChange(RowChange& change);
    /// After the row store took a change; row is the stored row.
    virtual void changeApplied(const RowChange& change, RowId row);
    /// Fills the values of a new row before anyone sets them (column defaults).
    virtual void initNewRow(std::vector<QVariant>& values);
    /// Whether this kind of data set can change rows at all.
    virtual bool isModifiable() const { return true; }
    /// Called by refresh() in browse state: reads the stored rows again
    /// through replaceRows(). The default keeps the rows (they are stored
    /// nowhere else) and only notifies.
    virtual void reloadData();

    // ---- services for the kinds
    /// Makes a fresh, empty row store with these fields followed by the data
    /// set's lookup fields, and hidden columns that travel with each row but
    /// are no fields (a table's stored-order key).
    void createStore(const QList<FieldDef>& fields, const QList<RowStore::Column>& hidden = {});
    /// Shares the rows and fields of another open data set (a second cursor).
    /// Throws Error when the origin is closed.
    void shareStore(const DataSet& origin);
    RowStore& store();
    const RowStore& store() const;
    /// Replaces the rows by those fill() appends to store(), every cursor
    /// over them keeping its current row by key and telling its controls
    /// once. Read what can fail (run the statement) before, so that a
    /// refused read leaves the rows as they were.
    void replaceRows(const std::function<void()>& fill);
    /// The store column of a field; -1 for a lookup field.
    int storeColumn(int field) const;
    /// The values being edited or inserted (by store column); null when browsing.
    const std::vector<QVariant>* editBuffer() const;
    /// The stored row being edited; none while inserting or browsing.
    std::optional<RowId> editedRow() const;
    /// Keeps the visible rows ordered by these fields (";"-separated), the
    /// stored order among equals; empty for the stored order.
    void setOrderFields(const QString& fields);
    QString orderFields() const;

private:
    friend class Field;
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace fl
