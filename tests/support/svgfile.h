#pragma once

// What a saved SVG picture holds, for the tests of the picture savers: Qt
// Core only, like testfiles.h.

#include <QFile>
#include <QString>
#include <QXmlStreamReader>

namespace fl::test {

/// What readSvg() found in a file.
struct SvgContent {
    bool opened = false;  ///< the file could be read
    QString xmlError;     ///< empty when the file is well-formed XML
    int paths = 0;        ///< <path> elements
    bool hasText = false; ///< some character data contains the text asked for
};

/// Reads the SVG file at @p path, counting its paths and looking for @p text.
inline SvgContent readSvg(const QString& path, const QString& text) {
    SvgContent content;
    QFile file(path);
    content.opened = file.open(QIODevice::ReadOnly);
    if (!content.opened)
        return content;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("path"))
            ++content.paths;
        if (xml.isCharacters() && xml.text().contains(text))
            content.hasText = true;
    }
    if (xml.hasError())
        content.xmlError = xml.errorString();
    return content;
}

} // namespace fl::test
