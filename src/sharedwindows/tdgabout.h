#pragma once

#include <QDialog>
#include <QList>
#include <QString>

class QLabel;
class QListWidget;
class QPlainTextEdit;

namespace fl {

/// The About box of the System tab: the program's version and build, the Qt
/// version it runs with, the database in use, and the components it uses
/// with the text of each one's licence (built into the program).
class TdgAbout : public QDialog {
    Q_OBJECT

public:
    /// A component and the licence files (resources) that make up its text.
    struct Component {
        QString name;
        QString licence;
        QStringList files;
    };

    /// database: what the program works on, as the About box shows it.
    explicit TdgAbout(const QString& database, QWidget* parent = nullptr);

    static QList<Component> components();
    /// The whole licence text of a component: its files one after another.
    static QString licenceText(const Component& component);

    QLabel* lbFacts() const { return m_facts; }
    QListWidget* lbComponents() const { return m_components; }
    QPlainTextEdit* mmLicence() const { return m_licence; }

private:
    QLabel* m_facts;
    QListWidget* m_components;
    QPlainTextEdit* m_licence;
};

} // namespace fl
