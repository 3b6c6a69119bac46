/*
 * Saves what a widget shows as a PNG or SVG file, through menu actions made here. The actions lead
 * to askAndSave, which asks for a file name, picks the format and calls save. There the painter
 * callback draws the picture afresh in the view's own coordinates, so nothing is grabbed from the
 * screen; for print the same drawing is scaled up to the width of an A4 page. A failed save throws
 * an Error, which askAndSave hands to the error report if there is one.
 */
#include "ui/shared/picturesaver.h"

#include "core/error.h"
#include "core/errorreport.h"
#include "core/messages.h"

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

QString capitalised(const QString& word) {
    return word.isEmpty() ? word : word.left(1).toUpper() + word.mid(1);
}

} // namespace

// The view is the parent of this object, and this object the parent of the actions, so all go when
// the view does. For "chart" the object names are actSaveChartPicture and actSaveChartForPrint150,
// 300 and 600.
PictureSaver::PictureSaver(const QString& what, QWidget* view, Painter painter)
    : QObject(view)
    , m_what(what)
    , m_view(view)
    , m_painter(std::move(painter))
    , m_actSavePicture(new QAction(QStringLiteral("Save %1 as picture…").arg(what), this)) {
    m_actSavePicture->setObjectName(QStringLiteral("actSave%1Picture").arg(capitalised(what)));
    connect(m_actSavePicture, &QAction::triggered, this, [this] { askAndSave(false, 0); });
    for (int dpi : {150, 300, 600}) {
        auto* action = new QAction(QStringLiteral("%1 dpi, A4 width (PNG)…").arg(dpi), this);
        action->setObjectName(
            QStringLiteral("actSave%1ForPrint%2").arg(capitalised(what)).arg(dpi));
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

// The menu owns the submenu made here, but the actions stay with this object.
void PictureSaver::addToMenu(QMenu& menu) const {
    menu.addAction(m_actSavePicture);
    QMenu* print = menu.addMenu(QStringLiteral("Save %1 for print").arg(m_what));
    for (const auto& entry : std::as_const(m_actSaveForPrint))
        print->addAction(entry.second);
}

void PictureSaver::askAndSave(bool forPrint, int dpi) {
    if (!m_messages)
        return;
    const QString title = QStringLiteral("Save %1 as picture").arg(m_what);
    try {
        FileRequest request;
        request.mode = FileRequest::Mode::Save;
        request.title = title;
        request.filter = forPrint ? QStringLiteral("PNG image|*.png")
                                  : QStringLiteral("PNG image|*.png|SVG drawing|*.svg");
        request.defaultSuffix = QStringLiteral("png");
        request.confirmOverwrite = true;
        const QString file = m_messages->chooseFile(request);
        if (file.isEmpty())
            return;
        // The suffix alone decides, in either case of letters: "plan.SVG" becomes a drawing, other
        // names a PNG. For print it is PNG whatever the name.
        const bool svg = !forPrint && QFileInfo(file).suffix().compare(QLatin1String("svg"),
                                                                       Qt::CaseInsensitive) == 0;
        save(file, svg ? Format::Svg : Format::Png, forPrint ? dpi : 0);
    } catch (const std::exception& error) {
        if (!m_errorReport)
            throw;
        m_errorReport->report(error, title);
    }
}

// Page width in pixels, with the height in the view's proportions: 210 mm at 300 dpi is 2480
// pixels, and a view of 800 by 400 then gets a height of 1240. A view without width gives a
// square, which avoids a division by zero.
QSize PictureSaver::printSize(int dpi) const {
    const int w = qRound(a4WidthMm / 25.4 * dpi);
    const int h = m_view->width() > 0 ? qRound(double(m_view->height()) * w / m_view->width()) : w;
    return {w, h};
}

void PictureSaver::save(const QString& file, Format format, int printDpi) const {
    const auto cannot = [this, &file](const QString& reason) {
        return Error(QStringLiteral("Cannot save the %1 as \"%2\": %3").arg(m_what, file, reason));
    };
    const QSize size = m_view->size();
    // QSaveFile writes to a temporary file and replaces the target only in commit(), so an
    // exception before that leaves an existing file as it was.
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
        QPainter painter(&svg);
        m_painter(painter);
    } else {
        const QSize pixels = printDpi > 0 ? printSize(printDpi) : size;
        QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds undefined pixels; white also backs whatever the callback leaves
        // unpainted.
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::TextAntialiasing);
        // The callback still draws in view coordinates: 800 units on 2480 pixels make a factor of
        // 3.1.
        if (printDpi > 0 && size.width() > 0 && size.height() > 0)
            painter.scale(double(pixels.width()) / size.width(),
                          double(pixels.height()) / size.height());
        m_painter(painter);
        painter.end();
        // The resolution is written into the file only after the drawing: a
        // painter on an image of 300 dpi would size the fonts for 300 dpi
        // and then scale them up again with the rest.
        if (printDpi > 0) {
            // PNG stores dots per metre: 300 dpi becomes 11811.
            const int dotsPerMetre = qRound(printDpi / 0.0254);
            image.setDotsPerMeterX(dotsPerMetre);
            image.setDotsPerMeterY(dotsPerMetre);
        }
        if (!image.save(&out, "PNG"))
            throw cannot(QStringLiteral("the picture could not be encoded"));
    }
    if (!out.commit())
        throw cannot(out.errorString());
}

} // namespace fl
