// Opens a 100 000-row table view on SQLite and walks it field by field,
// beside the same walk through a bare forward-only QSqlQuery (the lower
// bound), and measures the heap the view's rows take against the same rows
// held as plain C++ values (8 bytes a number, the text's UTF-16 bytes).
//   bench_datasets [ROWS] [REPEATS]      (default 100000 rows, 7 repeats; medians count)
#include "data/connection.h"
#include "data/memtable.h"
#include "data/schema.h"
#include "data/statement.h"
#include "data/tableview.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

const char* const columns =
    "ZoneID, ZoneName, Country, Description, AgroEconID, ScreenedArea, RSArea, Demand";

void fill(fl::Connection& connection, int rows) {
    for (const QString& sql : fl::Schema::furrowline().createStatements(fl::Backend::SQLite))
        connection.execute(sql);
    connection.beginTransaction();
    fl::Statement insert(connection,
                         QStringLiteral("INSERT INTO Zones (%1) VALUES (:ZoneID, :ZoneName, "
                                        ":Country, :Description, :AgroEconID, :ScreenedArea, "
                                        ":RSArea, :Demand)")
                             .arg(QLatin1String(columns)));
    static const char* const countries[] = {"ZAF", "LSO", "SWZ", "NAM", "BWA"};
    for (int z = 1; z <= rows; ++z) {
        insert.bind("ZoneID", z);
        insert.bind("ZoneName", QStringLiteral("Zone %1").arg(z));
        insert.bind("Country", QString::fromLatin1(countries[z % 5]));
        insert.bind("Description", QStringLiteral("Irrigation zone %1 of the basin").arg(z));
        insert.bind("AgroEconID", z % 37);
        insert.bind("ScreenedArea", z * 0.25);
        insert.bind("RSArea", z * 0.5);
        insert.bind("Demand", z * 1.125);
        insert.execute();
    }
    connection.commit();
}

// Something of every value, so that no read is optimised away.
struct Checksum {
    double numbers = 0;
    qsizetype characters = 0;
    void add(const QVariant& value) {
        if (value.typeId() == QMetaType::QString)
            characters += value.toString().size();
        else
            numbers += value.toDouble();
    }
};

Checksum walkBareQuery(fl::Connection& connection) {
    QSqlQuery query(connection.database());
    query.setForwardOnly(true);
    query.exec(QStringLiteral("SELECT %1 FROM Zones ORDER BY rowid").arg(QLatin1String(columns)));
    Checksum sum;
    while (query.next())
        for (int c = 0; c < 8; ++c)
            sum.add(query.value(c));
    return sum;
}

Checksum walkDataSet(fl::DataSet& zones) {
    std::vector<fl::Field> fields;
    for (int f = 0; f < zones.fieldCount(); ++f)
        fields.push_back(zones.field(f));
    Checksum sum;
    for (zones.first(); !zones.eof(); zones.next())
        for (const fl::Field& field : fields)
            sum.add(field.value());
    return sum;
}

// The calculation's pattern on an in-memory mix table: restrict to one
// region and enterprise, walk the rows and scale each in place.
double restrictWalkEdit(int regions, int cropsPerRegion, int rounds) {
    fl::MemTable mixes;
    mixes.addField(QStringLiteral("AgroEconID"), fl::FieldType::Int64);
    mixes.addField(QStringLiteral("CropID"), fl::FieldType::Int64);
    mixes.addField(QStringLiteral("CropPercentage"), fl::FieldType::Float);
    mixes.addField(QStringLiteral("EnterpriseID"), fl::FieldType::Int64);
    mixes.createDataSet();
    for (int r = 0; r < regions; ++r)
        for (int c = 0; c < cropsPerRegion; ++c) {
            mixes.append();
            mixes.setValue(QStringLiteral("AgroEconID"), r);
            mixes.setValue(QStringLiteral("CropID"), c);
            mixes.setValue(QStringLiteral("CropPercentage"), 100.0 / cropsPerRegion);
            mixes.setValue(QStringLiteral("EnterpriseID"), c % 4);
            mixes.post();
        }
    fl::Field share = mixes.field(QStringLiteral("CropPercentage"));
    const auto start = Clock::now();
    for (int k = 0; k < rounds; ++k) {
        mixes.setFilterConditions(
            {{QStringLiteral("AgroEconID"), k % regions}, {QStringLiteral("EnterpriseID"), k % 4}});
        mixes.setFiltered(true);
        for (mixes.first(); !mixes.eof(); mixes.next()) {
            mixes.edit();
            share.setValue(share.asFloat() * 0.5);
            mixes.post();
        }
        mixes.setFiltered(false);
    }
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count() / rounds;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double millisecondsOf(const std::function<void()>& run) {
    const auto start = Clock::now();
    run();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

qsizetype heapInUse() {
    malloc_trim(0);
    return qsizetype(mallinfo2().uordblks);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int rows = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int repeats = argc > 2 ? std::atoi(argv[2]) : 7;

    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("bench.db"));
    fl::Connection::createSQLiteFile(file);
    fl::Connection connection;
    connection.setConnectionString(QStringLiteral("Provider=SQLite;Data Source=") + file);
    connection.open();
    fill(connection, rows);

    std::vector<double> bare, openAndWalk, openOnly, walkOnly;
    Checksum bareSum, setSum;
    for (int r = 0; r < repeats; ++r) {
        bare.push_back(millisecondsOf([&] { bareSum = walkBareQuery(connection); }));
        fl::TableView zones(connection, QStringLiteral("Zones"));
        const double opened = millisecondsOf([&] { zones.open(); });
        const double walked = millisecondsOf([&] { setSum = walkDataSet(zones); });
        openOnly.push_back(opened);
        walkOnly.push_back(walked);
        openAndWalk.push_back(opened + walked);
    }
    if (bareSum.numbers != setSum.numbers || bareSum.characters != setSum.characters) {
        std::fprintf(stderr, "the two walks read different values\n");
        return 1;
    }

    // Heap held by an open view, against the rows as plain values.
    qsizetype plainBytes = 0;
    {
        QSqlQuery query(connection.database());
        query.setForwardOnly(true);
        query.exec(QStringLiteral("SELECT ZoneName, Country, Description FROM Zones"));
        while (query.next())
            plainBytes +=
                5 * 8 + 2 * (query.value(0).toString().size() + query.value(1).toString().size() +
                             query.value(2).toString().size());
    }
    const qsizetype before = heapInUse();
    qsizetype viewBytes = 0;
    {
        fl::TableView zones(connection, QStringLiteral("Zones"));
        zones.open();
        viewBytes = heapInUse() - before;
    }

    const double bareMs = median(bare);
    const double setMs = median(openAndWalk);
    std::printf(
        "rows                      %d (8 fields: 5 numbers, 3 texts), %d repeats, medians\n", rows,
        repeats);
    std::printf("bare QSqlQuery walk       %8.1f ms\n", bareMs);
    std::printf("table view open + walk    %8.1f ms   (open %.1f, walk %.1f)\n", setMs,
                median(openOnly), median(walkOnly));
    std::printf("ratio                     %8.2f x   (target: within 3 x)\n", setMs / bareMs);
    std::printf("rows as plain values      %8.1f MB\n", plainBytes / 1e6);
    std::printf("table view heap           %8.1f MB\n", viewBytes / 1e6);
    std::printf("ratio                     %8.2f x   (target: within 2 x)\n",
                double(viewBytes) / double(plainBytes));
    std::printf("in-memory restrict, walk and edit 10 of 2 000 rows: %.1f us a round\n",
                restrictWalkEdit(50, 40, 20000));
    return 0;
}
