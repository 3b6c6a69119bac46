/*
 * Reads the version record embedded in an ELF executable directly from the file. ReadFileVersion()
 * checks the magic bytes, the byte order and the class, then runs readVersionSection() with the
 * 64-bit or 32-bit header types. That function goes from the file header to the section table,
 * from there to the table of section names, and by name to the record. Offsets and sizes come from
 * the file itself, so they are checked on the way, and a mismatch ends in an empty text.
 */
#include "core/fileversion.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

#include <elf.h>

#include <cstring>
#include <limits>

namespace fl {

namespace {

// The record that fl_embed_file_version() puts into the section; keep the two
// in step (cmake/Furrowline.cmake).
constexpr char sectionName[] = ".fl_file_version";
// The 13 characters are padded with zero bytes to 16, and all 16 are compared with the record's
// tag.
constexpr char recordTag[16] = "FurrowlineFV1";
// Filled straight from the file's bytes, 16 for the tag and 4 times 4 for the numbers, so the
// layout must stay at 32 bytes without padding.
struct EmbeddedVersion {
    char tag[16];
    quint32 number[4];
};

// Caps that keep a damaged file from making us read without end.
constexpr quint64 maxSections = 1u << 16;
constexpr quint64 maxNameTable = 16u << 20;

// Succeeds only when all the bytes arrive; a short read counts as a failure. The offset is
// compared before the cast because a larger one would turn negative as a qint64.
bool readAt(QFile& file, quint64 offset, void* target, quint64 size) {
    if (offset > quint64(std::numeric_limits<qint64>::max()) || !file.seek(qint64(offset)))
        return false;
    return file.read(static_cast<char*>(target), qint64(size)) == qint64(size);
}

template <class Ehdr, class Shdr>
QString readVersionSection(QFile& file) {
    Ehdr header;
    if (!readAt(file, 0, &header, sizeof header) || header.e_shoff == 0 ||
        header.e_shentsize != sizeof(Shdr))
        return {};

    // With very many sections the count and the name table index live in
    // section 0.
    Shdr first;
    if (!readAt(file, header.e_shoff, &first, sizeof first))
        return {};
    // A count of 0 in the header refers to sh_size of section 0, and the index SHN_XINDEX to its
    // sh_link.
    const quint64 sectionCount = header.e_shnum != 0 ? header.e_shnum : first.sh_size;
    const quint64 namesIndex = header.e_shstrndx != SHN_XINDEX ? header.e_shstrndx : first.sh_link;
    // With the 64-byte entries of a 64-bit file, the cap of 65536 sections limits the table
    // allocated below to 4 MiB.
    if (sectionCount == 0 || sectionCount > maxSections || namesIndex >= sectionCount)
        return {};

    QList<Shdr> sections(sectionCount);
    if (!readAt(file, header.e_shoff, sections.data(), sectionCount * sizeof(Shdr)))
        return {};
    const Shdr& namesSection = sections.at(qsizetype(namesIndex));
    if (namesSection.sh_size == 0 || namesSection.sh_size > maxNameTable)
        return {};
    QByteArray names(qsizetype(namesSection.sh_size), '\0');
    if (!readAt(file, namesSection.sh_offset, names.data(), quint64(names.size())))
        return {};

    for (const Shdr& section : sections) {
        // Skips sections whose name would start outside the table, those that occupy no bytes in
        // the file, and those too small for a record.
        if (section.sh_name >= quint64(names.size()) || section.sh_type == SHT_NOBITS ||
            section.sh_size < sizeof(EmbeddedVersion))
            continue;
        const char* name = names.constData() + section.sh_name;
        // The name table need not end in a zero byte, so the length is measured only up to the
        // table's end. Requiring equal length also rejects longer names that merely begin with
        // sectionName.
        if (qstrnlen(name, uint(names.size() - section.sh_name)) != sizeof sectionName - 1 ||
            std::memcmp(name, sectionName, sizeof sectionName - 1) != 0)
            continue;
        EmbeddedVersion record;
        // A section with the right name but an unreadable or differently tagged record ends the
        // search; later sections are not tried.
        if (!readAt(file, section.sh_offset, &record, sizeof record) ||
            std::memcmp(record.tag, recordTag, sizeof recordTag) != 0)
            return {};
        return QStringLiteral("%1.%2.%3.%4")
            .arg(record.number[0])
            .arg(record.number[1])
            .arg(record.number[2])
            .arg(record.number[3]);
    }
    return {};
}

} // namespace

QString ReadFileVersion(const QString& executablePath) {
    QFile file(executablePath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    unsigned char ident[EI_NIDENT];
    if (!readAt(file, 0, ident, sizeof ident) || std::memcmp(ident, ELFMAG, SELFMAG) != 0)
        return {};
    // Only files of this machine's byte order carry a version we wrote.
    const int nativeData =
        QSysInfo::ByteOrder == QSysInfo::LittleEndian ? ELFDATA2LSB : ELFDATA2MSB;
    if (ident[EI_DATA] != nativeData)
        return {};
    if (ident[EI_CLASS] == ELFCLASS64)
        return readVersionSection<Elf64_Ehdr, Elf64_Shdr>(file);
    if (ident[EI_CLASS] == ELFCLASS32)
        return readVersionSection<Elf32_Ehdr, Elf32_Shdr>(file);
    return {};
}

QString ReadFileVersion() {
    // /proc/self/exe opens the running file even if its path has gone since.
    const QString self = QStringLiteral("/proc/self/exe");
    return ReadFileVersion(QFileInfo::exists(self) ? self : runningExecutablePath());
}

QString runningExecutablePath() {
    const QString self = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    if (!self.isEmpty())
        return self;
    // applicationFilePath() needs the application object. Without it the path stays empty, and
    // ReadFileVersion() then returns an empty version.
    if (QCoreApplication::instance())
        return QCoreApplication::applicationFilePath();
    return {};
}

} // namespace fl
