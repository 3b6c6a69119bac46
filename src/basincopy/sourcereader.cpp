/*
 * Passes rows from a reading thread to the copy's thread through a bounded queue. read() walks the
 * tables in list order, readTable() sums and checks each chunk the engine's readInChunks() gives
 * it, hand() queues it and next() takes it out. One mutex guards the queue and both flags, and one
 * condition variable wakes either side. The caller drains next(), then calls finish(), and reads
 * sums() after that.
 */
#include "basincopy/sourcereader.h"

#include "basincopy/postgresqltables.h"
#include "basincopy/sqlitetables.h"
#include "basincopy/tablechecksum.h"

namespace fl {

// The table list is held by reference, so it must outlive the reader. A window below 1 is raised
// to 1: with 0, hand() would never find room.
SourceReader::SourceReader(Handle source, const QList<TableDef>& tables, Check check,
                           qint64 chunkRows, int window)
    : m_source(source)
    , m_tables(tables)
    , m_check(std::move(check))
    , m_chunkRows(chunkRows)
    , m_window(std::size_t(std::max(window, 1)))
    , m_thread([this] { read(); }) {}

SourceReader::~SourceReader() {
    {
        const std::lock_guard lock(m_mutex);
        m_cancelled = true;
    }
    m_changed.notify_all();
    // jthread joins: the reader stops at its next chunk.
}

std::optional<SourceChunk> SourceReader::next() {
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [&] { return !m_waiting.empty() || m_ended; });
    if (m_waiting.empty())
        return std::nullopt;
    SourceChunk chunk = std::move(m_waiting.front());
    m_waiting.pop_front();
    lock.unlock();
    m_changed.notify_all();
    return chunk;
}

// The queue must be drained first: a reader waiting in hand() for room would never end, and the
// join would block.
std::optional<SourceReader::Failure> SourceReader::finish() {
    if (m_thread.joinable())
        m_thread.join();
    return m_failure;
}

void SourceReader::read() {
    int table = 0;
    std::optional<Failure> failure;
    try {
        for (; table < m_tables.size(); ++table)
            readTable(table);
    } catch (const Cancelled&) {
        // The copy's thread has failed already and says why.
    } catch (const Refused& refused) {
        failure = Failure{refused.error, table, false};
    } catch (...) {
        failure = Failure{std::current_exception(), table, true};
    }
    {
        const std::lock_guard lock(m_mutex);
        m_failure = failure;
        m_ended = true;
    }
    m_changed.notify_all();
}

void SourceReader::readTable(int index) {
    const TableDef& table = m_tables[index];
    const qint64 rows = m_source.sqlite ? sqlitetables::rowCount(m_source.sqlite, table)
                                        : postgresqltables::rowCount(m_source.postgres, table);
    TableChecksum checksum;
    qint64 handed = 0;
    std::optional<SourceChunk> held;
    // A chunk is handed on once the next has come, so that the last is marked.
    const auto take = [&](CopiedTable& read) {
        // The earlier chunk goes out before the new one is checked, so a refusal does not hold
        // back rows that passed.
        if (held)
            hand(std::move(*held));
        held.reset();
        // Summing and checking must come before the move below, which takes the rows out of the
        // engine's table.
        checksum.add(read);
        try {
            m_check(index, read, handed);
        } catch (...) {
            throw Refused{std::current_exception()};
        }
        held = SourceChunk{index, rows, handed, false, std::move(read)};
        handed += held->rows.rowCount();
    };
    if (m_source.sqlite)
        sqlitetables::readInChunks(m_source.sqlite, table, m_chunkRows, take);
    else
        postgresqltables::readInChunks(m_source.postgres, table, m_chunkRows, take);
    // Relies on readInChunks() calling back at least once, even for an empty table; otherwise
    // nothing would be held here.
    held->last = true;
    hand(std::move(*held));
    m_sums.append({table.name, handed, checksum.value()});
}

void SourceReader::hand(SourceChunk chunk) {
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [&] { return m_waiting.size() < m_window || m_cancelled; });
    if (m_cancelled)
        throw Cancelled{};
    m_waiting.push_back(std::move(chunk));
    lock.unlock();
    m_changed.notify_all();
}

} // namespace fl
