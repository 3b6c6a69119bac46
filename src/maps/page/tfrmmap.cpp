#include "maps/page/tfrmmap.h"

#include "core/error.h"
#include "core/errorreport.h"
#include "core/numbertext.h"
#include "data/connection.h"
#include "data/tdmirrigation.h"
#include "maps/page/datasetattributes.h"
#include "maps/page/maptexts.h"
#include "maps/reader/maplayer.h"
#include "maps/reader/shapefilereader.h"
#include "maps/view/axisscale.h"
#include "maps/view/mapaspect.h"
#include "maps/view/mapwidget.h"
#include "sharedwindows/picturesaver.h"
#include "sharedwindows/ttlxpanel.h"
#include "widgets/cursor/waitcursor.h"
#include "widgets/db/dblookupcombobox.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <QVBoxLayout>

#include <cmath>

namespace fl {

// The page asks the user nothing but where to save its picture: every other
// message it has is an error, and those go to the error report.
TfrmMap::TfrmMap(TdmIrrigation& irrigation, Messages& messages, ErrorReport& errorReport,
                 QWidget* parent)
    : QWidget(parent)
    , m_irrigation(irrigation)
    , m_errorReport(errorReport)
    , m_series1(new MapLayer(this))
    , m_series3(new MapLayer(this))
    , m_panel(new TtlxPanel(this))
    , m_strip(new QLabel(maptexts::zoomHint, m_panel))
    , m_bar(new QWidget(m_panel))
    , m_cbxAT(new DbLookupComboBox(m_bar))
    , m_chartHost(new QWidget(m_panel))
    , m_chMap(new MapWidget(m_chartHost))
    , m_statusBar(new QStatusBar(m_panel))
    , m_status(new QLabel(m_statusBar)) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_panel);

    auto* inside = new QVBoxLayout(m_panel);
    inside->setContentsMargins(5, 5, 5, 5);
    inside->setSpacing(0);

    m_strip->setFixedHeight(20);
    m_strip->setAutoFillBackground(true);
    QPalette stripColors = m_strip->palette();
    stripColors.setColor(QPalette::Window, QColor(128, 128, 192));
    stripColors.setColor(QPalette::WindowText, Qt::white);
    m_strip->setPalette(stripColors);
    inside->addWidget(m_strip);

    m_bar->setFixedHeight(41);
    auto* bar = new QHBoxLayout(m_bar);
    bar->setContentsMargins(8, 0, 8, 0);
    auto* caption = new QLabel(maptexts::areaType, m_bar);
    caption->setBuddy(m_cbxAT);
    bar->addWidget(caption);
    m_cbxAT->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_cbxAT->setErrorReport(&m_errorReport);
    m_cbxAT->setListSource(&irrigation.dsMapAreas());
    m_cbxAT->setListField(QStringLiteral("AreaType"));
    m_cbxAT->setKeyField(QStringLiteral("AreaTypeID"));
    bar->addWidget(m_cbxAT);
    bar->addStretch(1);
    inside->addWidget(m_bar);

    m_chartHost->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_chartHost->installEventFilter(this);
    inside->addWidget(m_chartHost, 1);

    m_statusBar->setSizeGripEnabled(false);
    m_status->setTextFormat(Qt::PlainText); // a shape's values as stored
    m_statusBar->addWidget(m_status, 1);
    inside->addWidget(m_statusBar);

    LayerStyle areas;
    areas.filled = true;
    areas.outlineColor = Qt::blue;
    areas.outlineWidth = 1;
    areas.showLabels = true;
    m_areaIndex = m_chMap->addLayer(m_series3, areas);
    LayerStyle outlines;
    outlines.outlineColor = QColor(204, 0, 204);
    outlines.outlineWidth = 2;
    m_outlineIndex = m_chMap->addLayer(m_series1, outlines);
    m_chMap->setTipLayer(m_areaIndex);
    m_chMap->setTipDelay(100);
    const MapExtent full{{fullLonMin, fullLonMax}, {fullLatMin, fullLatMax}};
    m_chMap->setExtent(full);
    m_chMap->setHomeExtent(full);
    m_chosenExtent = full;

    // "Save map as picture…" from the chart's context menu.
    m_pictures = new PictureSaver(PictureSaver::Subject::Map, m_chMap,
                                  [this](QPainter& painter) { m_chMap->paintChart(painter); });
    m_pictures->setMessages(&messages);
    m_pictures->setErrorReport(&errorReport);
    m_pictures->setInitialFolderOf([this] { return m_irrigation.connection().databaseFolder(); });
    m_chMap->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_chMap, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu menu(this);
        m_pictures->addToMenu(menu);
        menu.exec(m_chMap->mapToGlobal(at));
    });

    connect(m_cbxAT, &DbLookupComboBox::closeUp, this, [this] { cbxATCloseUp(); });
    connect(m_cbxAT, &QComboBox::activated, this, [this] { cbxATActivated(); });
    connect(m_chMap, &MapWidget::mouseMoved, this, &TfrmMap::chMapMouseMove);
    connect(m_chMap, &MapWidget::zoomed, this, &TfrmMap::chMapZoom);

    FormCreate();
}

