#pragma once

#include <QWidget>

class QSplitter;

namespace fl {

class DataSource;
class DbGrid;
class DbNavigator;
class MemTable;

/// A developer's window, made at start-up and never shown: the present-day
/// crop mixes (qryCropMixes' columns, left, 417 pixels wide) beside the
/// working crop mixes of a scenario (sCropMixes, right), divided by a
/// splitter, each with a navigator bar: the left one on the zone results,
/// the right one on an area's zones (qryAreaZones_A).
///
/// The calculation keeps its working rows in plain vectors, not data sets,
/// so the grids show in-memory tables of the same columns, which stay empty.
class TfrmDebug : public QWidget {
    Q_OBJECT

public:
    explicit TfrmDebug(QWidget* parent = nullptr);
    ~TfrmDebug() override;

    QSplitter* splitter() const { return m_splitter; }
    DbGrid* dbgCropMixes() const { return m_dbgCropMixes; }
    DbGrid* dbgSCropMixes() const { return m_dbgSCropMixes; }
    DbNavigator* dbnZoneResults() const { return m_dbnZoneResults; }
    DbNavigator* dbnAreaZones() const { return m_dbnAreaZones; }

private:
    MemTable* m_cdCropMixes;
    MemTable* m_sCropMixes;
    MemTable* m_cdZoneResults;
    MemTable* m_cdAreaZones;
    QSplitter* m_splitter = nullptr;
    DbGrid* m_dbgCropMixes = nullptr;
    DbGrid* m_dbgSCropMixes = nullptr;
    DbNavigator* m_dbnZoneResults = nullptr;
    DbNavigator* m_dbnAreaZones = nullptr;
};

} // namespace fl
