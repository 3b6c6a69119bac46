#pragma once

#include "data/fieldtype.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

namespace fl {

class DataSet;
class RowStore;

enum class DataSetState { Inactive, Browse, Edit, Insert };

/// A field of a data set: name, type and how it is shown.
struct FieldDef {
    QString name;
    FieldType type = FieldType::Text;
    int size = 0;            ///< text length; 0 where none is fixed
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
        , m_index(index)
    {
    }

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
/// eof() and stays on that row; prior() on the first sets bof(). A pending
/// edit or insert is stored (post) before the current row moves.
///
/// Notifications (Qt signals) are for the bound controls: while controls are
/// disabled (disableControls, nested) none is sent, and the last
/// enableControls() sends one rowsChanged().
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
    bool isEditing() const { return state() == DataSetState::Edit || state() == DataSetState::Insert; }

    // ---- fields
    int fieldCount() const;
    const FieldDef& fieldDef(int index) const;
    /// -1 when there is no such field; names compare without regard to case.
    int fieldIndex(const QString& name) const;
    /// Throws Error naming the field when the data set has none of that name.
    Field field(const QString& name);
    Field field(int index) { return Field(*this, index); }
    QVariant value(const QString& name) const;
    void setValue(const QString& name, const QVariant& value);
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
    /// A value of any visible row without moving (for grids).
    QVariant valueAt(int row, int field) const;

    // ---- changes
    void edit();
    void insert(); ///< a new row before the current one
    void append(); ///< a new row at the end
    void post();   ///< stores the pending edit or insert
    void cancel();
    void remove(); ///< deletes the current row
    bool isReadOnly() const;
    void setReadOnly(bool readOnly);

    // ---- search ("A;B" lists of field names)
    /// Moves to the first row whose fields equal values; true when found.
    bool locate(const QString& fields, const QVariantList& values);
    /// resultField of the first row whose keyFields equal keyValues, without
    /// moving; null when there is none.
    QVariant lookup(const QString& keyFields, const QVariantList& keyValues,
                    const QString& resultField) const;

    // ---- bookmarks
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
    void setFiltered(bool filtered);
    bool isFiltered() const;

    // ---- detail restriction: only the rows whose detailFields equal the
    // masterFields of master's current row; follows master as it moves, and
    // new rows take the master's values.
    void setMaster(DataSet* master, const QString& masterFields, const QString& detailFields);

    // ---- bound controls
    void disableControls();
    void enableControls();
    bool controlsDisabled() const;

    // ---- second cursor
    /// Whether createClone() works for this kind of data set.
    virtual bool canClone() const;
    /// A read-only second cursor over the same rows, with its own current row
    /// and filter, that sees rows as soon as they are stored through this one.
    /// Throws Error when this kind of data set cannot have one.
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
    /// The rows changed as a whole (after a store, a delete, a cancel, a
    /// reopen, a filter change).
    void rowsChanged();
    /// A field of the current row changed (its new value is already set).
    void fieldChanged(const QString& fieldName);
    /// Sent before a store: bound editors write what they hold into the row.
    void aboutToPost();

protected:
    explicit DataSet(QObject* parent = nullptr);

    // For the kinds of data set: reading rows, writing changes. Implemented
    // in the .cpp files of the kinds; see rowstore.h.
    RowStore& store();
    const RowStore& store() const;

private:
    friend class Field;
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace fl
