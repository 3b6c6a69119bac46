/*
 * Collects records in a buffer and hands it to the device once it holds flushBytes or more; the
 * destructor writes nothing, so the caller has to call flush() after the last record.
 */
#include "basin/basincsvwriter.h"

#include "core/error.h"

#include <QIODevice>

namespace fl {

namespace {

constexpr qsizetype flushBytes = 1 << 16;

bool needsQuotes(const QString& text) {
    // An empty text stays bare unless the caller asks for quotes, a difference BasinCsvReader
    // keeps in quoted. The test also protects front() and back(), which need a character.
    if (text.isEmpty())
        return false;
    if (text.front().isSpace() || text.back().isSpace())
        return true; // a spreadsheet would trim them
    for (QChar c : text)
        if (c == QLatin1Char(',') || c == QLatin1Char('"') || c == QLatin1Char('\n') ||
            c == QLatin1Char('\r'))
            return true;
    return false;
}

} // namespace

BasinCsvWriter::BasinCsvWriter(QIODevice& device)
    : m_device(device) {
    m_buffer.reserve(flushBytes + 4096);
}

BasinCsvWriter::~BasinCsvWriter() = default;

void BasinCsvWriter::field(const QString& text, bool quote) {
    if (!m_firstField)
        m_buffer.append(',');
    m_firstField = false;
    if (quote || needsQuotes(text)) {
        m_buffer.append('"');
        m_buffer.append(QString(text).replace(QLatin1Char('"'), QLatin1String("\"\"")).toUtf8());
        m_buffer.append('"');
    } else {
        m_buffer.append(text.toUtf8());
    }
}

void BasinCsvWriter::endRecord() {
    m_buffer.append("\r\n", 2);
    m_firstField = true;
    if (m_buffer.size() >= flushBytes)
        flush();
}

void BasinCsvWriter::flush() {
    if (m_buffer.isEmpty())
        return;
    // A short write counts as a failure too; the buffer is then left as it was.
    if (m_device.write(m_buffer) != m_buffer.size())
        throw Error(m_device.errorString());
    m_buffer.clear();
}

} // namespace fl
