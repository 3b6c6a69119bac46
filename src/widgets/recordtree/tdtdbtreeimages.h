#pragma once

#include <functional>

namespace fl {

/// The image indexes (into the view's image list) of the nodes: one pair for
/// nodes with children and one for nodes without, each for the normal and
/// the selected look. -1 (no image) until set.
class TDTDBTreeImages {
public:
    /// changed: what the view does when an index changes (repaint).
    explicit TDTDBTreeImages(std::function<void()> changed = {})
        : m_changed(std::move(changed)) {}

    int HasChildrenImageIndex() const { return m_hasChildren; }
    void setHasChildrenImageIndex(int index) { assign(m_hasChildren, index); }
    int NoChildrenImageIndex() const { return m_noChildren; }
    void setNoChildrenImageIndex(int index) { assign(m_noChildren, index); }
    int HasChildrenSelectedIndex() const { return m_hasChildrenSelected; }
    void setHasChildrenSelectedIndex(int index) { assign(m_hasChildrenSelected, index); }
    int NoChildrenSelectedIndex() const { return m_noChildrenSelected; }
    void setNoChildrenSelectedIndex(int index) { assign(m_noChildrenSelected, index); }

private:
    void assign(int& setting, int index) {
        if (setting == index)
            return;
        setting = index;
        if (m_changed)
            m_changed();
    }

    std::function<void()> m_changed;
    int m_hasChildren = -1;
    int m_noChildren = -1;
    int m_hasChildrenSelected = -1;
    int m_noChildrenSelected = -1;
};

} // namespace fl
