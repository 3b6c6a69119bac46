#pragma once

#include <QLabel>
#include <QList>
#include <QWidget>

class QFrame;

namespace fl {

class ErrorReport;
class HelpText;
class TfrmMain;

/// A link of the contents page: underlined, in the link colour; red while
/// the pointer is over it.
class ContentsLink : public QLabel {
    Q_OBJECT

public:
    explicit ContentsLink(const QString& text, QWidget* parent = nullptr);

    /// The link colour (the palette's link colour).
    static QColor linkColour();
    QColor textColour() const;

signals:
    void entered();
    void left();
    /// A mouse button was pressed or released on the link.
    void mouseUpDown();
    /// A click: pressed and released on the link.
    void clicked();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool m_pressed = false;
};

/// The contents page of the Home tab: 420 by 772 pixels, white, with links
/// that take the user to a tab, a sub-tab or an inner page of the irrigation
/// data frame, each followed by its help text. Moving onto a link turns it
/// red and the application's pointer into the hand; leaving it, pressing or
/// releasing a mouse button on it, and the panel gaining or losing the focus
/// bring back the link colour and the normal pointer.
class TfrmContents : public QWidget {
    Q_OBJECT

public:
    enum Link {
        lbScenarios,
        lbSList,
        lbSCropMixes,
        lbSResults,
        lbMaps,
        lbIData,
        lbEvap,
        lbRain,
        lbCropF,
        lbCropM,
        lbIZones,
        LinkCount
    };

    TfrmContents(TfrmMain& main, ErrorReport& errorReport, QWidget* parent = nullptr);
    ~TfrmContents() override;

    ContentsLink* link(Link which) const { return m_links[which]; }
    /// The help texts in page order, the navy introduction first.
    const QList<HelpText*>& helpTexts() const { return m_helpTexts; }
    QFrame* panContents() const { return m_panContents; }

    /// Navigation by link. Throws InvalidTypeError when the irrigation data
    /// frame's pcZoneData is not a tab control.
    void lbClick(Link which);

private:
    void lbMouseEnter(ContentsLink* link);
    void lbMouseLeave(ContentsLink* link);
    void lbMouseUpDown(ContentsLink* link);
    void panContentsInOut();
    void showInnerPage(int position);
    void setHandPointer();
    void setNormalPointer();

    TfrmMain& m_main;
    ErrorReport& m_errorReport;
    QFrame* m_panContents;
    ContentsLink* m_links[LinkCount] = {};
    QList<HelpText*> m_helpTexts;
    bool m_handPointer = false;
};

} // namespace fl
