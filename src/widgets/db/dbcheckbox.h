#pragma once

#include <QCheckBox>

namespace fl {

class DataSource;
class ErrorReport;
class FieldLink;

/// A check box bound to a boolean field of the current row: a tick by the
/// user puts the row in edit state and stores true, clearing it false, in
/// the field at once (the row itself is stored when it is left or posted).
/// A null value shows as cleared.
class DbCheckBox : public QCheckBox {
    Q_OBJECT

public:
    explicit DbCheckBox(const QString& text = {}, QWidget* parent = nullptr);
    ~DbCheckBox() override;

    void setDataSource(DataSource* source);
    void setFieldName(const QString& name);
    /// Where the editor's errors go (see FieldLink::setErrorReport).
    void setErrorReport(ErrorReport* report);
    FieldLink* link() const { return m_link; }

private:
    FieldLink* m_link;
};

} // namespace fl