TfrmMap::~TfrmMap() = default;

QString TfrmMap::statusText() const {
    return m_status->text();
}

void TfrmMap::FormCreate() {
    m_cbxAT->setKeyValue(m_irrigation.qryMapAreas().value(QStringLiteral("AreaTypeID")));
    m_actedOnKey = m_cbxAT->keyValue();
    m_shownKey = m_actedOnKey;
    m_status->clear();
    setChartWidth();
}

void TfrmMap::pageBroughtForward() {
    const bool shown = m_errorReport.guard(maptexts::pageContext, [this] {
        m_cbxAT->setKeyValue(m_irrigation.qryMapAreas().value(QStringLiteral("AreaTypeID")));
        m_actedOnKey = m_cbxAT->keyValue();
        LoadMapLayers();
        setChartWidth();
        m_chMap->update();
    });
    if (!shown)
        backToShownAreaType();
}

void TfrmMap::backToShownAreaType() {
    // A refused file left the map as it was: the selector names what it shows.
    m_errorReport.guard(maptexts::pageContext, [this] {
        m_cbxAT->setKeyValue(m_shownKey);
        m_actedOnKey = m_shownKey;
        if (m_shownKey.isValid())
            m_irrigation.qryMapAreas().locate(QStringLiteral("AreaTypeID"), {m_shownKey});
    });
}

void TfrmMap::FormResize() {
    setChartWidth();
    KeepMapAspect();
    m_chMap->update();
}

bool TfrmMap::eventFilter(QObject* watched, QEvent* event) {
    // The chart's room changes only when the page is resized.
    if (watched == m_chartHost && event->type() == QEvent::Resize)
        FormResize();
    return QWidget::eventFilter(watched, event);
}

void TfrmMap::setChartWidth() {
    // One and a fifth as wide as high, within the page both ways: a tall,
    // narrow page gets a lower chart rather than one cut off at its edge.
    int height = m_chartHost->height();
    int width = int(std::lround(1.2 * height));
    if (width > m_chartHost->width()) {
        width = m_chartHost->width();
        height = int(std::lround(width / 1.2));
    }
    m_chMap->setGeometry(0, 0, width, height);
}

int TfrmMap::chosenAreaType() const {
    const QVariant key = m_cbxAT->keyValue();
    return key.isValid() ? key.toInt() : 0;
}

QString TfrmMap::areaFileFor(int areaType) const {
    return m_files.FindMapFile(MapFiles::areaFile(areaType));
}

