/*
 * Gathers encoded text in a byte buffer and passes it to the file in blocks, so many small pieces
 * cost few writes. After create() or openForAppend(), pieces collect in front of m_used, and
 * close() has to end the run, since the destructor drops bytes that were not flushed.
 */
#include "csv/csvfilewriter.h"

#include "core/error.h"
#include "csv/csvtexts.h"

#include <QDir>

#include <algorithm>
#include <charconv>

namespace fl {

CsvFileWriter::CsvFileWriter(const QString& path, int bufferSize)
    : m_file(path)
    , m_encoder(QStringConverter::System, QStringConverter::Flag::Stateless)
    , m_buffer(std::size_t(std::max(bufferSize, 1))) {}

CsvFileWriter::~CsvFileWriter() = default;

void CsvFileWriter::create() {
    // Unbuffered: the buffer here is the only one between the text and the file.
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        fail(csvtexts::cannotCreateFile);
}

void CsvFileWriter::openForAppend() {
    // ExistingOnly is what makes a missing file fail, as Append alone would create it.
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::ExistingOnly |
                     QIODevice::Unbuffered))
        fail(csvtexts::cannotOpenFile);
}

void CsvFileWriter::writeWhole(qlonglong value) {
    // The longest value, -9223372036854775808, takes 20 characters, so to_chars cannot run out of
    // room.
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    writeBytes(digits, result.ptr - digits);
}

QByteArray CsvFileWriter::encoded(QStringView text) {
    return m_encoder.encode(text);
}

void CsvFileWriter::flush() {
    if (m_used == 0)
        return;
    const qint64 written = m_file.write(m_buffer.data(), m_used);
    if (written != m_used)
        fail(csvtexts::cannotWriteToFile);
    m_used = 0;
}

void CsvFileWriter::close() {
    flush();
    m_file.close();
    if (m_file.error() != QFileDevice::NoError)
        fail(csvtexts::cannotWriteToFile);
}

// Flushing first leaves m_used at 0, so growing the buffer has no pending bytes to preserve.
void CsvFileWriter::makeRoom(qsizetype space) {
    flush();
    // A single piece larger than the whole buffer: grow it for this one.
    if (qsizetype(m_buffer.size()) < space)
        m_buffer.resize(std::size_t(space));
}

void CsvFileWriter::fail(const QString& what) const {
    throw Error(csvtexts::fileError(what, QDir::toNativeSeparators(m_file.fileName()),
                                    m_file.errorString()));
}

} // namespace fl
