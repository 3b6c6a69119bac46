#include "widgets/db/griddelegate.h"

#include "widgets/db/datasetmodel.h"

#include "core/error.h"
#include "data/dataset.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>

namespace fl {

namespace {

const char* const initialChoice = "initialChoice";
const char* const filled = "filledFromCell";

const DataSetModel* dataSetModel(const QModelIndex& index) {
    return qobject_cast<const DataSetModel*>(index.model());
}

int textLimit(const DataSetModel* model, int column) {
    const DataSet* ds = model ? model->dataSet() : nullptr;
    const int field = model ? model->fieldOf(column) : -1;
    if (!ds || field < 0)
        return 0;
    const FieldDef& def = ds->fieldDef(field);
    return def.type == FieldType::Text ? def.size : 0;
}

} // namespace

GridDelegate::GridDelegate(QObject* parent)
    : QStyledItemDelegate(parent) {}

QWidget* GridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const {
    QWidget* editor = nullptr;
    const DataSetModel* model = dataSetModel(index);
    if (model && model->isLookupColumn(index.column())) {
        auto* list = new QComboBox(parent);
        list->setObjectName(QStringLiteral("lookupEditor"));
        list->addItem(QString(), QVariantList()); // no choice: an empty cell
        for (const LookupChoice& choice : model->lookupChoices(index.column()))
            list->addItem(choice.text, choice.keys);
        // A choice from the list is a finished edit of the cell.
        connect(list, &QComboBox::activated, this, [this, list] {
            auto* self = const_cast<GridDelegate*>(this);
            emit self->editorChanged();
            emit self->commitData(list);
        });
        editor = list;
    } else {
        auto* line = new QLineEdit(parent);
        line->setFrame(false);
        // A text field takes no more characters than its column holds.
        if (const int limit = textLimit(model, index.column()); limit > 0)
            line->setMaxLength(limit);
        connect(line, &QLineEdit::textEdited, this,
                [this] { emit const_cast<GridDelegate*>(this)->editorChanged(); });
        editor = line;
    }
    Q_UNUSED(option);
    m_openEditor = editor;
    m_openIndex = index;
    return editor;
}

void GridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    // Views call this again whenever the row changes (the state of the data
    // set, another field); the editor keeps what the user typed.
    if (editor->property(filled).toBool())
        return;
    editor->setProperty(filled, true);
    if (auto* list = qobject_cast<QComboBox*>(editor)) {
        const QVariantList keys = index.data(DataSetModel::LookupKeysRole).toList();
        int found = 0;
        for (int i = 1; i < list->count(); ++i)
            if (list->itemData(i).toList() == keys) {
                found = i;
                break;
            }
        list->setCurrentIndex(found);
        // Keys that are in no lookup row (a mix no longer defined) show the
        // empty entry; they are kept unless the user picks another entry.
        list->setProperty(initialChoice, found);
        return;
    }
    if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        line->setText(index.data(Qt::EditRole).toString());
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void GridDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                const QModelIndex& index) const {
    if (auto* list = qobject_cast<QComboBox*>(editor)) {
        if (list->currentIndex() == list->property(initialChoice).toInt())
            return;
        QVariantList keys = list->currentData().toList();
        if (list->currentIndex() <= 0) {
            // The empty entry clears the key fields.
            const int count = index.data(DataSetModel::LookupKeysRole).toList().size();
            keys.clear();
            for (int i = 0; i < count; ++i)
                keys.append(QVariant());
        }
        model->setData(index, keys, DataSetModel::LookupKeysRole);
        return;
    }
    if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        try {
            // False: refused and already reported (a model with an error report).
            if (!model->setData(index, line->text(), Qt::EditRole))
                emit const_cast<GridDelegate*>(this)->editRefused(QString());
        } catch (const DbError&) {
            throw; // the engine refused a store: the general error report's
        } catch (const Error& refused) {
            emit const_cast<GridDelegate*>(this)->editRefused(refused.message());
        }
        return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}

bool GridDelegate::eventFilter(QObject* object, QEvent* event) {
    auto* list = qobject_cast<QComboBox*>(object);
    if (list && event->type() == QEvent::KeyPress && !(list->view() && list->view()->isVisible())) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool rowKey = key->key() == Qt::Key_Up || key->key() == Qt::Key_Down ||
                            key->key() == Qt::Key_PageUp || key->key() == Qt::Key_PageDown;
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
        if (rowKey && modifiers == Qt::NoModifier) {
            // The view is the viewport's parent; the editor goes first, so
            // that the key moves the view's current cell.
            QWidget* view = list->parentWidget() ? list->parentWidget()->parentWidget() : nullptr;
            emit closeEditor(list, QAbstractItemDelegate::NoHint);
            if (view) {
                QKeyEvent moved(QEvent::KeyPress, key->key(), key->modifiers());
                QCoreApplication::sendEvent(view, &moved);
            }
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

void GridDelegate::destroyEditor(QWidget* editor, const QModelIndex& index) const {
    if (m_openEditor == editor)
        m_openEditor = nullptr;
    QStyledItemDelegate::destroyEditor(editor, index);
}

} // namespace fl
