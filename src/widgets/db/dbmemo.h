#pragma once

#include <QPlainTextEdit>

namespace fl {

class DataSource;
class ErrorReport;
class FieldLink;

/// A multi-line text box bound to a text or memo field of the current row:
/// the first change puts the row in edit state; the text is written into
/// the field when the focus leaves the box and before the row is stored.
class DbMemo : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit DbMemo(QWidget* parent = nullptr);
    ~DbMemo() override;

    void setDataSource(DataSource* source);
    void setFieldName(const QString& name);
    /// Where the editor's errors go (see FieldLink::setErrorReport).
    void setErrorReport(ErrorReport* report);
    FieldLink* link() const { return m_link; }

protected:
    void focusOutEvent(QFocusEvent* event) override;

private:
    void showValue(const QVariant& value);

    FieldLink* m_link;
    bool m_showing = false;
};

} // namespace fl
