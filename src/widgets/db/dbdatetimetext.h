#pragma once

#include <QDateTime>
#include <QLineEdit>

namespace fl {

class DataSource;
class ErrorReport;
class FieldLink;

/// A read-only, greyed text box showing a date-time field of the current
/// row in the user's locale format (short date, time with seconds); empty
/// for a null value.
class DbDateTimeText : public QLineEdit {
    Q_OBJECT

public:
    explicit DbDateTimeText(QWidget* parent = nullptr);
    ~DbDateTimeText() override;

    void setDataSource(DataSource* source);
    void setFieldName(const QString& name);
    /// Where the editor's errors go (see FieldLink::setErrorReport).
    void setErrorReport(ErrorReport* report);

    /// The text shown for a date-time under the default locale.
    static QString localText(const QDateTime& dateTime);

private:
    FieldLink* m_link;
};

} // namespace fl
