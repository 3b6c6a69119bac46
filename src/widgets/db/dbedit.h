#pragma once

#include <QLineEdit>

namespace fl {

class DataSource;
class ErrorReport;
class FieldLink;

/// A line edit bound to a field of the current row: shows the value's plain
/// text, puts the row in edit state at the first keystroke, and writes the
/// text into the field (by the field's type) when editing finishes (Return,
/// the focus leaving) and before the row is stored. Read-only while the
/// field or the data set takes no edits.
class DbEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit DbEdit(QWidget* parent = nullptr);
    ~DbEdit() override;

    void setDataSource(DataSource* source);
    void setFieldName(const QString& name);
    /// Where the editor's errors go (see FieldLink::setErrorReport).
    void setErrorReport(ErrorReport* report);
    FieldLink* link() const { return m_link; }

private:
    void showValue(const QVariant& value);

    FieldLink* m_link;
};

} // namespace fl
