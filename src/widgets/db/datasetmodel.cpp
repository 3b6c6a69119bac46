/*
 * Presents a data set as a Qt table: records are rows, and the columns are either designed ones or
 * one for each field. The data link's signals drive it; each handler compares the cached row count
 * with the data set's and either resets the model or repaints what changed. Values are not copied:
 * data() reads them from the data set whenever a view asks. Edits take the opposite path, from
 * setData() through the error guard to editCell(), which makes the row current, puts the data set
 * into edit if needed and writes the field. The row count and the indicator row are the model's
 * snapshot, and views rely on them between two signals.
 */
#include "widgets/db/datasetmodel.h"

#include "widgets/table/tablecopy.h"

#include "core/error.h"
#include "data/dataset.h"
#include "data/datasource.h"
#include "data/fieldconversion.h"
#include "data/fieldnames.h"
#include "widgets/db/datacontroltexts.h"

#include <QBrush>

namespace fl {

namespace {

// Marks for the current row in the vertical header; headerData() chooses one by the data set's
// state, and states other than Edit and Insert get the browse mark.
const QString indicatorBrowse = QStringLiteral("\u25B6");
const QString indicatorEdit = QStringLiteral("\u270E");
const QString indicatorInsert = QStringLiteral("*");

} // namespace

DataSetModel::DataSetModel(QObject* parent)
    : QAbstractTableModel(parent)
    , m_link(new DataLink(this)) {
    // Another data set, or none when it goes away: an empty grid, not a dangling one.
    connect(m_link, &DataLink::dataSetChanged, this, [this] { rebuildColumns(true); });
    connect(m_link, &DataLink::activeChanged, this, &DataSetModel::activeChangedInDataSet);
    connect(m_link, &DataLink::rowsChanged, this, &DataSetModel::rowsChangedInDataSet);
    connect(m_link, &DataLink::stateChanged, this, &DataSetModel::stateChangedInDataSet);
    connect(m_link, &DataLink::currentRowMoved, this, &DataSetModel::currentRowMovedInDataSet);
    connect(m_link, &DataLink::fieldChanged, this, &DataSetModel::fieldChangedInDataSet);
}

DataSetModel::~DataSetModel() = default;

// The link announces a binding even when nothing differs, which would rebuild the columns, so
// setting the same source again stops here.
void DataSetModel::setDataSource(DataSource* source) {
    if (source == dataSource())
        return;
    m_link->setDataSource(source);
}

// An empty list means one column for each field of the open data set.
void DataSetModel::setColumns(const QList<GridColumn>& columns) {
    m_designed = columns;
    rebuildColumns(true);
}

// The reference points into m_shown, which rebuildColumns() clears, so it must not be kept across
// a model reset.
const GridColumn& DataSetModel::column(int c) const {
    return m_shown.at(std::size_t(c)).def;
}

// Takes the first that applies: the designed title, the label of the field, the bare field name.
// The last also serves while the data set is closed, when no field is resolved.
QString DataSetModel::title(int c) const {
    const Shown& shown = m_shown.at(std::size_t(c));
    if (!shown.def.title.isEmpty())
        return shown.def.title;
    // The field's label as it is now: pages label fields after opening.
    if (shown.field >= 0 && dataSet())
        return dataSet()->fieldDef(shown.field).title();
    return shown.def.fieldName;
}

// Null means that the value is shown without a pattern. A designed pattern wins over the field's
// own display format. Needs a bound data set and a resolved field, which data() checks before it
// asks for a text.
const DisplayPattern* DataSetModel::patternOf(const Shown& column) const {
    if (!isNumeric(column.type) || column.lookup)
        return nullptr;
    const QString& text = column.def.displayPattern.isEmpty()
                              ? dataSet()->fieldDef(column.field).displayFormat
                              : column.def.displayPattern;
    // Kept until the pattern changes: pages set formats after opening.
    if (text != column.patternText) {
        // The text is remembered before it is parsed, so a pattern that cannot be parsed is tried
        // and warned about once, not at each repaint.
        column.patternText = text;
        column.pattern.reset();
        if (!text.isEmpty()) {
            try {
                column.pattern.emplace(text);
            } catch (const Error& error) {
                // Shown as plain numbers rather than failing every repaint.
                qWarning("%s", qPrintable(error.message()));
            }
        }
    }
    return column.pattern ? &*column.pattern : nullptr;
}

int DataSetModel::fieldOf(int c) const {
    return m_shown.at(std::size_t(c)).field;
}

bool DataSetModel::isLookupColumn(int c) const {
    return m_shown.at(std::size_t(c)).lookup;
}

// Whether a cell is editable comes from flags(), so a change is announced for all cells. With no
// rows or no columns there is no valid index to announce.
void DataSetModel::setReadOnly(bool readOnly) {
    if (readOnly == m_readOnly)
        return;
    m_readOnly = readOnly;
    if (m_rowCount > 0 && !m_shown.empty())
        emit dataChanged(index(0, 0), index(m_rowCount - 1, int(m_shown.size()) - 1));
}

// Tells about the data set alone; the model's own read-only switch is added in isEditable().
bool DataSetModel::canModify() const {
    const DataSet* ds = dataSet();
    return ds && ds->isActive() && !ds->isReadOnly();
}

// The function is called while painting, with a row number of the model. An empty function takes
// the colours away again.
void DataSetModel::setRowColours(std::function<RowColours(int row)> colours) {
    m_rowColours = std::move(colours);
    if (m_rowCount > 0 && !m_shown.empty())
        emit dataChanged(index(0, 0), index(m_rowCount - 1, int(m_shown.size()) - 1),
                         {Qt::ForegroundRole, Qt::BackgroundRole});
}

// Resolves the columns against the data set's present fields and resets the model. While the data
// set is closed, designed columns stay with field -1 and no rows. forced announces the columns as
// new even when the field names are the same.
void DataSetModel::rebuildColumns(bool forced) {
    const DataSet* ds = dataSet();
    const bool active = ds && ds->isActive();
    QStringList fieldNames;
    if (active)
        for (int f = 0; f < ds->fieldCount(); ++f)
            fieldNames.append(ds->fieldDef(f).name);
    // Reopened with the same fields, the columns are the ones the user had
    // (with their widths); other fields (a cross-tab's) make them anew.
    bool remade = forced;
    // The remembered names survive closing: after fields A and B, reopening with A and B keeps the
    // user's columns, while A and C makes them anew.
    if (active && fieldNames != m_shownFieldNames) {
        m_shownFieldNames = fieldNames;
        remade = true;
    }

    beginResetModel();
    m_shown.clear();
    QList<GridColumn> columns = m_designed;
    if (columns.isEmpty())
        for (const QString& name : fieldNames)
            columns.append(GridColumn{name});
    for (const GridColumn& def : columns) {
        Shown shown;
        shown.def = def;
        // -1 marks a column without a field, be it a name the data set does not know or a closed
        // data set. Such a column shows nothing and cannot be edited.
        shown.field = active ? ds->fieldIndex(def.fieldName) : -1;
        if (shown.field >= 0) {
            const FieldDef& field = ds->fieldDef(shown.field);
            shown.type = field.type;
            shown.lookup = field.isLookup();
            shown.fieldReadOnly = field.readOnly || field.autoNumber;
            // Editing a lookup column writes its key fields, not the column itself. So one key
            // that is missing or read-only makes the whole column read-only, even if the other
            // keys could be written.
            if (shown.lookup)
                for (const QString& key : splitFieldNames(field.keyFields)) {
                    const int keyIndex = ds->fieldIndex(key);
                    if (keyIndex < 0 || ds->fieldDef(keyIndex).readOnly)
                        shown.fieldReadOnly = true;
                }
        }
        m_shown.push_back(std::move(shown));
    }
    m_rowCount = active ? ds->recordCount() : 0;
    m_indicatorRow = active ? ds->currentRow() : -1;
    endResetModel();

    // Sent after the reset has ended, so that listeners already see the new columns.
    if (remade)
        emit columnsRebuilt();
}

// Takes over the row count and the current row anew but leaves the columns alone, so
// columnsRebuilt() is not sent.
void DataSetModel::resetRows() {
    const DataSet* ds = dataSet();
    beginResetModel();
    const bool active = ds && ds->isActive();
    m_rowCount = active ? ds->recordCount() : 0;
    m_indicatorRow = active ? ds->currentRow() : -1;
    endResetModel();
}

// Not forced: closing and reopening with the same fields keeps the user's column layout.
void DataSetModel::activeChangedInDataSet() {
    rebuildColumns(false);
}

// A view must not see the number of rows change without a reset, so a different count resets the
// model.
void DataSetModel::rowsChangedInDataSet() {
    const DataSet* ds = dataSet();
    if (!ds || !ds->isActive() || ds->recordCount() != m_rowCount) {
        resetRows();
        return;
    }
    // Same number of rows: repaint them all, keeping the selection.
    if (m_rowCount > 0 && !m_shown.empty())
        emit dataChanged(index(0, 0), index(m_rowCount - 1, int(m_shown.size()) - 1));
    refreshIndicator();
}

// A state change can come with a row more or less. With 5 rows cached and 6 in the data set the
// model resets; with 5 in both, the mark and the current row are repainted, as its pending values
// may have come or gone.
void DataSetModel::stateChangedInDataSet() {
    const DataSet* ds = dataSet();
    if (!ds || !ds->isActive() || ds->recordCount() != m_rowCount) {
        resetRows();
        return;
    }
    refreshIndicator();
    if (m_indicatorRow >= 0 && !m_shown.empty())
        emit dataChanged(index(m_indicatorRow, 0), index(m_indicatorRow, int(m_shown.size()) - 1));
}

// Only the header marks depend on which row is current, so the cells are not repainted.
void DataSetModel::currentRowMovedInDataSet() {
    if (!dataSet() || dataSet()->recordCount() != m_rowCount) {
        resetRows();
        return;
    }
    refreshIndicator();
}

// Repaints the whole current row, not one cell, because a lookup column can show another text once
// its key field has changed.
void DataSetModel::fieldChangedInDataSet() {
    const DataSet* ds = dataSet();
    if (!ds || ds->recordCount() != m_rowCount) {
        resetRows();
        return;
    }
    const int row = ds->currentRow();
    if (row >= 0 && row < m_rowCount && !m_shown.empty())
        emit dataChanged(index(row, 0), index(row, int(m_shown.size()) - 1));
}

// Announces both the row that lost the mark and the row that has it. The latter is announced even
// if it is the same row, since its mark may have changed from browsing to editing.
void DataSetModel::refreshIndicator() {
    const DataSet* ds = dataSet();
    const int previous = m_indicatorRow;
    m_indicatorRow = ds && ds->isActive() ? ds->currentRow() : -1;
    // A position past the cached rows would give views a header section they do not have.
    if (m_indicatorRow >= m_rowCount)
        m_indicatorRow = -1;
    if (previous >= 0 && previous < m_rowCount && previous != m_indicatorRow)
        emit headerDataChanged(Qt::Vertical, previous, previous);
    if (m_indicatorRow >= 0)
        emit headerDataChanged(Qt::Vertical, m_indicatorRow, m_indicatorRow);
}

// The table is flat: a valid parent is a cell, and cells have no children. The same holds for the
// columns.
int DataSetModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_rowCount;
}

int DataSetModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_shown.size());
}

QVariant DataSetModel::valueOf(int row, const Shown& column) const {
    // The row being edited reads its pending values.
    return dataSet()->valueAt(row, column.field);
}

// The keys come in the order of the field's keyFields; setLookupKeys() compares and writes them in
// that same order.
QVariantList DataSetModel::lookupKeysOf(int row, const Shown& column) const {
    const DataSet* ds = dataSet();
    QVariantList keys;
    for (const QString& name : splitFieldNames(ds->fieldDef(column.field).keyFields))
        keys.append(ds->valueAt(row, ds->fieldIndex(name)));
    return keys;
}

// The order of the tests matters: an empty value gives no text, so an empty Boolean does not read
// as False, and a lookup shows its text whatever its type.
QString DataSetModel::displayText(const QVariant& value, const Shown& column) const {
    if (!value.isValid())
        return {};
    if (column.lookup)
        return value.toString();
    if (column.type == FieldType::Boolean)
        return (value.toBool() ? datacontroltexts::trueText : datacontroltexts::falseText).text();
    if (const DisplayPattern* pattern = patternOf(column))
        return pattern->format(value);
    return fieldValueText(value, column.type, dataSet()->shortDatePattern());
}

// Leaves the display pattern out, so an editor starts from the plain value. editCell() compares
// against this same text to tell whether the user changed anything.
QString DataSetModel::editText(const QVariant& value, const Shown& column) const {
    if (column.lookup)
        return value.toString();
    return fieldValueText(value, column.type, dataSet()->shortDatePattern());
}

