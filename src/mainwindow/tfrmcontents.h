#pragma once

#include <QList>
#include <QWidget>

class QFrame;

namespace fl {

class ContentsLink;
class ErrorReport;
class HelpText;
class TfrmMain;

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
