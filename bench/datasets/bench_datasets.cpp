// Opens a 100 000-row table view on SQLite and walks it field by field,
// beside the same walk through a bare forward-only QSqlQuery (the lower
// bound), and measures the heap the view's rows take against the same rows
// held as plain C++ values (8 bytes a number, the text's UTF-16 bytes).
// Both walks must read the same values or the run fails (--plant-difference
// changes one value the view's walk read, to show that).
//   bench_datasets [ROWS] [REPEATS]      (default 100000 rows, 7 repeats; medians count)
#include "benchcheck.h"
#include "sqlitefile.h"
#include "timing.h"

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

// One list for the insert and for the bare select. The comparison goes by position, so its order
// must be that of the table view's fields, and its eight names are the 8 used in walkBareQuery and
// compare.
const char* const columns =
    "ZoneID, ZoneName, Country, Description, AgroEconID, ScreenedArea, RSArea, Demand";

void fill(fl::Connection& connection, int rows) {
    for (const QString& sql : fl::Schema::furrowline().createStatements(fl::Backend::SQLite))
        connection.execute(sql);
    // All inserts share one transaction; otherwise SQLite would commit each row by itself and the
    // filling would take far longer.
    connection.beginTransaction();
    // Prepared once and rebound for each row, so the statement text is not parsed again every
    // time.
    fl::Statement insert(connection,
                         QStringLiteral("INSERT INTO Zones (%1) VALUES (:ZoneID, :ZoneName, "
                                        ":Country, :Description, :AgroEconID, :ScreenedArea, "
                                        ":RSArea, :Demand)")
                             .arg(QLatin1String(columns)));
    static const char* const countries[] = {"ZAF", "LSO", "SWZ", "NAM", "BWA"};
    for (int z = 1; z <= rows; ++z) {
        insert.bind("ZoneID", z);
        insert.bind("ZoneName", QStringLiteral("Zone %1").arg(z));
        // The index runs through the five codes: zone 1 gets LSO, zone 4 BWA and zone 5 ZAF.
        insert.bind("Country", QString::fromLatin1(countries[z % 5]));
        insert.bind("Description", QStringLiteral("Irrigation zone %1 of the basin").arg(z));
        insert.bind("AgroEconID", z % 37);
        // The factors 0.25, 0.5 and 1.125 are sums of powers of two, so these products are exact
        // in a double and the two walks can be compared by bits.
        insert.bind("ScreenedArea", z * 0.25);
        insert.bind("RSArea", z * 0.5);
        insert.bind("Demand", z * 1.125);
        insert.execute();
    }
    connection.commit();
}

// Something of every value, so that no read is optimised away (the timed walks).
struct Checksum {
    double numbers = 0;
    qsizetype characters = 0;
    // Adds only a text's length or a number's value, so that the timed walks spend little on the
    // sink compared with the reading.
    void add(const QVariant& value) {
        if (value.typeId() == QMetaType::QString)
            characters += value.toString().size();
        else
            numbers += value.toDouble();
    }
};

// Every value, in walking order (the comparison).
struct Kept {
    // Storing every value costs time and memory, so this sink is used in a separate untimed pass.
    // The values lie in one flat list, eight to a row.
    std::vector<QVariant> values;
    void add(const QVariant& value) { values.push_back(value); }
};

template <class Sink>
void walkBareQuery(fl::Connection& connection, Sink& sink) {
    QSqlQuery query(connection.database());
    query.setForwardOnly(true);
    // The two walks are compared position by position, so the order is stated here and not left to
    // the database.
    query.exec(QStringLiteral("SELECT %1 FROM Zones ORDER BY rowid").arg(QLatin1String(columns)));
    while (query.next())
        for (int c = 0; c < 8; ++c)
            sink.add(query.value(c));
}

template <class Sink>
void walkDataSet(fl::DataSet& zones, Sink& sink) {
    // The field handles are fetched once and reused. Each gives the value of the record the data
    // set stands on, so the walk has no lookup by name for each row.
    std::vector<fl::Field> fields;
    for (int f = 0; f < zones.fieldCount(); ++f)
        fields.push_back(zones.field(f));
    for (zones.first(); !zones.eof(); zones.next())
        for (const fl::Field& field : fields)
            sink.add(field.value());
}

/// Texts the same characters, numbers the same bits, nulls on both sides.
bool sameValue(const QVariant& a, const QVariant& b) {
    // A null equals only another null, not an empty text or a zero.
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    const bool aText = a.typeId() == QMetaType::QString;
    if (aText != (b.typeId() == QMetaType::QString))
        return false;
    // Numbers are compared as doubles, so a whole number and a float with the same value count as
    // equal even if the two paths return different types.
    return aText ? a.toString() == b.toString() : fl::bench::sameBits(a.toDouble(), b.toDouble());
}

// Requires equal lengths first, then equal values. Row and field are worked out from the flat
// index: i = 19 is row 19 / 8 + 1 = 3, field 19 % 8 + 1 = 4.
void compare(const std::vector<QVariant>& bare, const std::vector<QVariant>& view) {
    if (bare.size() != view.size())
        fl::bench::pathsDiffer("bench_datasets", QStringLiteral("the bare query read %1 values, "
                                                                "the table view %2")
                                                     .arg(bare.size())
                                                     .arg(view.size()));
    for (std::size_t i = 0; i < bare.size(); ++i)
        if (!sameValue(bare[i], view[i]))
            fl::bench::pathsDiffer("bench_datasets",
                                   QStringLiteral("row %1, field %2: bare query %3, table view %4")
                                       .arg(i / 8 + 1)
                                       .arg(i % 8 + 1)
                                       .arg(bare[i].toString(), view[i].toString()));
}