QVariant DataSetModel::data(const QModelIndex& index, int role) const {
    const DataSet* ds = dataSet();
    if (!index.isValid() || !ds || !ds->isActive())
        return {};
    const int row = index.row();
    // While its controls are disabled the data set may hold other rows than
    // the model last heard of.
    if (row >= m_rowCount || row >= ds->recordCount())
        return {};
    const Shown& column = m_shown[std::size_t(index.column())];
    const bool tick =
        column.type == FieldType::Boolean && column.def.booleans == GridColumn::Booleans::TickBox;

    switch (role) {
    case Qt::DisplayRole:
        // A tick cell has no text; its state goes out under CheckStateRole.
        if (column.field < 0 || tick)
            return {};
        return displayText(valueOf(row, column), column);
    case Qt::EditRole:
        if (column.field < 0)
            return {};
        return editText(valueOf(row, column), column);
    case TableCopy::valueRole:
        // The stored value, for copying; a lookup column copies what it shows.
        if (column.field < 0)
            return {};
        if (column.lookup)
            return displayText(valueOf(row, column), column);
        return valueOf(row, column);
    case Qt::CheckStateRole:
        if (!tick || column.field < 0)
            return {};
        // An empty value converts to false and so shows as unticked.
        return valueOf(row, column).toBool() ? Qt::Checked : Qt::Unchecked;
    case Qt::TextAlignmentRole:
        if (tick)
            return int(Qt::AlignCenter);
        if (isNumeric(column.type) && !column.lookup)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::ForegroundRole:
    case Qt::BackgroundRole: {
        if (!m_rowColours)
            return {};
        // Called once for the text colour and once for the background, so the function should be
        // quick.
        const RowColours colours = m_rowColours(row);
        const QColor& colour = role == Qt::ForegroundRole ? colours.text : colours.background;
        return colour.isValid() ? QVariant(QBrush(colour)) : QVariant();
    }
    case LookupKeysRole:
        if (!column.lookup)
            return {};
        return lookupKeysOf(row, column);
    case Qt::AccessibleTextRole:
        // A tick shows no text: a screen reader hears the column's title.
        if (!tick)
            return {};
        return title(index.column());
    case Qt::AccessibleDescriptionRole:
        // The tick in words, also where the desktop's accessibility bus
        // tells no "checkable" state (a tick left empty would say nothing).
        if (!tick || column.field < 0)
            return {};
        return valueOf(row, column).toBool() ? datacontroltexts::ticked.text()
                                             : datacontroltexts::notTicked.text();
    default:
        return {};
    }
}

