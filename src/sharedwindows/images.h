#pragma once

#include <QIcon>
#include <QSize>

namespace fl {

/// The pictures of the shared icon lists, by index.
enum class ImageIndex {
    InheritScenario,
    EditScenario,
    DeleteScenario,
    CalculateScenarios,
    ScenarioWithChildren, ///< tree node: a scenario others inherit from
    ScenarioLeaf,         ///< tree node: a scenario without children
    EditMix,
    SelectAreas,
    SelectScenarios,
    ExportCsv,
    Exit,
    Home,
    Count
};

/// An icon list: the action, tab and tree-node icons the windows take by
/// index, all of one size and of one visual family. The pictures come from
/// the desktop's icon theme when it has every one of them; otherwise all are
/// the program's own drawings, so that a theme with gaps never mixes two
/// families in one window.
class ImageList {
public:
    explicit ImageList(int size)
        : m_size(size) {}

    QSize size() const { return {m_size, m_size}; }
    QIcon icon(ImageIndex index) const;
    /// A null icon out of range.
    QIcon icon(int index) const;
    int count() const { return static_cast<int>(ImageIndex::Count); }

    /// Whether the pictures come from the desktop's icon theme (else drawn).
    static bool fromTheme();
    /// The theme's name of a picture ("document-new").
    static QString themeName(ImageIndex index);
    /// The program's own drawing of a picture, at both list sizes.
    static QIcon drawnIcon(ImageIndex index);

private:
    int m_size;
};

/// The shared 16 by 16 and 32 by 32 lists.
const ImageList& Images16();
const ImageList& Images32();

/// The program's own icon (data/desktop/furrowline.svg, built in), drawn at
/// the sizes title bars, task bars and the About box take; every window
/// carries it once the application has it (QApplication::setWindowIcon).
QIcon programIcon();

} // namespace fl