// The calculation's pattern on an in-memory mix table: restrict to one
// region and enterprise, walk the rows and scale each in place.
double restrictWalkEdit(int regions, int cropsPerRegion, int rounds) {
    // main calls this with 50 regions of 40 crops, so 2000 rows with a share of 2.5 each. The
    // enterprise is c % 4, which puts 10 crops of a region in each enterprise.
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
    // One handle is taken before the clock starts and used for reading and writing in all rounds.
    // Building the table is not timed either.
    fl::Field share = mixes.field(QStringLiteral("CropPercentage"));
    const auto start = Clock::now();
    for (int k = 0; k < rounds; ++k) {
        // Round 7 selects region 7 and enterprise 3, so crops 3, 7 and so on up to 39. The pairs
        // repeat after 100 rounds, so in 20000 rounds a selected row is halved 200 times, to about
        // 1.6e-60, still well inside the range of a double.
        mixes.setFilterConditions(
            {{QStringLiteral("AgroEconID"), k % regions}, {QStringLiteral("EnterpriseID"), k % 4}});
        mixes.setFiltered(true);
        // Only the share is edited, which is no part of the filter, so a posted row stays in the
        // selection while the loop moves over it.
        for (mixes.first(); !mixes.eof(); mixes.next()) {
            mixes.edit();
            share.setValue(share.asFloat() * 0.5);
            mixes.post();
        }
        mixes.setFiltered(false);
    }
    // The total is divided by the rounds, so the result is microseconds for one filter, walk and
    // edit of a selection.
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count() / rounds;
}

using fl::bench::median;
using fl::bench::millisecondsOf;

qsizetype heapInUse() {
    // Gives free memory back to the system first. The figure read is glibc's count of bytes in
    // allocated blocks, so it is meaningful as a difference between two calls.
    malloc_trim(0);
    return qsizetype(mallinfo2().uordblks);
}

} // namespace

int main(int argc, char** argv) {
    const fl::bench::Plant plant(argc, argv);
    QCoreApplication app(argc, argv);
    const int rows = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int repeats = argc > 2 ? std::atoi(argv[2]) : 7;

    // Declared before the connection, so the connection is destroyed first and the folder with its
    // database file afterwards.
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("bench.db"));
    fl::Connection connection;
    fl::bench::openNewSQLiteFile(connection, file);
    fill(connection, rows);

    std::vector<double> bare, openAndWalk, openOnly, walkOnly;
    // Bare walk and view take turns within each repeat, so changes in the machine's load affect
    // both.
    for (int r = 0; r < repeats; ++r) {
        Checksum bareSum, setSum;
        bare.push_back(millisecondsOf([&] { walkBareQuery(connection, bareSum); }));
        // A new view for each repeat, so that open() does its full work every time. Constructing
        // it is left out of the timing.
        fl::TableView zones(connection, QStringLiteral("Zones"));
        const double opened = millisecondsOf([&] { zones.open(); });
        const double walked = millisecondsOf([&] { walkDataSet(zones, setSum); });
        openOnly.push_back(opened);
        walkOnly.push_back(walked);
        // Adds the two parts of the same repeat. The median of these sums need not equal the sum
        // of the two separate medians printed beside it.
        openAndWalk.push_back(opened + walked);
    }
    {
        // The block frees the kept values and the view before the heap is measured further down.
        Kept bareValues, viewValues;
        walkBareQuery(connection, bareValues);
        fl::TableView zones(connection, QStringLiteral("Zones"));
        zones.open();
        walkDataSet(zones, viewValues);
        // Changes a value just past the middle. With 100000 rows that is index 400001, the
        // ZoneName of row 50001.
        if (plant.in("values", true) && !viewValues.values.empty())
            viewValues.values[viewValues.values.size() / 2 + 1] = QStringLiteral("planted");
        compare(bareValues.values, viewValues.values);
    }

    // Heap held by an open view, against the rows as plain values.
    qsizetype plainBytes = 0;
    {
        QSqlQuery query(connection.database());
        query.setForwardOnly(true);
        // Only the texts need reading, since the five numbers count as 8 bytes each. Zone 1 has
        // texts of 6, 3 and 30 characters, which makes 5 * 8 + 2 * 39 = 118 bytes.
        query.exec(QStringLiteral("SELECT ZoneName, Country, Description FROM Zones"));
        while (query.next())
            plainBytes +=
                5 * 8 + 2 * (query.value(0).toString().size() + query.value(1).toString().size() +
                             query.value(2).toString().size());
    }
    // Taken after the query above is gone and before the view exists, so the growth measured next
    // is the view's own.
    const qsizetype before = heapInUse();
    qsizetype viewBytes = 0;
    {
        fl::TableView zones(connection, QStringLiteral("Zones"));
        zones.open();
        // Measured while the view is still open, because its rows may be released at the end of
        // the block.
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
    // The targets for time and heap are printed for the reader and do not change the exit status.
    std::printf("ratio                     %8.2f x   (target: within 3 x)\n", setMs / bareMs);
    std::printf("rows as plain values      %8.1f MB\n", plainBytes / 1e6);
    std::printf("table view heap           %8.1f MB\n", viewBytes / 1e6);
    std::printf("ratio                     %8.2f x   (target: within 2 x)\n",
                double(viewBytes) / double(plainBytes));
    // The benchmark runs inside this call: 50 regions times 40 crops give the 2 000 rows, and 40 /
    // 4 the 10 selected in a round.
    std::printf("in-memory restrict, walk and edit 10 of 2 000 rows: %.1f us a round\n",
                restrictWalkEdit(50, 40, 20000));
    return 0;
}
