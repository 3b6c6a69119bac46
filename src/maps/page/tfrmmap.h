#pragma once

#include <QWidget>

namespace fl {

class ErrorReport;
class Messages;
class TdmIrrigation;

/// The map page: the zones or regions of one area type over the country outlines.
class TfrmMap : public QWidget {
    Q_OBJECT

public:
    TfrmMap(TdmIrrigation& irrigation, Messages& messages, ErrorReport& errorReport,
            QWidget* parent = nullptr);

    /// The page's tab became the current one (also the first time it shows).
    void pageBroughtForward();
};

} // namespace fl
