/*
 * Shows a date-time field as locale text in a box that takes no typing: a FieldLink passes values
 * through localText(), and the callback for reading back just returns an invalid QVariant.
 */
#include "widgets/db/dbdatetimetext.h"

#include "widgets/db/fieldlink.h"

#include <QLocale>

namespace fl {

namespace {

// The locale's long time format without its time zone: stored times are
// local wall times, so a zone name would add nothing.
QString timeWithSeconds(const QLocale& locale) {
    const QString format = locale.timeFormat(QLocale::LongFormat);
    QString result;
    bool quoted = false;
    for (const QChar c : format) {
        // A doubled quote flips the flag twice, so it leaves the state as it was.
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        // A t inside quotes is literal text and stays; outside them it stands for the zone. For
        // example, "h:mm:ss AP t" becomes "h:mm:ss AP " here, and simplified() then drops the
        // trailing space.
        if (!quoted && c == QLatin1Char('t'))
            continue;
        result.append(c);
    }
    return result.simplified();
}

} // namespace

DbDateTimeText::DbDateTimeText(QWidget* parent)
    : QLineEdit(parent)
    , m_link(new FieldLink(
          [this](const QVariant& value) {
              setText(value.isValid() ? localText(value.toDateTime()) : QString());
          },
          [] { return QVariant(); }, this)) {
    setReadOnly(true);
    setFocusPolicy(Qt::NoFocus);
    QPalette greyed = palette();
    greyed.setColor(QPalette::Base, greyed.color(QPalette::Window));
    greyed.setColor(QPalette::Text, greyed.color(QPalette::Disabled, QPalette::Text));
    setPalette(greyed);
}

DbDateTimeText::~DbDateTimeText() {
    m_link->unbind();
}

void DbDateTimeText::setDataSource(DataSource* source) {
    m_link->setDataSource(source);
}

void DbDateTimeText::setFieldName(const QString& name) {
    m_link->setFieldName(name);
}

void DbDateTimeText::setErrorReport(ErrorReport* report) {
    m_link->setErrorReport(report);
}

QString DbDateTimeText::localText(const QDateTime& dateTime) {
    // A valid variant can still convert to an invalid date-time; that shows as empty too.
    if (!dateTime.isValid())
        return {};
    const QLocale locale;
    return locale.toString(dateTime.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
           locale.toString(dateTime.time(), timeWithSeconds(locale));
}

} // namespace fl
