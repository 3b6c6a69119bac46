#pragma once

#include <QWidget>

namespace fl {

/// The map page: the zones or regions of one area type over the country outlines.
class TfrmMap : public QWidget {
    Q_OBJECT

public:
    explicit TfrmMap(QWidget* parent = nullptr);
};

} // namespace fl
