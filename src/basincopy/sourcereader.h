#pragma once

#include "basincopy/basincopy.h"
#include "basincopy/copiedtable.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

struct sqlite3;
struct pg_conn;

namespace fl {

/// Rows of one source table as the reader hands them on, in stored order.
struct SourceChunk {
    int table = 0;        ///< its position among the tables read
    qint64 tableRows = 0; ///< the rows the whole table holds in the snapshot
    qint64 firstRow = 0;  ///< the position of the chunk's first row in the table, from 0
    bool last = false;    ///< the table's last chunk (it may hold no rows)
    CopiedTable rows;
};

/// Reads the tables of the copy's source on a thread of its own, chunk by
/// chunk in stored order, while the copy's thread writes what came before:
/// each chunk is checked against what the target can hold (a refusal stops
/// the reader, and nothing after the refused value is handed on) and added
/// to its table's checksum before next() hands it over. At most window
/// chunks wait, so that memory holds a few chunks, never a table.
///
/// The reader works on the engine's own handle of the source (a sqlite3 or
/// a libpq connection), inside the read transaction the copy's thread has
/// begun: that thread must not touch the source's connection until the
/// reader is finished (finish() or the destructor). The reader touches
/// nothing else of the connection.
class SourceReader {
public:
    /// The source's handle: one of the two.
    struct Handle {
        sqlite3* sqlite = nullptr;
        pg_conn* postgres = nullptr;
    };
    /// Throws Error for a value the target cannot hold; @p table is the
    /// table's position among the tables read, @p firstRow the rows'
    /// position in their table.
    using Check = std::function<void(int table, const CopiedTable& rows, qint64 firstRow)>;
    /// What stopped the reader.
    struct Failure {
        std::exception_ptr error;
        int table = 0;        ///< the table it was at
        bool reading = false; ///< the source failed (not a refused value)
    };

    SourceReader(Handle source, const QList<TableDef>& tables, Check check, qint64 chunkRows,
                 int window);
    /// Stops the reader (after the chunk it is at) and waits for it.
    ~SourceReader();
    SourceReader(const SourceReader&) = delete;
    SourceReader& operator=(const SourceReader&) = delete;

    /// The next chunk, waiting for it; none once every table is handed over
    /// or the reader has failed.
    std::optional<SourceChunk> next();
    /// Waits for the reader to end, once next() has given none; what stopped
    /// it, if anything did. (To stop it before, destroy it.)
    std::optional<Failure> finish();
    /// After finish() without a failure: every table's rows and checksum.
    const QList<BasinCopyReport::Table>& sums() const { return m_sums; }

private:
    /// The reader gives up: the copy's thread wants no more.
    struct Cancelled {};
    /// The check refused a value (its exception inside).
    struct Refused {
        std::exception_ptr error;
    };

    void read();
    void readTable(int table);
    /// Waits for room; throws Cancelled when the copy wants no more.
    void hand(SourceChunk chunk);

    const Handle m_source;
    const QList<TableDef>& m_tables;
    const Check m_check;
    const qint64 m_chunkRows;
    const std::size_t m_window;
    QList<BasinCopyReport::Table> m_sums; ///< the reader's until it has ended

    std::mutex m_mutex;
    std::condition_variable m_changed; ///< a chunk came, room was made, or the reader ended
    std::deque<SourceChunk> m_waiting;
    bool m_ended = false;
    bool m_cancelled = false;
    std::optional<Failure> m_failure;
    std::jthread m_thread; // last: it starts once the rest is made
};

} // namespace fl
