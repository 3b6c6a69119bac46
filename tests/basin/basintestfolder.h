#pragma once

#include "basin/basinexport.h"
#include "data/connection.h"
#include "demobasin/basinwriter.h"
#include "demobasin/demobasin.h"
#include "support/testdatabase.h"

#include <QDir>
#include <QTemporaryDir>

namespace fl::test {

/// The demo basin written into a database of the test's own.
inline void writeDemoBasin(Connection& connection) {
    BasinWriter(connection).write(demoBasin());
}

/// The demo basin exported into FOLDER/basin of a temporary folder: the base
/// folder that the bad-input cases change one file of.
class DemoBasinFolder {
public:
    DemoBasinFolder() {
        TestDatabase source(Backend::SQLite);
        writeDemoBasin(source.connection());
        BasinExport(source.connection()).write(path());
    }
    QString path() const { return m_folder.filePath(QStringLiteral("basin")); }
    QString file(const QString& name) const { return QDir(path()).filePath(name); }

private:
    QTemporaryDir m_folder;
};

} // namespace fl::test
