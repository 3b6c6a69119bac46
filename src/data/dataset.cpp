#include "data/dataset.h"

#include "data/datasetimpl.h"

namespace fl {

// ---------------------------------------------------------------- RowChange

bool DataSet::RowChange::changes(int column) const {
    const auto c = std::size_t(column);
    return c >= before.size() || before[c] != after[c] || before[c].isValid() != after[c].isValid();
}

// ---------------------------------------------------------------- DataSet

DataSet::DataSet(QObject* parent)
    : QObject(parent)
    , d(std::make_unique<Impl>(this)) {}

DataSet::~DataSet() {
    for (const auto& connection : d->masterConnections)
        disconnect(connection);
}

void DataSet::open() {
    if (d->active())
        return;
    try {
        openData();
        if (!d->store)
            throw Error(datatexts::noFieldsDefined);
        if (d->expression)
            d->bindExpression(*d->expression);
        d->filterEqualities = d->bindConditions(d->conditions);
        d->detailColumns = d->bindColumns(d->detailFields);
        d->orderColumns = d->bindColumns(d->orderNames);
        d->readMaster();
    } catch (...) {
        d->release();
        d->fields.clear();
        d->columns.clear();
        d->detailColumns.clear();
        throw;
    }
    d->state = DataSetState::Browse;
    d->viewDirty = true;
    d->ensureView();
    d->notifyState();
    d->notifyActive();
}

void DataSet::close() {
    if (!d->active())
        return;
    d->buffer.clear();
    d->modified = false;
    d->insertPos = -1;
    d->release();
    d->fields.clear();
    d->columns.clear();
    d->lookupKeys.clear();
    d->detailColumns.clear();
    d->orderColumns.clear();
    d->filterEqualities.clear();
    d->state = DataSetState::Inactive;
    closeData();
    d->notifyState();
    d->notifyActive();
}

bool DataSet::isActive() const {
    return d->active();
}

void DataSet::setActive(bool active) {
    if (active)
        open();
    else
        close();
}

DataSetState DataSet::state() const {
    return d->state;
}

// ---- fields

int DataSet::fieldCount() const {
    return int(d->fields.size());
}

const FieldDef& DataSet::fieldDef(int index) const {
    return d->fields[index];
}

int DataSet::fieldIndex(const QString& name) const {
    return d->fieldIndex(name);
}

Field DataSet::field(const QString& name) {
    return Field(*this, d->requireField(name));
}

QVariant DataSet::value(const QString& name) const {
    const int f = d->requireField(name);
    if (d->editing())
        return d->bufferValue(f);
    if (!d->active())
        return {};
    d->ensureView();
    if (d->pos < 0)
        return {};
    return d->storedValue(d->view[std::size_t(d->pos)], f);
}

void DataSet::setValue(const QString& name, const QVariant& value) {
    d->setFieldValue(d->requireField(name), value);
}

void DataSet::setDisplayLabel(const QString& field, const QString& label) {
    const int f = d->fieldIndex(field);
    if (f < 0 && d->active())
        throw fieldNotFound(field);
    d->labels.insert(field.toLower(), label);
    if (f >= 0)
        d->fields[f].displayLabel = label;
}

void DataSet::setDisplayFormat(const QString& field, const QString& format) {
    if (!format.isEmpty() && !d->patterns.contains(format))
        d->patterns.insert(format, DisplayPattern(format)); // refuses a bad pattern
    const int f = d->fieldIndex(field);
    if (f < 0 && d->active())
        throw fieldNotFound(field);
    d->formats.insert(field.toLower(), format);
    if (f >= 0)
        d->fields[f].displayFormat = format;
}

void DataSet::addLookupField(const QString& name, FieldType type, int size,
                             const QString& keyFields, DataSet* lookupDataSet,
                             const QString& lookupKeyFields, const QString& lookupResultField) {
    if (d->active())
        throw Error(datatexts::lookupFieldTooLate(name));
    FieldDef def;
    def.name = name;
    def.type = type;
    def.size = size;
    def.keyFields = keyFields;
    def.lookupDataSet = lookupDataSet;
    def.lookupKeyFields = lookupKeyFields;
    def.lookupResultField = lookupResultField;
    d->lookupDefs.append(def);
}

// ---- bound controls

void DataSet::disableControls() {
    if (d->disableCount++ == 0) {
        d->activeAtDisable = d->active();
        d->stateAtDisable = d->state;
    }
}

void DataSet::enableControls() {
    if (d->disableCount == 0 || --d->disableCount > 0)
        return;
    if (d->active() != d->activeAtDisable)
        emit activeChanged(d->active());
    if (d->state != d->stateAtDisable)
        emit stateChanged(d->state);
    if (d->active())
        emit rowsChanged();
}

bool DataSet::controlsDisabled() const {
    return d->disableCount > 0;
}

// ---- second cursor

bool DataSet::canClone() const {
    return false;
}

std::unique_ptr<DataSet> DataSet::createClone(QObject*) {
    throw Error(datatexts::noSecondCursor);
}

// ---- text conversions

QString DataSet::shortDatePattern() const {
    return d->shortDatePattern;
}

void DataSet::setShortDatePattern(const QString& pattern) {
    d->shortDatePattern = pattern;
}

// ---- for the kinds

void DataSet::writeChange(RowChange&) {}

void DataSet::changeApplied(const RowChange&, RowId) {}

void DataSet::initNewRow(std::vector<QVariant>&) {}

void DataSet::createStore(const QList<FieldDef>& fields, const QList<RowStore::Column>& hidden) {
    QList<RowStore::Column> storeColumns;
    QList<FieldDef> defs;
    std::vector<int> defColumns;
    for (const FieldDef& def : fields) {
        storeColumns.append({def.name, def.type});
        defColumns.push_back(int(defs.size()));
        defs.append(def);
    }
    storeColumns.append(hidden);
    for (const FieldDef& def : d->lookupDefs) {
        defs.append(def);
        defColumns.push_back(-1);
    }
    d->attach(std::make_shared<RowStore>(storeColumns));
    d->installFields(defs, defColumns);
}

void DataSet::shareStore(const DataSet& origin) {
    if (!origin.d->active())
        throw notActive();
    d->attach(origin.d->store);
    d->installFields(origin.d->fields, origin.d->columns);
}

RowStore& DataSet::store() {
    return *d->store;
}

const RowStore& DataSet::store() const {
    return *d->store;
}

void DataSet::replaceRows(const std::function<void()>& fill) {
    d->store->reload(fill);
}

int DataSet::storeColumn(int field) const {
    return d->columns[std::size_t(field)];
}

const std::vector<QVariant>* DataSet::editBuffer() const {
    return d->editing() ? &d->buffer : nullptr;
}

std::optional<RowId> DataSet::editedRow() const {
    if (d->state == DataSetState::Edit)
        return d->editRow;
    return std::nullopt;
}

void DataSet::setOrderFields(const QString& fields) {
    const QStringList names = splitFieldNames(fields);
    std::vector<int> bound;
    if (d->active())
        bound = d->bindColumns(names);
    d->orderNames = names;
    d->orderColumns = std::move(bound);
    if (!d->active() || d->viewDirty)
        return;
    const std::optional<RowId> current =
        d->pos >= 0 ? std::optional<RowId>(d->view[std::size_t(d->pos)]) : std::nullopt;
    d->rebuildView();
    if (current && d->findInView(*current) >= 0)
        d->pos = d->findInView(*current);
    else
        d->clampPosition(0);
    d->notifyRows();
}

QString DataSet::orderFields() const {
    return d->orderNames.join(QLatin1Char(';'));
}

} // namespace fl
