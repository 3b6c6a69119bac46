/*
 * Builds five tabs, each with a read-only grid and a navigator on the same data source, and loads
 * the data that depends on a region. The constructor only creates and connects widgets; InitFrame
 * then selects the first tab, sets the region selector, runs the crop factor query and derives the
 * cross-tab's columns from its data set. Later choices in the selector, from its list or by
 * keyboard, go through cbxAZCloseUp to the same loadCropFactors. The Tab enum indexes the
 * captions, the contents and both widget arrays, so their orders must agree.
 */
#include "mainwindow/tfrazonedata.h"

#include "core/errorreport.h"
#include "data/dataset.h"
#include "data/resultcolumns.h"
#include "data/schema.h"
#include "data/tdmirrigation.h"
#include "mainwindow/mainwindowtexts.h"
#include "mainwindow/regionchooser.h"
#include "sharedwindows/ttlxpanel.h"
#include "widgets/db/dbgrid.h"
#include "widgets/db/dbnavigator.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

#include <exception>

namespace fl {

namespace {

// A column given no width, here Irrig_ha, keeps the default of GridColumn.
QList<GridColumn> zoneColumns() {
    return {{.fieldName = QStringLiteral("ZoneName"), .width = 60},
            {.fieldName = QStringLiteral("Country"), .width = 80},
            {.fieldName = QStringLiteral("Description"), .width = 200},
            {.fieldName = QStringLiteral("Irrig_ha")},
            {.fieldName = QStringLiteral("AgroEconRegion"), .width = 100}};
}

/// Evaporation and rainfall share their columns.
QList<GridColumn> climateColumns() {
    QList<GridColumn> columns{{.fieldName = QStringLiteral("ZoneName"), .width = 59},
                              {.fieldName = QStringLiteral("Country"), .width = 50},
                              {.fieldName = QStringLiteral("Description"), .width = 200}};
    // One column is added for each name monthNames() returns, in that order, between the three
    // describing columns and the annual one.
    for (const QString& month : monthNames())
        columns.append({.fieldName = month, .width = 30});
    columns.append({.fieldName = climateAnnualColumn, .width = 51});
    return columns;
}

QList<GridColumn> cropFactorColumns() {
    QList<GridColumn> columns{{.fieldName = QStringLiteral("CropName"),
                               .title = mainwindowtexts::cropColumn,
                               .width = 120}};
    for (const QString& month : monthNames())
        columns.append({.fieldName = month});
    columns.append({.fieldName = QStringLiteral("LFPerc")});
    columns.append({.fieldName = QStringLiteral("PIA")});
    return columns;
}

// The column list may be empty: the crop mix tab passes none and gets its columns later from
// designCrossTabColumns.
DbGrid* makeGrid(const QString& name, DataSource& source, const QList<GridColumn>& columns,
                 QWidget* parent) {
    auto* grid = new DbGrid(parent);
    grid->setObjectName(name);
    grid->setDataSource(&source);
    grid->setColumns(columns);
    grid->setReadOnly(true);
    grid->setAllowInsert(false);
    grid->setAllowDelete(false);
    grid->setShowTitles(true);
    grid->setRowIndicator(true);
    grid->setShowGrid(true);
    grid->setMultiSelect(true); // a block of cells to copy
    return grid;
}

DbNavigator* makeNavigator(const QString& name, DataSource& source, QWidget* parent) {
    auto* navigator = new DbNavigator(parent);
    navigator->setObjectName(name);
    // Movement buttons only, in keeping with the read-only grid the bar belongs to.
    navigator->setButtons({DbNavigator::Button::First, DbNavigator::Button::Prior,
                           DbNavigator::Button::Next, DbNavigator::Button::Last});
    navigator->setDataSource(&source);
    return navigator;
}

} // namespace

// m_pcZoneData takes m_panel as its parent, so m_panel must stay declared before it in the class:
// members are initialised in declaration order, whatever the order written here.
TfraZoneData::TfraZoneData(TdmIrrigation& irrigation, Messages& messages, ErrorReport& errorReport,
                           QWidget* parent)
    : TfraCustomFrame(parent)
    , m_irrigation(irrigation)
    , m_messages(messages)
    , m_errorReport(errorReport)
    , m_panel(new TtlxPanel(groupBox()))
    , m_pcZoneData(new QTabWidget(m_panel)) {
    setObjectName(QStringLiteral("fraZoneData"));
    groupBox()->setTitle(mainwindowtexts::zoneDataBox);
    auto* boxLayout = new QVBoxLayout(groupBox());
    boxLayout->addWidget(m_panel);

    m_panel->setObjectName(QStringLiteral("panZoneData"));
    m_panel->setBorderColor(Qt::gray);
    auto* panelLayout = new QVBoxLayout(m_panel);
    panelLayout->setContentsMargins(1, 1, 1, 1);
    panelLayout->addWidget(m_pcZoneData);
    m_pcZoneData->setObjectName(QStringLiteral("pcZoneData"));
    m_pcZoneData->setAccessibleName(mainwindowtexts::zoneData);

    struct TabText {
        QString name;
        QString caption;
    };
    // In the order of Tab. The array size catches an extra row when compiling, but a missing one
    // would only leave empty strings at the end.
    const TabText texts[TabCount] = {
        {QStringLiteral("tsZones"), mainwindowtexts::irrigationZonesTab},
        {QStringLiteral("tsEvap"), mainwindowtexts::evaporationTab},
        {QStringLiteral("tsRain"), mainwindowtexts::rainfallTab},
        {QStringLiteral("tsCropF"), mainwindowtexts::cropFactorsTab},
        {QStringLiteral("tsCropM"), mainwindowtexts::cropMixesTab},
    };
    for (int tab = 0; tab < TabCount; ++tab) {
        // Only the crop factors tab has a strip. Building it is also what sets m_cbxAZ, which
        // InitFrame uses without a null check.
        QWidget* strip = tab == CropFactors ? makeRegionStrip() : nullptr;
        m_pcZoneData->addTab(
            makeTab(static_cast<Tab>(tab), texts[tab].name, texts[tab].caption, strip),
            texts[tab].caption);
    }
}

QWidget* TfraZoneData::makeTab(Tab tab, const QString& name, const QString& caption,
                               QWidget* strip) {
    struct Content {
        DataSource* source;
        QList<GridColumn> columns;
        QString grid;
        QString navigator;
    };
    // In the order of Tab as well. The whole table is built on every call and one row of it is
    // used.
    const Content content[TabCount] = {
        {&m_irrigation.dsZoneList(), zoneColumns(), QStringLiteral("dbgZones"),
         QStringLiteral("dbnZones")},
        {&m_irrigation.dsZoneEvap(), climateColumns(), QStringLiteral("dbgEvap"),
         QStringLiteral("dbnEvap")},
        {&m_irrigation.dsZoneRain(), climateColumns(), QStringLiteral("dbgRain"),
         QStringLiteral("dbnRain")},
        {&m_irrigation.dsCropFactors(), cropFactorColumns(), QStringLiteral("dbgCropF"),
         QStringLiteral("dbnCropF")},
        {&m_irrigation.dsXCropM(), {}, QStringLiteral("dbgCropM"), QStringLiteral("dbnCropM")},
    };
    // Made without a parent: addTab in the constructor hands the sheet to the tab widget, as the
    // layout below hands the strip to the sheet.
    auto* sheet = new QWidget;
    sheet->setObjectName(name);
    auto* layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (strip)
        layout->addWidget(strip);
    const Content& c = content[tab];
    m_grids[tab] = makeGrid(c.grid, *c.source, c.columns, sheet);
    m_grids[tab]->setAccessibleName(caption);
    m_grids[tab]->setErrorReport(&m_errorReport);
    layout->addWidget(m_grids[tab], 1);
    // Takes the same source as the grid, so moving with the bar moves the grid's current row.
    m_navigators[tab] = makeNavigator(c.navigator, *c.source, sheet);
    m_navigators[tab]->setAccessibleName(mainwindowtexts::navigatorOf(caption));
    m_navigators[tab]->setErrorReport(&m_errorReport);
    auto* navigatorRow = new QHBoxLayout;
    navigatorRow->setContentsMargins(0, 2, 0, 0);
    navigatorRow->addWidget(m_navigators[tab]);
    // The stretch takes the spare width and keeps the navigator at the left.
    navigatorRow->addStretch(1);
    layout->addLayout(navigatorRow);
    return sheet;
}

QWidget* TfraZoneData::makeRegionStrip() {
    auto* strip = new QWidget;
    strip->setObjectName(QStringLiteral("panCropF"));
    strip->setFixedHeight(41);
    auto* label = new QLabel(mainwindowtexts::regionLabel, strip);
    m_cbxAZ = new RegionChooser(strip);
    m_cbxAZ->setObjectName(QStringLiteral("cbxAZ"));
    m_cbxAZ->setAccessibleName(mainwindowtexts::region);
    m_cbxAZ->setMinimumWidth(220);
    m_cbxAZ->setListSource(&m_irrigation.dsAgroGroups());
    // The key must be the region's AgroEconID, because loadCropFactors passes the selector's key
    // value to the query as that parameter.
    m_cbxAZ->setKeyField(QStringLiteral("AgroEconID"));
    m_cbxAZ->setListField(QStringLiteral("Description"));
    // Lets a mnemonic in the label's text move the focus to the selector.
    label->setBuddy(m_cbxAZ);
    auto* layout = new QHBoxLayout(strip);
    layout->setContentsMargins(8, 0, 8, 0);
    layout->addWidget(label);
    layout->addWidget(m_cbxAZ);
    layout->addStretch(1);
    connect(m_cbxAZ, &DbLookupComboBox::closeUp, this, &TfraZoneData::cbxAZCloseUp);
    // Arrow keys on the closed selector close no list. Without this connection the selector would
    // show a new region above the crop factors of the old one.
    connect(m_cbxAZ, &RegionChooser::keyboardChoice, this, &TfraZoneData::cbxAZCloseUp);
    return strip;
}

// Selector and query are both set from the current row of tblAgroGroups, so they start on the same
// region. Nothing is caught here: if the load throws, the cross-tab's columns are not set up.
void TfraZoneData::InitFrame() {
    m_pcZoneData->setCurrentIndex(Zones);
    TableView& regions = m_irrigation.tblAgroGroups();
    m_cbxAZ->setKeyValue(regions.value(QStringLiteral("AgroEconID")));
    loadCropFactors(regions.value(QStringLiteral("AgroEconID")).toInt());
    designCrossTabColumns();
}

void TfraZoneData::cbxAZCloseUp() {
    // Runs as a slot, and Qt does not support exceptions that leave a slot, so a failed load is
    // reported here instead of being passed on.
    try {
        loadCropFactors(m_cbxAZ->keyValue().toInt());
    } catch (const std::exception& error) {
        m_errorReport.report(error, mainwindowtexts::cropFactorsTab);
    }
}

void TfraZoneData::loadCropFactors(int agroEconId) {
    QueryView& factors = m_irrigation.qryCropFactors_AZ();
    // The query is closed before its parameter changes and opened again afterwards, so that it
    // runs anew for the given region.
    factors.close();
    factors.setParameter(QStringLiteral("AgroEconID"), agroEconId);
    factors.open();
}

void TfraZoneData::designCrossTabColumns() {
    // The cross-tab has one column per region in the database, so its columns
    // come from the query's result rather than from a design.
    DataSet* crossTab = m_grids[CropMixes]->dataSet();
    // With no open result there are no fields to read, and the grid keeps the columns it has.
    if (!crossTab || !crossTab->isActive() || crossTab->fieldCount() == 0)
        return;
    QList<GridColumn> columns;
    for (int f = 0; f < crossTab->fieldCount(); ++f) {
        const QString name = crossTab->fieldDef(f).name;
        // The first field heads the rows, so it is wide and gets no number format. With 8 fields,
        // the widths are 200 and seven times 60, 620 in all.
        if (f == 0) {
            columns.append({.fieldName = name, .width = 200});
            continue;
        }
        // The format is set by field name on the data set, the width on the grid's column.
        crossTab->setDisplayFormat(name, QStringLiteral("# ### ##0.0"));
        columns.append({.fieldName = name, .width = 60});
    }
    m_grids[CropMixes]->setColumns(columns);
}

} // namespace fl