// The horizontal header shows titles; the vertical one shows the mark of the current row and an
// empty text elsewhere.
QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal) {
        if (section < 0 || section >= int(m_shown.size()))
            return {};
        const GridColumn& def = m_shown[std::size_t(section)].def;
        if (role == Qt::DisplayRole)
            return title(section);
        if (role == Qt::TextAlignmentRole)
            return int(def.titleCentred ? Qt::AlignCenter : (Qt::AlignLeft | Qt::AlignVCenter));
        return {};
    }
    if (section < 0 || section >= m_rowCount)
        return {};
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    if (role != Qt::DisplayRole)
        return {};
    if (section != m_indicatorRow || !dataSet())
        return QString();
    switch (dataSet()->state()) {
    case DataSetState::Edit:
        return indicatorEdit;
    case DataSetState::Insert:
        return indicatorInsert;
    default:
        return indicatorBrowse;
    }
}

// Both flags() and setData() ask here, so a cell that is not offered for editing is also refused
// when written to directly.
bool DataSetModel::isEditable(const QModelIndex& index) const {
    if (!index.isValid() || m_readOnly || !canModify())
        return false;
    const Shown& column = m_shown[std::size_t(index.column())];
    return column.field >= 0 && !column.def.readOnly && !column.fieldReadOnly;
}

Qt::ItemFlags DataSetModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    if (isEditable(index)) {
        const Shown& column = m_shown[std::size_t(index.column())];
        // A tick is made checkable instead of editable, so that a click toggles it and no text
        // editor opens.
        if (column.type == FieldType::Boolean &&
            column.def.booleans == GridColumn::Booleans::TickBox)
            result |= Qt::ItemIsUserCheckable;
        else
            result |= Qt::ItemIsEditable;
    }
    return result;
}

// Reads the choices from the lookup data set, in its row order. The result is empty for a column
// that is no lookup and for a list that is missing or closed. Each choice holds its keys in the
// order of lookupKeyFields, which pair by position with the keyFields that setLookupKeys() writes.
QList<LookupChoice> DataSetModel::lookupChoices(int c) const {
    QList<LookupChoice> choices;
    if (!dataSet() || c < 0 || c >= int(m_shown.size()) || !m_shown[std::size_t(c)].lookup)
        return choices;
    const FieldDef& def = dataSet()->fieldDef(m_shown[std::size_t(c)].field);
    const DataSet* list = def.lookupDataSet;
    if (!list || !list->isActive())
        return choices;
    const int result = list->fieldIndex(def.lookupResultField);
    QList<int> keys;
    for (const QString& name : splitFieldNames(def.lookupKeyFields))
        keys.append(list->fieldIndex(name));
    // One unknown name spoils every choice, as a key would be missing, so none is offered.
    if (result < 0 || keys.contains(-1))
        return choices;
    const int rows = list->recordCount();
    choices.reserve(rows);
    for (int row = 0; row < rows; ++row) {
        LookupChoice choice;
        choice.text = list->valueAt(row, result).toString();
        for (int key : std::as_const(keys))
            choice.keys.append(list->valueAt(row, key));
        choices.append(choice);
    }
    return choices;
}

