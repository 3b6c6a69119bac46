#include "maps/reader/shapefilereader.h"

#include "core/error.h"
#include "maps/reader/maplayer.h"
#include "maps/reader/shapefileloader.h"
#include "maps/reader/shapefiletexts.h"

#include <QFile>

#include <new>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fl {

namespace {

// Opens a file for reading only when it is a regular file: a device, a FIFO
// or a folder (or a link to one) would make "read it whole" read forever,
// block forever or fail obscurely. The file is opened without blocking and
// checked on the descriptor itself, so a name swapped after a check cannot
// slip through.
int openRegularFile(const QString& name) {
    const QByteArray path = QFile::encodeName(name);
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        throw Error(shapefiletexts::notARegularFile(name));
    }
    return fd;
}

// The whole of one file, mapped into memory where the file system allows it
// and read otherwise; closed when it goes.
class WholeFile {
public:
    explicit WholeFile(const QString& name)
        : m_file(name) {
        const int fd = openRegularFile(name);
        const bool opened = fd >= 0
                                ? m_file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)
                                : m_file.open(QIODevice::ReadOnly);
        if (!opened) {
            if (fd >= 0)
                ::close(fd);
            throw Error(shapefiletexts::cannotOpen(name, m_file.errorString()));
        }
        const qint64 size = m_file.size();
        if (size > 0) {
            if (const uchar* mapped = m_file.map(0, size)) {
                m_bytes = QByteArrayView(mapped, size);
                return;
            }
        }
        m_copy = m_file.readAll();
        if (m_file.error() != QFileDevice::NoError)
            throw Error(shapefiletexts::readError(name, m_file.errorString()));
        m_bytes = m_copy;
    }

    WholeFile(const WholeFile&) = delete;
    WholeFile& operator=(const WholeFile&) = delete;

    QByteArrayView bytes() const noexcept { return m_bytes; }

private:
    QFile m_file;
    QByteArray m_copy;
    QByteArrayView m_bytes;
};

// The position of the extension's dot in a path, or -1 when its last
// component has none.
qsizetype extensionDot(const QString& path) {
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    return dot > path.lastIndexOf(QLatin1Char('/')) ? dot : -1;
}

/// Runs one load, turning a failed allocation (a file too large for the
/// memory the process may use) into an Error instead of an abort.
template <typename Load>
void withinMemory(const QString& mainName, Load load) {
    try {
        load();
    } catch (const std::bad_alloc&) {
        throw Error(shapefiletexts::notEnoughMemory(mainName));
    }
}

} // namespace

void LoadShapeFile(MapLayer& layer, const QString& fileName, AttributeTable* table,
                   const QString& labelColumn, const QString& valueColumn, QStringList* trace) {
    layer.clear();
    const qsizetype dot = extensionDot(fileName);
    const QString mainName = dot < 0 ? fileName + QStringLiteral(".shp") : fileName;
    const QString indexName = (dot < 0 ? fileName : fileName.left(dot)) + QStringLiteral(".shx");

    withinMemory(mainName, [&] {
        ShapeFileLoader loader(layer, table, labelColumn, valueColumn, trace);
        const WholeFile main(mainName);
        loader.readMainHeader(mainName, main.bytes());
        const WholeFile index(indexName);
        loader.readIndexHeader(indexName, index.bytes());
        loader.readRecords();
    });
}

void loadShapeData(MapLayer& layer, const QString& mainName, QByteArrayView mainBytes,
                   const QString& indexName, QByteArrayView indexBytes, AttributeTable* table,
                   const QString& labelColumn, const QString& valueColumn, QStringList* trace) {
    layer.clear();
    withinMemory(mainName, [&] {
        ShapeFileLoader loader(layer, table, labelColumn, valueColumn, trace);
        loader.readMainHeader(mainName, mainBytes);
        loader.readIndexHeader(indexName, indexBytes);
        loader.readRecords();
    });
}

} // namespace fl