void TfrmMap::LoadMapLayers() {
    const WaitCursor wait;
    const QString outline = m_files.FindMapFile(MapFiles::outlineFile());
    if (outline.isEmpty())
        return;
    const int areaType = chosenAreaType();
    const QString area = areaFileFor(areaType);
    if (area.isEmpty())
        return;

    LayerStyle areas = m_chMap->layerStyle(m_areaIndex);
    areas.showLabels = true;
    areas.filled = true;
    m_chMap->setLayerStyle(m_areaIndex, areas);
    loadAreaLayer(area, areaType);

    MapLayer loaded;
    LoadShapeFile(loaded, outline, nullptr, {}, {}, nullptr);
    m_series1->swapShapes(loaded);

    m_chosenExtent = {{fullLonMin, fullLonMax}, {fullLatMin, fullLatMax}};
    KeepMapAspect();
}

void TfrmMap::loadAreaLayer(const QString& file, int areaType) {
    DataSet& table =
        MapFiles::isZoneType(areaType) ? m_irrigation.tblMapIZones() : m_irrigation.tblMapAEZones();
    const QString labelColumn = MapFiles::labelColumn(areaType);
    if (table.isActive())
        table.first();
    DataSetAttributes rows(table);
    // Into a layer of its own first, so that a refused file leaves the
    // shapes on screen as they were.
    MapLayer loaded;
    LoadShapeFile(loaded, file, &rows, labelColumn, {}, nullptr);
    m_series3->swapShapes(loaded);
    m_shownKey = m_cbxAT->keyValue();
}

void TfrmMap::cbxATCloseUp() {
    reloadChosenAreaType();
}

void TfrmMap::reloadChosenAreaType() {
    m_actedOnKey = m_cbxAT->keyValue();
    const bool shown = m_errorReport.guard(maptexts::pageContext, [this] {
        const QVariant key = m_cbxAT->keyValue();
        if (key.isValid())
            m_irrigation.qryMapAreas().locate(QStringLiteral("AreaTypeID"), {key});
        const int areaType = chosenAreaType();
        const QString area = areaFileFor(areaType);
        if (area.isEmpty())
            return;
        const WaitCursor wait;
        loadAreaLayer(area, areaType);
    });
    if (!shown)
        backToShownAreaType();
}

void TfrmMap::cbxATActivated() {
    // A choice made with the keys or the wheel while the list is closed has
    // no close-up of its own; treat it as one, so that the map always shows
    // the area type the selector shows. A choice from the list has had its
    // close-up already (on the same key), and is not loaded twice.
    if (m_cbxAT->keyValue() != m_actedOnKey)
        reloadChosenAreaType();
}

void TfrmMap::chMapZoom() {
    m_chosenExtent = m_chMap->extent(); // the zoom's rectangle, or the whole basin
    KeepMapAspect();
}

void TfrmMap::KeepMapAspect() {
    // Always from the extent the user chose, never from the last fitted
    // one: fitting only ever widens, and the view would drift with every
    // resize.
    const QScreen* screen = m_chMap->screen();
    m_chMap->setExtent(
        keepMapAspect(m_chosenExtent, m_chMap->plotRect().size(), pixelAspectRatio(screen)));
}

void TfrmMap::chMapMouseMove(const QPoint&, const QPointF& mapPoint) {
    const std::optional<qsizetype> shape = m_chMap->shapeAt(m_outlineIndex, mapPoint);
    QString status = AxisScale::text(mapPoint.y()) + QLatin1Char(' ') +
                     AxisScale::text(mapPoint.x()) + QLatin1Char(' ');
    QString tip;
    if (shape) {
        const MapShape& s = m_series1->shape(*shape);
        const QString id = maptexts::shapeId(*shape);
        status += s.label + QLatin1Char(' ') + formatGeneral(s.value) + id;
        tip = s.label.isEmpty() ? id : s.label;
    }
    m_status->setText(status);
    m_chMap->setHint(tip);
}

} // namespace fl
