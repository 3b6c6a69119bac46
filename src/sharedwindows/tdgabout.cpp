/*
 * Lays out the About dialog in its constructor: a table of facts on top, below it a list of
 * components over a viewer for their licences. Choosing a row looks up the same index in
 * components(), and licenceText reads that entry's files from the built-in resources into the
 * viewer. The list is filled in the order of components(), and this shared order is what ties a
 * row to its licence.
 */
#include "sharedwindows/tdgabout.h"

#include "core/tappinfo.h"
#include "sharedwindows/sharedwindowtexts.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

#ifndef FL_BUILD_DESCRIPTION
// Lets the file compile when the build does not define a description.
#define FL_BUILD_DESCRIPTION ""
#endif

namespace fl {

namespace {

// The facts label shows rich text, so both parts are escaped: a database name containing "<" or
// "&" appears as typed and cannot break the table.
QString factLine(const QString& label, const QString& value) {
    return QStringLiteral("<tr><td><b>%1:</b>&nbsp;&nbsp;</td><td>%2</td></tr>")
        .arg(label.toHtmlEscaped(), value.toHtmlEscaped());
}

} // namespace

// The list is built anew on each call, with the Qt version found at run time. The order of the
// files within an entry is the order in which their texts are shown.
QList<TdgAbout::Component> TdgAbout::components() {
    // The resources are the files of data/licences (see its README).
    const QString lgpl = QStringLiteral(":/licences/LGPL-3.txt");
    // The LGPL 3 builds on the terms of the GPL 3, so the Qt entry carries both texts.
    const QString gpl = QStringLiteral(":/licences/GPL-3.txt");
    return {
        {QStringLiteral("Qt %1 (Core, GUI, Widgets, SQL, SVG)")
             .arg(QString::fromLatin1(qVersion())),
         QStringLiteral("GNU Lesser General Public License 3"),
         {lgpl, gpl, QStringLiteral(":/licences/qtsvg.txt")}},
        {QStringLiteral("Qt Charts"),
         QStringLiteral("GNU General Public License 3"),
         {QStringLiteral(":/licences/qtcharts.txt"), gpl}},
        {QStringLiteral("libsodium"),
         QStringLiteral("ISC licence"),
         {QStringLiteral(":/licences/libsodium.txt")}},
        {QStringLiteral("SQLite"),
         QStringLiteral("public domain"),
         {QStringLiteral(":/licences/sqlite.txt")}},
        {QStringLiteral("PostgreSQL client library (libpq)"),
         QStringLiteral("PostgreSQL licence"),
         {QStringLiteral(":/licences/libpq.txt")}},
        {QStringLiteral("Natural Earth country outlines"),
         QStringLiteral("public domain"),
         {QStringLiteral(":/licences/naturalearth.txt")}},
    };
}

// A file that cannot be opened adds nothing, so the result may be shorter or empty without an
// error. The line of 72 equals signs stands only between two texts; a component with a single file
// shows none.
QString TdgAbout::licenceText(const Component& component) {
    QStringList parts;
    for (const QString& name : component.files) {
        QFile file(name);
        if (file.open(QIODevice::ReadOnly))
            parts.append(QString::fromUtf8(file.readAll()));
    }
    return parts.join(QStringLiteral("\n\n%1\n\n").arg(QString(72, QLatin1Char('='))));
}

TdgAbout::TdgAbout(const QString& database, QWidget* parent)
    : QDialog(parent)
    , m_facts(new QLabel(this))
    , m_components(new QListWidget(this))
    , m_licence(new QPlainTextEdit(this)) {
    setObjectName(QStringLiteral("dgAbout"));
    setWindowTitle(sharedwindowtexts::aboutTitle);
    resize(760, 560);

    auto* icon = new QLabel(this);
    // This takes the icon set on the application, so that has to be set before the dialog is
    // built.
    icon->setPixmap(QApplication::windowIcon().pixmap(64, 64));
    icon->setAlignment(Qt::AlignTop);
    const QString title = sharedwindowtexts::programName;
    m_facts->setObjectName(QStringLiteral("lbFacts"));
    m_facts->setTextFormat(Qt::RichText);
    m_facts->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The running Qt version comes from qVersion() and the built one from QT_VERSION_STR. When
    // they are equal a single number is shown, otherwise both.
    m_facts->setText(
        QStringLiteral("<p style='font-size:large'><b>%1</b></p><table>")
            .arg(title.toHtmlEscaped()) +
        factLine(sharedwindowtexts::aboutVersion, AppInfo.Version) +
        factLine(sharedwindowtexts::aboutBuild, QString::fromUtf8(FL_BUILD_DESCRIPTION)) +
        factLine(sharedwindowtexts::aboutQtVersion,
                 sharedwindowtexts::aboutQtVersions(QString::fromLatin1(qVersion()),
                                                    QStringLiteral(QT_VERSION_STR))) +
        factLine(sharedwindowtexts::aboutDatabase, database) + QStringLiteral("</table>"));
    auto* top = new QHBoxLayout;
    top->addWidget(icon);
    top->addWidget(m_facts, 1);

    auto* heading = new QLabel(sharedwindowtexts::aboutComponents, this);
    m_components->setObjectName(QStringLiteral("lbComponents"));
    // Drops the colon that ends the visible heading, so that assistive tools read out a plain name
    // for the list.
    m_components->setAccessibleName(QString(sharedwindowtexts::aboutComponents).chopped(1));
    for (const Component& component : components()) {
        // Constructing the item with the list as its parent appends it and gives the list its
        // ownership.
        auto* item = new QListWidgetItem(
            QStringLiteral("%1 – %2").arg(component.name, component.licence), m_components);
        // The tooltip repeats the entry in full for when the list is too narrow to show it.
        item->setToolTip(item->text());
    }
    m_licence->setObjectName(QStringLiteral("mmLicence"));
    m_licence->setReadOnly(true);
    // Licence texts bring their own line breaks and indentation; without wrapping and in a fixed
    // font their layout is kept.
    m_licence->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_licence->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // The row is -1 when nothing is current, which clears the viewer. The connection must exist
    // before the first row is selected below, because that selection is what fills the viewer on
    // opening.
    connect(m_components, &QListWidget::currentRowChanged, this, [this](int row) {
        const QList<Component> all = components();
        m_licence->setPlainText(row >= 0 && row < all.size() ? licenceText(all[row]) : QString());
    });
    auto* split = new QSplitter(Qt::Vertical, this);
    split->addWidget(m_components);
    split->addWidget(m_licence);
    // Extra height goes to the licence text, at index 1, rather than to the list. The sizes that
    // follow set the initial proportion of the two.
    split->setStretchFactor(1, 1);
    split->setSizes({130, 300});
    m_components->setCurrentRow(0);

    auto* buttons = new QDialogButtonBox(this);
    // A button with the reject role makes the box emit rejected, which closes the dialog. Being
    // the default, it also responds to Enter.
    QPushButton* close =
        buttons->addButton(sharedwindowtexts::aboutClose, QDialogButtonBox::RejectRole);
    close->setDefault(true);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(heading);
    layout->addWidget(split, 1);
    layout->addWidget(buttons);
}

} // namespace fl