// A store that fails while moving throws from here, before anything of the new edit is written.
void DataSetModel::makeCurrent(int row) {
    // Moving stores a pending edit of the row left behind.
    if (dataSet()->currentRow() != row)
        dataSet()->moveTo(row);
}

// Works on the current row, so makeCurrent() has to come first. False means that the number of
// keys does not fit the key fields, and then nothing is written.
bool DataSetModel::setLookupKeys(const Shown& column, const QVariantList& keys) {
    DataSet* ds = dataSet();
    const QStringList names = splitFieldNames(ds->fieldDef(column.field).keyFields);
    if (keys.size() != names.size())
        return false;
    // Choosing the value already there counts as accepted but does not put the row into edit.
    if (lookupKeysOf(ds->currentRow(), column) == keys)
        return true;
    // A row already being edited or inserted stays in its state.
    if (!ds->isEditing())
        ds->edit();
    for (qsizetype i = 0; i < names.size(); ++i)
        ds->setValue(names[i], keys[i]);
    return true;
}

// Two guards need the report: the model's own for edits from the views, and the link's for
// reactions to notifications.
void DataSetModel::setErrorReport(ErrorReport* report) {
    m_guard.setErrorReport(report);
    m_link->setErrorReport(report);
}

bool DataSetModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!isEditable(index) || index.row() >= m_rowCount)
        return false;
    // Qt calls this from its views and delegates: a refused edit stops here.
    // The data set keeps what it held (a refused store leaves the row left
    // behind in edit, current), so the user can correct it.
    bool accepted = false;
    // If editCell() throws, accepted is still false and the view is told that the edit failed.
    const bool finished = m_guard.run(datacontroltexts::editingTheCell(title(index.column())),
                                      [&] { accepted = editCell(index, value, role); });
    return finished && accepted;
}

// Returns true also when the new value equals the old one; false means that the role or the value
// does not fit the column. Needs an index that isEditable() accepts.
bool DataSetModel::editCell(const QModelIndex& index, const QVariant& value, int role) {
    const Shown column = m_shown[std::size_t(index.column())]; // a copy: moving may reset
    const bool tick =
        column.type == FieldType::Boolean && column.def.booleans == GridColumn::Booleans::TickBox;

    if (role == LookupKeysRole && column.lookup) {
        makeCurrent(index.row());
        return setLookupKeys(column, value.toList());
    }
    if (role == Qt::CheckStateRole && tick) {
        makeCurrent(index.row());
        const bool checked = value.toInt() == Qt::Checked;
        Field field = dataSet()->field(column.field);
        // An empty value shows as unticked, but unticking it is still a change: it stores False in
        // place of empty.
        if (!field.isNull() && field.asBoolean() == checked)
            return true;
        if (!dataSet()->isEditing())
            dataSet()->edit();
        field.setValue(checked);
        return true;
    }
    if (role != Qt::EditRole || tick)
        return false;

    makeCurrent(index.row());
    if (column.lookup) {
        // A text: the first row of the lookup list that shows it; empty clears.
        const QString text = value.toString();
        if (text.isEmpty()) {
            // One empty value for each key field, so that the count fits: two key fields are
            // cleared with two empty values.
            QVariantList none;
            for (int i = 0; i < lookupKeysOf(index.row(), column).size(); ++i)
                none.append(QVariant());
            return setLookupKeys(column, none);
        }
        for (const LookupChoice& choice : lookupChoices(index.column()))
            if (choice.text == text)
                return setLookupKeys(column, choice.keys);
        return false;
    }

    Field field = dataSet()->field(column.field);
    // A text, as from a line editor, is compared and converted as text; a value of another type
    // goes to the field as it is.
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString();
        if (text == editText(field.value(), column))
            return true; // nothing changed: the row stays as it was
        // Checked before edit(), so a refused empty text does not itself put the row into edit. A
        // required field that was empty before and is left so has already returned above as
        // unchanged.
        if (column.def.required && text.trimmed().isEmpty())
            throw Error(datacontroltexts::needsValue(title(index.column())));
        if (!dataSet()->isEditing())
            dataSet()->edit();
        field.setAsString(text);
    } else {
        if (value == field.value())
            return true;
        if (!dataSet()->isEditing())
            dataSet()->edit();
        field.setValue(value);
    }
    return true;
}

} // namespace fl
