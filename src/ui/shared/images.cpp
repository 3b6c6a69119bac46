/*
 * Turns a picture index into a QIcon. sourceOf maps the index to an icon-theme name and a standard
 * icon of the Qt style; icon() asks the theme first and uses the style's icon where the theme
 * lacks the name. The two shared lists give the same icons and differ only in the size they
 * report.
 */
#include "ui/shared/images.h"

#include <QApplication>
#include <QStyle>

namespace fl {

namespace {

struct ImageSource {
    const char* themeName;
    QStyle::StandardPixmap fallback;
};

ImageSource sourceOf(ImageIndex index) {
    switch (index) {
    case ImageIndex::InheritScenario:
        return {"document-new", QStyle::SP_FileDialogNewFolder};
    case ImageIndex::EditScenario:
        return {"document-edit", QStyle::SP_FileDialogDetailedView};
    case ImageIndex::DeleteScenario:
        return {"edit-delete", QStyle::SP_TrashIcon};
    case ImageIndex::CalculateScenarios:
        return {"system-run", QStyle::SP_MediaPlay};
    case ImageIndex::ScenarioWithChildren:
        return {"folder", QStyle::SP_DirIcon};
    case ImageIndex::ScenarioLeaf:
        return {"text-x-generic", QStyle::SP_FileIcon};
    case ImageIndex::EditMix:
        return {"document-properties", QStyle::SP_FileDialogContentsView};
    case ImageIndex::SelectAreas:
        return {"view-filter", QStyle::SP_FileDialogListView};
    case ImageIndex::SelectScenarios:
        return {"view-list-tree", QStyle::SP_FileDialogListView};
    case ImageIndex::ExportCsv:
        return {"document-save-as", QStyle::SP_DialogSaveButton};
    case ImageIndex::Exit:
        return {"application-exit", QStyle::SP_DialogCloseButton};
    case ImageIndex::Home:
        return {"go-home", QStyle::SP_DirHomeIcon};
    case ImageIndex::Count:
        break;
    }
    // Reached for Count or a value outside the enum; SP_CustomBase marks "no picture", which
    // icon() turns into an empty icon.
    return {"", QStyle::SP_CustomBase};
}

} // namespace

QIcon ImageList::icon(ImageIndex index) const {
    const ImageSource source = sourceOf(index);
    if (source.fallback == QStyle::SP_CustomBase)
        return {};
    QIcon fallback;
    // The style belongs to a running application; without one the fallback stays empty.
    if (qApp)
        fallback = QApplication::style()->standardIcon(source.fallback);
    return QIcon::fromTheme(QString::fromLatin1(source.themeName), fallback);
}

QIcon ImageList::icon(int index) const {
    // Checked before the cast: Home is 11 and count() is 12, so 12 and -1 both give an empty icon.
    if (index < 0 || index >= count())
        return {};
    return icon(static_cast<ImageIndex>(index));
}

const ImageList& Images16() {
    static const ImageList list(16);
    return list;
}

const ImageList& Images32() {
    static const ImageList list(32);
    return list;
}

} // namespace fl
