/*
 * Builds a window on four in-memory tables, created with their fields but no rows. Two of the
 * tables feed read-only grids, and the other two feed the navigators placed below those grids. The
 * constructor works upwards: first the tables, then a data source for each, then the grids and
 * navigators on these sources, and last the splitter that sets the two halves side by side.
 */
#include "mainwindow/tfrmdebug.h"

#include "data/datasource.h"
#include "data/memtable.h"
#include "data/resultcolumns.h"
#include "data/schema.h"
#include "mainwindow/mainwindowtexts.h"
#include "widgets/db/dbgrid.h"
#include "widgets/db/dbnavigator.h"

#include <QSplitter>
#include <QVBoxLayout>

namespace fl {

namespace {

MemTable* makeTable(const QString& name, const QList<QPair<QString, FieldType>>& fields,
                    QObject* parent) {
    auto* table = new MemTable(parent);
    table->setObjectName(name);
    // The fields are all added before createDataSet() is called, which sets the table up from
    // them.
    for (const auto& [field, type] : fields)
        table->addField(field, type);
    table->createDataSet();
    return table;
}

// The layout moves both widgets from their first parent to this new one. The stretch of 1 gives
// spare height to the grid, and the bar keeps its own.
QWidget* gridWithNavigator(DbGrid* grid, DbNavigator* navigator, QWidget* parent) {
    auto* side = new QWidget(parent);
    auto* layout = new QVBoxLayout(side);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(grid, 1);
    layout->addWidget(navigator);
    return side;
}

} // namespace

TfrmDebug::TfrmDebug(QWidget* parent)
    : QWidget(parent)
    , m_cdCropMixes(makeTable(QStringLiteral("qryCropMixes"),
                              {{QStringLiteral("AgroEconID"), FieldType::Integer},
                               {QStringLiteral("CropID"), FieldType::Integer},
                               {QStringLiteral("CropPercentage"), FieldType::Float},
                               {QStringLiteral("EnterpriseID"), FieldType::Integer}},
                              this))
    , m_sCropMixes(makeTable(QStringLiteral("sCropMixes"),
                             {{QStringLiteral("AgroEconID"), FieldType::Integer},
                              {QStringLiteral("CropID"), FieldType::Integer},
                              {QStringLiteral("CropPercentage"), FieldType::Float},
                              {QStringLiteral("EnterpriseID"), FieldType::Integer},
                              {QStringLiteral("GrossMargin_ha"), FieldType::Integer}},
                             this))
    , m_cdZoneResults(nullptr)
    , m_cdAreaZones(makeTable(QStringLiteral("qryAreaZones_A"),
                              {{QStringLiteral("AreaID"), FieldType::Integer},
                               {QStringLiteral("ZoneID"), FieldType::Integer}},
                              this)) {
    // This table is built in the body, not the initialiser list, because its fields come from
    // loops: ZoneID as an integer, then the months, the annual value, the area and two gross
    // margins as floats.
    QList<QPair<QString, FieldType>> zoneResults{{QStringLiteral("ZoneID"), FieldType::Integer}};
    for (const QString& month : monthNames())
        zoneResults.append({month, FieldType::Float});
    for (const QString& name :
         {resultValueColumn(ResultValue::annual).name, QStringLiteral("Area_ha"),
          resultValueColumn(ResultValue::grossMarginRk).name,
          resultValueColumn(ResultValue::grossMarginDm3).name})
        zoneResults.append({name, FieldType::Float});
    m_cdZoneResults = makeTable(QStringLiteral("ZoneResults"), zoneResults, this);

    setObjectName(QStringLiteral("frmDebug"));
    setWindowTitle(QStringLiteral("frmDebug"));
    resize(889, 515);

    const auto source = [this](MemTable* table) { return new DataSource(table, this); };
    const auto grid = [this](const QString& name, MemTable* table, DataSource* ds) {
        auto* g = new DbGrid(this);
        g->setObjectName(name);
        // Read from the table's object name, so makeTable must have named the table before.
        g->setAccessibleName(table->objectName());
        g->setDataSource(ds);
        g->setReadOnly(true);
        return g;
    };
    const auto navigator = [this](const QString& name, DataSource* ds) {
        auto* n = new DbNavigator(this);
        n->setObjectName(name);
        // The name is reached through the source, which must therefore have its data set already;
        // the source helper passes it on construction.
        n->setAccessibleName(mainwindowtexts::navigatorOf(ds->dataSet()->objectName()));
        n->setButtons({DbNavigator::Button::First, DbNavigator::Button::Prior,
                       DbNavigator::Button::Next, DbNavigator::Button::Last});
        n->setDataSource(ds);
        return n;
    };
    m_dbgCropMixes = grid(QStringLiteral("dbgCropMixes"), m_cdCropMixes, source(m_cdCropMixes));
    m_dbgSCropMixes = grid(QStringLiteral("dbgSCropMixes"), m_sCropMixes, source(m_sCropMixes));
    m_dbnZoneResults = navigator(QStringLiteral("dbnZoneResults"), source(m_cdZoneResults));
    m_dbnAreaZones = navigator(QStringLiteral("dbnAreaZones"), source(m_cdAreaZones));

    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->addWidget(gridWithNavigator(m_dbgCropMixes, m_dbnZoneResults, m_splitter));
    m_splitter->addWidget(gridWithNavigator(m_dbgSCropMixes, m_dbnAreaZones, m_splitter));
    // The two sizes, 417 and 472, add up to the window's width of 889. QSplitter treats them as
    // proportions, so the room its handle takes does not matter.
    m_splitter->setSizes({417, 889 - 417});
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_splitter);
}

// Nothing is deleted by hand: the tables and widgets have this window as parent or ancestor, and
// Qt deletes them with it.
TfrmDebug::~TfrmDebug() = default;

} // namespace fl
