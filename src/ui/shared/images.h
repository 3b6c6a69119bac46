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
/// index, all of one size. Each picture comes from the desktop's icon theme
/// where it has one, else from the program's own drawing.
class ImageList {
public:
    explicit ImageList(int size)
        : m_size(size) {}

    QSize size() const { return {m_size, m_size}; }
    QIcon icon(ImageIndex index) const;
    QIcon icon(int index) const;
    int count() const { return static_cast<int>(ImageIndex::Count); }

private:
    int m_size;
};

/// The shared 16 by 16 and 32 by 32 lists.
const ImageList& Images16();
const ImageList& Images32();

} // namespace fl
