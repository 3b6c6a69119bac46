// libFuzzer entry for the shapefile reader. An input is a main file and an
// index file in one: a 4-byte little-endian length of the main file, the main
// file, and the rest as the index. Every input must end in shapes or an
// fl::Error; a crash, a sanitizer report or a broken promise of the reader
// stops the run.
#include "core/error.h"
#include "maps/reader/attributetable.h"
#include "maps/reader/maplayer.h"
#include "maps/reader/shapefilereader.h"

#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// Three rows; next() on the last one stays there, as a data set's does.
class ThreeRows : public fl::AttributeTable {
public:
    bool isOpen() const override { return true; }
    QString text(const QString&) const override { return QString::number(m_row); }
    double number(const QString&) const override { return m_row * 1.5; }
    void next() override {
        if (m_row < 2)
            ++m_row;
    }

private:
    int m_row = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4)
        return 0;
    uint32_t mainSize = 0;
    std::memcpy(&mainSize, data, 4);
    const size_t rest = size - 4;
    const size_t mainBytes = mainSize < rest ? mainSize : rest;
    const auto* bytes = reinterpret_cast<const char*>(data + 4);

    fl::MapLayer layer;
    ThreeRows table;
    QStringList trace;
    try {
        fl::loadShapeData(
            layer, QStringLiteral("fuzz.shp"), QByteArrayView(bytes, mainBytes),
            QStringLiteral("fuzz.shx"), QByteArrayView(bytes + mainBytes, rest - mainBytes), &table,
            QStringLiteral("NAME"), (size & 1) ? QStringLiteral("VALUE") : QString(), &trace);
    } catch (const fl::Error&) {
    }
    // Redrawing always resumes, every shape has points that fit in the main
    // file, and so do all of them together: the reader refuses an index
    // whose records overlap beyond the room the main file has.
    if (layer.isUpdating())
        std::abort();
    for (const fl::MapShape& shape : layer.shapes()) {
        if (shape.pointCount < 1 || shape.pointCount * 16 > qsizetype(mainBytes))
            std::abort();
    }
    if (layer.allPoints().size() * 16 > qsizetype(mainBytes))
        std::abort();
    return 0;
}
