/*
 * Folds a table's cells, row by row, into one 64-bit state that depends on their order. add()
 * first brings each value to a form both engines share, then mixes in its kind and its content.
 * The state and row count carry over between calls, so the way a table is cut into chunks does not
 * change the result.
 */
#include "basincopy/tablechecksum.h"

#include "basincopy/datetimetext.h"

#include <bit>
#include <cstring>

namespace fl {

namespace {

// Multiplying by an odd number loses no information but carries differences only towards the high
// bits; the shift brings them back down for the next word.
class Mixer {
public:
    explicit Mixer(quint64 state)
        : m_state(state) {}
    void add(quint64 word) {
        m_state = (m_state ^ word) * 0x9E3779B97F4A7C15ULL;
        m_state ^= m_state >> 29;
    }
    void add(const QByteArray& bytes) {
        // The length goes in first because the last word is padded with zeros: without it "a" and
        // "a" followed by a zero byte would mix alike. Eleven bytes give three words: the length,
        // eight bytes, then three padded ones.
        add(quint64(bytes.size()));
        const char* at = bytes.constData();
        qsizetype left = bytes.size();
        for (; left >= 8; left -= 8, at += 8) {
            quint64 word;
            std::memcpy(&word, at, 8);
            add(word);
        }
        if (left > 0) {
            quint64 word = 0;
            std::memcpy(&word, at, std::size_t(left));
            add(word);
        }
    }
    quint64 state() const { return m_state; }

private:
    quint64 m_state;
};

} // namespace

quint64 TableChecksum::of(const CopiedTable& table) {
    TableChecksum checksum;
    checksum.add(table);
    return checksum.value();
}

// Mixes the row count into a copy of the state, so it can be asked for between calls to add()
// without disturbing the sum.
quint64 TableChecksum::value() const {
    Mixer mixer(m_state);
    mixer.add(quint64(m_rows));
    return mixer.state();
}

void TableChecksum::add(const CopiedTable& table) {
    Mixer mixer(m_state);
    const qint64 rows = table.rowCount();
    const int width = table.width();
    QList<FieldType> types;
    for (int c = 0; c < width; ++c)
        types << table.type(c);
    for (qint64 r = 0; r < rows; ++r) {
        for (int c = 0; c < width; ++c) {
            const CellKind kind = table.kind(r, c);
            const FieldType type = types[c];
            // A whole 3 in a floating-point column is mixed as the kind Real and the bits of 3.0,
            // exactly as the other engine's double would be. The continue keeps its Integer kind
            // out of the sum.
            if (kind == CellKind::Integer && type == FieldType::Float) {
                mixer.add(quint64(CellKind::Real));
                mixer.add(std::bit_cast<quint64>(double(table.integer(r, c))));
                continue;
            }
            mixer.add(quint64(kind));
            switch (kind) {
            case CellKind::Null:
                break;
            case CellKind::Integer:
                mixer.add(quint64(table.integer(r, c)));
                break;
            case CellKind::Real:
                mixer.add(std::bit_cast<quint64>(table.real(r, c)));
                break;
            case CellKind::Text:
                // Two spellings of one moment give the same sum, since the text is parsed and
                // formatted again. A text that cannot be parsed or formatted falls through to its
                // raw bytes.
                if (type == FieldType::DateTime) {
                    const auto microseconds = datetimetext::parse(table.bytes(r, c));
                    const auto text =
                        microseconds ? datetimetext::format(*microseconds) : std::nullopt;
                    if (text) {
                        mixer.add(*text);
                        break;
                    }
                }
                mixer.add(table.bytes(r, c));
                break;
            case CellKind::Blob:
                mixer.add(table.bytes(r, c));
                break;
            }
        }
    }
    m_state = mixer.state();
    m_rows += rows;
}

// Padded with zeros on the left, so 255 becomes 00000000000000ff.
QString TableChecksum::text(quint64 checksum) {
    return QStringLiteral("%1").arg(checksum, 16, 16, QLatin1Char('0'));
}

} // namespace fl
