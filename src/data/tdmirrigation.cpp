/*
 * Holds the table views, queries and data sources of the irrigation data and opens them in a fixed
 * order. The constructor sets labels, formats, the filter, keys and links first and then calls
 * start(), which opens view after view until done or until an Error stops it. reloadBasin closes
 * the views and goes through start() again, while tblMethods() opens its table on first use.
 * CopyScenarioChanges reads one scenario's changes through two queries and appends them for
 * another through the table views.
 */
#include "data/tdmirrigation.h"

#include "core/error.h"
#include "core/messages.h"
#include "data/connection.h"
#include "data/datatexts.h"
#include "data/schema.h"
#include "data/sqltexts.h"

namespace fl {

namespace {

// Serves both as the parameter name of the two scenario queries and as the column name set in the
// copied rows.
const QString scenarioIdParameter = QStringLiteral("ScenarioID");

} // namespace

// Views and data sources are created with this object as parent, so Qt deletes them with it. Each
// data source is given the pointer of its view, and members are initialised in the order the class
// declares them, so the views must be declared first.
TdmIrrigation::TdmIrrigation(Connection& con1, Messages& messages, QObject* parent)
    : QObject(parent)
    , m_connection(con1)
    , m_messages(messages)
    , m_tblZones(new TableView(con1, QStringLiteral("Zones"), this))
    , m_tblCropTypes(new TableView(con1, QStringLiteral("CropTypes"), this))
    , m_tblCropMixes(new TableView(con1, QStringLiteral("CropMixes"), this))
    , m_tblCropEnterprises(new TableView(con1, QStringLiteral("CropEnterprises"), this))
    , m_tblAgroGroups(new TableView(con1, QStringLiteral("AgroEconGroups"), this))
    , m_tblScenarios(new TableView(con1, QStringLiteral("Scenarios"), this))
    , m_tblMixes(new TableView(con1, QStringLiteral("AltCropMixes"), this))
    , m_tblMixDetails(new TableView(con1, QStringLiteral("AltCropMixDetails"), this))
    , m_tblCropChanges(new TableView(con1, QStringLiteral("ScenarioCropChanges"), this))
    , m_tblMethodChanges(new TableView(con1, QStringLiteral("ScenarioMethodChanges"), this))
    , m_tblMethods(new TableView(con1, QStringLiteral("IrrigationMethods"), this))
    , m_tblAreaTypes(new TableView(con1, QStringLiteral("AreaTypes"), this))
    , m_tblResultTypes(new TableView(con1, QStringLiteral("ResultTypes"), this))
    , m_tblMapAEZones(new TableView(con1, QStringLiteral("Map_HVAgroEconRegions"), this))
    , m_tblMapIZones(new TableView(con1, QStringLiteral("Map_HVZones"), this))
    , m_qryZones(new QueryView(con1, sql::irrigation::qryZones, this))
    , m_qryZoneEvap(new QueryView(con1, sql::qryZoneEvap, this))
    , m_qryZoneRain(new QueryView(con1, sql::qryZoneRain, this))
    , m_qryCropFactors_AZ(new QueryView(con1, sql::qryCropFactors_AZ, this))
    , m_qryXCropM(new QueryView(con1, sql::qryXCropM, this))
    , m_qryMixes_OK(new QueryView(con1, sql::qryMixes_OK, this))
    , m_qryMapAreas(new QueryView(con1, sql::qryMapAreas, this))
    , m_qryResultAreas(new QueryView(con1, sql::qryResultAreas, this))
    , m_qrySCropC_SID(new QueryView(con1, sql::qrySCropC_SID, this))
    , m_qrySMethodC_SID(new QueryView(con1, sql::qrySMethodC_SID, this))
    , m_cmdDelCropC(con1, sql::cmdDelCropC)
    , m_cmdDelMethodC(con1, sql::cmdDelMethodC)
    , m_dsZones(new DataSource(m_tblZones, this))
    , m_dsCropTypes(new DataSource(m_tblCropTypes, this))
    , m_dsCropMixes(new DataSource(m_tblCropMixes, this))
    , m_dsAgroGroups(new DataSource(m_tblAgroGroups, this))
    , m_dsScenarios(new DataSource(m_tblScenarios, this))
    , m_dsMixes(new DataSource(m_tblMixes, this))
    , m_dsMixDetails(new DataSource(m_tblMixDetails, this))
    , m_dsResultTypes(new DataSource(m_tblResultTypes, this))
    , m_dsMapAreas(new DataSource(m_qryMapAreas, this))
    , m_dsResultAreas(new DataSource(m_qryResultAreas, this))
    , m_dsZoneList(new DataSource(m_qryZones, this))
    , m_dsZoneEvap(new DataSource(m_qryZoneEvap, this))
    , m_dsZoneRain(new DataSource(m_qryZoneRain, this))
    , m_dsCropFactors(new DataSource(m_qryCropFactors_AZ, this))
    , m_dsXCropM(new DataSource(m_qryXCropM, this))
    , m_dsCropEnterprises(new DataSource(m_tblCropEnterprises, this))
    , m_dsMethods(new DataSource(m_tblMethods, this))
    , m_dsMixesOK(new DataSource(m_qryMixes_OK, this)) {
    // How the zone list and the crop factors show (labels and patterns are
    // kept across reopening, so they are set before the first open).
    m_qryZones->setDisplayLabel(QStringLiteral("AgroEconRegion"), datatexts::agroEconRegion);
    m_qryZones->setDisplayLabel(QStringLiteral("ZoneName"), datatexts::zone);
    m_qryZones->setDisplayLabel(QStringLiteral("Irrig_ha"), datatexts::irrigationHa);
    m_qryZones->setDisplayFormat(QStringLiteral("Irrig_ha"), QStringLiteral("# ### ##0"));
    for (const QString& month : monthNames())
        m_qryCropFactors_AZ->setDisplayFormat(month, QStringLiteral("#0.00"));
    m_qryCropFactors_AZ->setDisplayFormat(QStringLiteral("LFPerc"), QStringLiteral("##0.0"));
    m_qryCropFactors_AZ->setDisplayFormat(QStringLiteral("PIA"), QStringLiteral("###0"));

    // Lets 998 through and keeps 999 and above out. This is only the text; start() switches the
    // filter on just before it opens the view.
    m_tblAgroGroups->setFilterText(QStringLiteral("AgroEconID < 999"));
    // Has to come before the first open, because opening is when a TableView settles which columns
    // find its rows.
    m_tblMixes->setKeyFields(QStringLiteral("MixID"));
    // Links the details to the mixes by MixID; start() opens the mixes first.
    m_tblMixDetails->setMaster(m_tblMixes, QStringLiteral("MixID"), QStringLiteral("MixID"));
    // CropName is looked up in the crop types by CropID and is not a column of the details table.
    // start() opens the crop types well before the details.
    m_tblMixDetails->addLookupField(QStringLiteral("CropName"), FieldType::Text, 60,
                                    QStringLiteral("CropID"), m_tblCropTypes,
                                    QStringLiteral("CropID"), QStringLiteral("CropName"));

    // Comes last because the opening relies on the settings made above.
    start();
}

TdmIrrigation::~TdmIrrigation() = default;

// The result of locate is ignored, so a missing key does not stop start().
void TdmIrrigation::openAt(DataSet& view, const QString& keyField, int key) {
    view.open();
    view.locate(keyField, {key}); // without such a row the view stays on its first row
}

// One try block covers the whole sequence, so the first Error leaves the remaining views closed
// and m_startCompleted unset: if the mixes fail, the views from zones to scenarios are open and
// those from the mix details on are not. Exceptions of other types pass through to the caller. The
// methods table is left out on purpose of this order and opened by tblMethods().
void TdmIrrigation::start() {
    try {
        m_tblZones->open();
        m_tblCropTypes->open();
        m_tblCropMixes->open();
        m_tblCropEnterprises->open();

        m_tblAgroGroups->setFiltered(true);
        m_tblAgroGroups->open();

        m_tblScenarios->open();
        m_tblMixes->open();

        m_tblMixDetails->open();
        m_tblCropChanges->open();
        m_tblMethodChanges->open();

        const QString areaTypeId = QStringLiteral("AreaTypeID");
        // The area types and both area queries are put on the same AreaTypeID, so that the three
        // start out in step.
        openAt(*m_tblAreaTypes, areaTypeId, 2);
        openAt(*m_qryMapAreas, areaTypeId, 2);
        openAt(*m_qryResultAreas, areaTypeId, 2);

        openAt(*m_tblResultTypes, QStringLiteral("ResultTypeID"), 3);

        m_tblMapAEZones->open();
        m_tblMapIZones->open();
        m_qryZoneEvap->open();
        m_qryZoneRain->open();
        m_qryXCropM->open();
        m_qryZones->open();
        // Reached only when every open above has succeeded; reloadBasin relies on this.
        m_startCompleted = true;
    } catch (const Error& e) {
        // The module stays, with the views opened so far.
        m_messages.error(e.message());
    }
}

void TdmIrrigation::reloadBasin() {
    // Closed and opened again as at the start, not refreshed: the columns of a
    // cross-tab follow the rows, and each list starts where the start puts it.
    const bool methods = m_tblMethods->isActive();
    // The opening order of start() reversed, with the methods table added, so the mix details
    // close before the mixes they depend on and before the crop types they look up. A view newly
    // opened in start() belongs in this list too, or it would not be closed before start() runs
    // again.
    const QList<DataSet*> views = {
        m_qryZones,      m_qryXCropM,        m_qryZoneRain,        m_qryZoneEvap,   m_tblMapIZones,
        m_tblMapAEZones, m_tblResultTypes,   m_qryResultAreas,     m_qryMapAreas,   m_tblAreaTypes,
        m_tblMethods,    m_tblMethodChanges, m_tblCropChanges,     m_tblMixDetails, m_tblMixes,
        m_tblScenarios,  m_tblAgroGroups,    m_tblCropEnterprises, m_tblCropMixes,  m_tblCropTypes,
        m_tblZones};
    for (DataSet* view : views)
        view->close();
    // start() sets the flag but never clears it, so without this line a failed reload would still
    // count as completed.
    m_startCompleted = false;
    start();
    // start() does not open the methods table, so it is reopened here if it was open before. After
    // a failed start it stays closed until tblMethods() is called. An Error from this open is not
    // caught here, unlike those inside start().
    if (methods && m_startCompleted)
        m_tblMethods->open();
}

// Callers get an open view or the exception that open() threw; a view already open is returned as
// it stands, on its current row.
TableView& TdmIrrigation::tblMethods() {
    if (!m_tblMethods->isActive())
        m_tblMethods->open();
    return *m_tblMethods;
}

// Copies crop changes first and method changes second, posting row by row. Copying from 4 to 9
// reads the rows the queries give for 4 and appends each one with ScenarioID 9; a scenario without
// changes adds nothing. Both target tables need to be open, which start() sees to, and errors go
// to the caller.
void TdmIrrigation::CopyScenarioChanges(int fromScenarioId, int toScenarioId) {
    QueryView& crops = *m_qrySCropC_SID;
    // The query may still be open from an earlier copy, so it is closed and run again with the new
    // ScenarioID.
    crops.close();
    crops.setParameter(scenarioIdParameter, fromScenarioId);
    crops.open();
    for (crops.first(); !crops.eof(); crops.next()) {
        TableView& target = *m_tblCropChanges;
        target.append();
        target.setValue(scenarioIdParameter, toScenarioId);
        // These columns are carried over unchanged and must exist under the same names in the
        // query and in the table. Any other column of the new row keeps the default that append
        // gave it, so a column added to the table has to be listed here to be copied.
        for (const char* column : {"AgroEconID", "ReplaceEnterprise", "ReplacePercentage", "MixID"})
            target.setValue(QLatin1String(column), crops.value(QLatin1String(column)));
        target.post();
    }

    // Same steps as for the crops, with the method columns; rows of the crop part have already
    // been posted by now.
    QueryView& methods = *m_qrySMethodC_SID;
    methods.close();
    methods.setParameter(scenarioIdParameter, fromScenarioId);
    methods.open();
    for (methods.first(); !methods.eof(); methods.next()) {
        TableView& target = *m_tblMethodChanges;
        target.append();
        target.setValue(scenarioIdParameter, toScenarioId);
        for (const char* column : {"AgroEconID", "OldMethodID", "ReplacePercentage", "NewMethodID"})
            target.setValue(QLatin1String(column), methods.value(QLatin1String(column)));
        target.post();
    }
}

} // namespace fl
