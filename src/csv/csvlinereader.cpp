/*
 * Cuts a file into lines while reading it in blocks. After open(), readLine() scans the current
 * block for a line feed and decodes a line that lies wholly inside it straight from the buffer; a
 * line that crosses blocks is first gathered in m_pending. Decoding waits until the line is
 * complete, so a multi-byte character split between two blocks is still read whole.
 */
#include "csv/csvlinereader.h"

#include "core/error.h"
#include "csv/csvtexts.h"

#include <QDir>

#include <algorithm>
#include <cstring>

namespace fl {

CsvLineReader::CsvLineReader(const QString& path, int bufferSize)
    : m_file(path)
    // Each line is decoded whole, so no state may run from one into the
    // next; a byte-order mark is skipped only at the start of the file.
    , m_decoder(QStringConverter::System,
                QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom)
    , m_buffer(std::size_t(std::max(bufferSize, 1))) {}

CsvLineReader::~CsvLineReader() = default;

void CsvLineReader::open() {
    if (!m_file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        fail(csvtexts::cannotOpenFile);
}

// Overwrites the block, so it may be called just when m_pos has reached m_end. A read of 0 bytes
// sets m_atEnd, and later calls return false without reading again.
bool CsvLineReader::fill() {
    if (m_atEnd)
        return false;
    const qint64 read = m_file.read(m_buffer.data(), qint64(m_buffer.size()));
    if (read < 0)
        fail(csvtexts::cannotReadFile);
    m_pos = 0;
    m_end = read;
    m_atEnd = read == 0;
    return read > 0;
}

bool CsvLineReader::readLine(QString& line) {
    m_pending.clear();
    // Tells a last line without a line end from the end of the file: "a\nb" gives "a" and "b",
    // while "a\n" gives just "a".
    bool any = false;
    for (;;) {
        if (m_pos == m_end && !fill())
            break;
        any = true;
        const char* start = m_buffer.data() + m_pos;
        const auto* lineFeed =
            static_cast<const char*>(std::memchr(start, '\n', std::size_t(m_end - m_pos)));
        if (lineFeed) {
            const qsizetype length = lineFeed - start;
            m_pos += length + 1;
            if (m_pending.isEmpty()) {
                decode(start, length, line);
            } else {
                m_pending.append(start, length);
                decode(m_pending.constData(), m_pending.size(), line);
            }
            return true;
        }
        m_pending.append(start, m_end - m_pos);
        m_pos = m_end;
    }
    if (!any)
        return false;
    decode(m_pending.constData(), m_pending.size(), line);
    return true;
}

void CsvLineReader::decode(const char* bytes, qsizetype length, QString& line) {
    // Dropped after the pieces are joined: with 4-byte blocks, "abc\r\n" arrives as "abc\r" and
    // "\n" and still gives "abc".
    if (length > 0 && bytes[length - 1] == '\r')
        --length;
    line.resize(m_decoder.requiredSpace(length));
    QChar* end = m_decoder.appendToBuffer(line.data(), QByteArrayView(bytes, length));
    line.resize(end - line.constData());
    m_lastLineValid = !m_decoder.hasError();
    // Clears the error so that it does not count against the next line.
    if (!m_lastLineValid)
        m_decoder.resetState();
    if (m_firstLine) {
        m_firstLine = false;
        if (line.startsWith(QChar(0xFEFF)))
            line.remove(0, 1);
    }
}

void CsvLineReader::close() {
    m_file.close();
}

void CsvLineReader::fail(const QString& what) const {
    throw Error(csvtexts::fileError(what, QDir::toNativeSeparators(m_file.fileName()),
                                    m_file.errorString()));
}

} // namespace fl
