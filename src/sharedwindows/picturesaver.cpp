/*
 * Turns the drawing routine of a view into a picture file. A triggered action enters askAndSave,
 * which obtains a file name through the message seam and passes it to save; save then runs the
 * painter function on an SVG generator or on a white image. The title and folder functions are
 * called afresh for each picture, so they may return something different each time. Setting the
 * messages comes first, since the actions do nothing without them.
 */
#include "sharedwindows/picturesaver.h"

#include "core/error.h"
#include "core/errorreport.h"
#include "core/messages.h"
#include "sharedwindows/sharedwindowtexts.h"

#include <QAction>
#include <QFileInfo>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QSaveFile>
#include <QSvgGenerator>
#include <QWidget>

namespace fl {

namespace {

using Subject = PictureSaver::Subject;

/// The word in the actions' object names (actSaveChartPicture, …).
QString objectWord(Subject subject) {
    return subject == Subject::Chart ? QStringLiteral("Chart") : QStringLiteral("Map");
}

QString saveAsPictureTitle(Subject subject) {
    return subject == Subject::Chart ? sharedwindowtexts::saveChartAsPicture.text()
                                     : sharedwindowtexts::saveMapAsPicture.text();
}

} // namespace

PictureSaver::PictureSaver(Subject subject, QWidget* view, Painter painter)
    : QObject(view)
    , m_subject(subject)
    , m_view(view)
    , m_painter(std::move(painter))
    , m_actSavePicture(new QAction(subject == Subject::Chart
                                       ? sharedwindowtexts::saveChartAsPictureAction.text()
                                       : sharedwindowtexts::saveMapAsPictureAction.text(),
                                   this)) {
    // The subject becomes part of the name: a map's saver gets actSaveMapPicture, and its 300 dpi
    // action below actSaveMapForPrint300.
    m_actSavePicture->setObjectName(QStringLiteral("actSave%1Picture").arg(objectWord(subject)));
    connect(m_actSavePicture, &QAction::triggered, this, [this] { askAndSave(false, 0); });
    // Each lambda captures its own copy of dpi. The order of this list is also the order of the
    // entries in the print menu.
    for (int dpi : {150, 300, 600}) {
        auto* action = new QAction(sharedwindowtexts::printWidthAction(dpi), this);
        action->setObjectName(
            QStringLiteral("actSave%1ForPrint%2").arg(objectWord(subject)).arg(dpi));
        connect(action, &QAction::triggered, this, [this, dpi] { askAndSave(true, dpi); });
        m_actSaveForPrint.append({dpi, action});
    }
}

QAction* PictureSaver::actSaveForPrint(int dpi) const {
    for (const auto& [d, action] : m_actSaveForPrint)
        if (d == dpi)
            return action;
    return nullptr;
}

// The submenu belongs to the menu it is added to, but the actions stay children of the saver, so
// they can stand in several menus at once.
void PictureSaver::addToMenu(QMenu& menu) const {
    menu.addAction(m_actSavePicture);
    QMenu* print =
        menu.addMenu(m_subject == Subject::Chart ? sharedwindowtexts::saveChartForPrint.text()
                                                 : sharedwindowtexts::saveMapForPrint.text());
    for (const auto& entry : std::as_const(m_actSaveForPrint))
        print->addAction(entry.second);
}

void PictureSaver::askAndSave(bool forPrint, int dpi) {
    if (!m_messages)
        return;
    const QString title = saveAsPictureTitle(m_subject);
    // The folder function, the dialog and the writing all lie inside the try, so a std::exception
    // from any of them takes the same route to the report.
    try {
        FileRequest request;
        request.mode = FileRequest::Mode::Save;
        request.title = title;
        request.filter = forPrint ? sharedwindowtexts::pngFilter.text()
                                  : sharedwindowtexts::pngOrSvgFilter.text();
        request.defaultSuffix = QStringLiteral("png");
        request.confirmOverwrite = true;
        if (m_folderOf)
            request.initialFolder = m_folderOf();
        const QString file = m_messages->chooseFile(request);
        if (file.isEmpty())
            return;
        // The suffix of the returned name decides the format, not the filter picked in the dialog:
        // "map.SVG" gives SVG, any other ending PNG. A print picture is PNG whatever its name.
        const bool svg = !forPrint && QFileInfo(file).suffix().compare(QLatin1String("svg"),
                                                                       Qt::CaseInsensitive) == 0;
        save(file, svg ? Format::Svg : Format::Png, forPrint ? dpi : 0);
    } catch (const std::exception& error) {
        if (!m_errorReport)
            throw;
        m_errorReport->report(error, title);
    }
}

QSize PictureSaver::printSize(int dpi) const {
    // At 300 dpi the width is 210 / 25.4 * 300 = 2480.3, rounded to 2480 pixels; a view of 800 by
    // 600 then gets a height of 600 * 2480 / 800 = 1860. A view without width has no proportions,
    // so the picture becomes square instead of dividing by zero.
    const int w = qRound(a4WidthMm / 25.4 * dpi);
    const int h = m_view->width() > 0 ? qRound(double(m_view->height()) * w / m_view->width()) : w;
    return {w, h};
}

void PictureSaver::save(const QString& file, Format format, int printDpi) const {
    const auto cannot = [this, &file](const QString& reason) {
        return Error(m_subject == Subject::Chart ? sharedwindowtexts::cannotSaveChart(file, reason)
                                                 : sharedwindowtexts::cannotSaveMap(file, reason));
    };
    const QSize size = m_view->size();
    // QSaveFile collects the data apart from the target until commit. A throw before that discards
    // the data and leaves an existing file of this name as it was.
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        throw cannot(out.errorString());
    if (format == Format::Svg) {
        QSvgGenerator svg;
        svg.setOutputDevice(&out);
        svg.setSize(size);
        svg.setViewBox(QRect(QPoint(0, 0), size));
        if (m_titleOf)
            svg.setTitle(m_titleOf());
        // The generator finishes the document on its device when the painter ends, which happens
        // as this block closes. The block must therefore close before the commit below.
        QPainter painter(&svg);
        m_painter(painter);
    } else {
        const QSize pixels = printDpi > 0 ? printSize(printDpi) : size;
        QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds undefined pixels, so the background has to be filled before the view
        // draws over it.
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::TextAntialiasing);
        // The view keeps painting in its own coordinates and the painter enlarges them: 800 by 600
        // on 2480 by 1860 pixels is a factor of 3.1 both ways. The check keeps an empty view from
        // causing a division by zero.
        if (printDpi > 0 && size.width() > 0 && size.height() > 0)
            painter.scale(double(pixels.width()) / size.width(),
                          double(pixels.height()) / size.height());
        m_painter(painter);
        painter.end();
        // The resolution is written into the file only after the drawing: a
        // painter on an image of 300 dpi would size the fonts for 300 dpi
        // and then scale them up again with the rest.
        if (printDpi > 0) {
            // PNG stores its resolution per metre: 300 dpi is 300 / 0.0254, rounded to 11811 dots.
            const int dotsPerMetre = qRound(printDpi / 0.0254);
            image.setDotsPerMeterX(dotsPerMetre);
            image.setDotsPerMeterY(dotsPerMetre);
        }
        // An image with a zero width or height is null and cannot be encoded, so saving a view of
        // no size ends here.
        if (!image.save(&out, "PNG"))
            throw cannot(sharedwindowtexts::pictureNotEncoded);
    }
    // Write errors that QSaveFile met earlier also make the commit fail. This is the check that
    // catches them for SVG, whose branch tests nothing itself.
    if (!out.commit())
        throw cannot(out.errorString());
}

} // namespace fl
