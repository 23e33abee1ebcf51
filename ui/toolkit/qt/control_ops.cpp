// The list box's and the combo box's operations on their Qt widgets.
#include <QLineEdit>

#include "backend.h"
#include "control_widgets.h"
#include "qt_window.h"
#include "text_codec.h"

namespace {

// The list with any entries still waiting taken in; see ListWidget::appendLater.
ListWidget* listOf(HWND window) {
    // qobject_cast gives null for a widget of another class; the operations below then do nothing
    // or return their empty result.
    auto* list = qobject_cast<ListWidget*>(widgetOf(window));
    if (list != nullptr) {
        list->takePending();
    }
    return list;
}

ComboWidget* comboOf(HWND window) {
    return qobject_cast<ComboWidget*>(widgetOf(window));
}

}  // namespace

void backend::listReset(HWND window) {
    if (auto* list = qobject_cast<ListWidget*>(widgetOf(window))) {
        // Does not go through listOf, which would first take in waiting entries that are about to
        // be dropped anyway.
        list->clearWithPending();
    }
}

void backend::listInsert(HWND window, int index, const char* shown) {
    auto* list = qobject_cast<ListWidget*>(widgetOf(window));
    if (list == nullptr) {
        return;
    }
    // While updates are switched off, an entry meant for the very end is only queued, and the next
    // operation that goes through listOf takes the queue in. The comparison has to count queued
    // entries too: with 3 in the list and 2 waiting, index 5 is the end.
    if (!list->updatesEnabled() && index == list->countWithPending()) {
        list->appendLater(shown);
        return;
    }
    list->insertEntry(index, shown);
}

void backend::listAppend(HWND window, std::span<const char* const> shown) {
    auto* list = qobject_cast<ListWidget*>(widgetOf(window));
    if (list == nullptr) {
        return;
    }
    list->appendEntries(shown);
}

void backend::listSelect(HWND window, int index) {
    ListWidget* list = listOf(window);
    if (list == nullptr) {
        return;
    }
    list->quietly([&] {
        // A negative index means that no entry is to be selected.
        if (index < 0) {
            list->clearSelection();
        } else {
            list->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
            list->scrollToRow(index);
        }
    });
}

void backend::listNameEntry(HWND window, int index, const char* name) {
    // listOf matters here: an entry that is still waiting has no row to name until the queue is
    // taken in.
    if (ListWidget* list = listOf(window)) {
        list->setAccessibleName(index, toQString(name));
    }
}

int backend::listSelection(HWND window) {
    const ListWidget* list = listOf(window);
    if (list == nullptr) {
        return -1;
    }
    // Asks the selection model and not for the current row, because Qt keeps a current row after
    // clearSelection; it would still name an entry after listSelect with -1.
    const QModelIndexList selected = list->selectionModel()->selectedIndexes();
    return selected.isEmpty() ? -1 : selected.first().row();
}

int backend::comboCount(HWND window) {
    const ComboWidget* combo = comboOf(window);
    return combo == nullptr ? 0 : combo->count();
}

std::string backend::comboEntry(HWND window, int index) {
    const ComboWidget* combo = comboOf(window);
    // Qt returns an empty text for an index out of range, so that case looks the same as a missing
    // combo box.
    return combo == nullptr ? std::string() : toCp1252(combo->itemText(index));
}

int backend::comboFindExact(HWND window, int startAfter, const char* text) {
    const ComboWidget* combo = comboOf(window);
    if (combo == nullptr || combo->count() == 0) {
        return -1;
    }
    const QString wanted = toQString(text);
    const int count = combo->count();
    // The search begins after startAfter and wraps round, so that entry itself is tried last. With
    // 5 entries and startAfter 3 the order is 4, 0, 1, 2, 3; with startAfter 4, first is 5 and the
    // modulo below turns it into 0. A negative or too large startAfter begins at 0.
    const int first = startAfter < 0 || startAfter >= count ? 0 : startAfter + 1;
    for (int n = 0; n < count; ++n) {
        const int i = (first + n) % count;
        // The whole text must match, but upper and lower case count as equal.
        if (combo->itemText(i).compare(wanted, Qt::CaseInsensitive) == 0) {
            return i;
        }
    }
    return -1;
}

void backend::comboInsert(HWND window, int index, const char* text) {
    if (ComboWidget* combo = comboOf(window)) {
        // Left to itself, Qt makes the first entry put into an empty combo box current and shows
        // it in the field, over what was typed there; hence keepingField.
        combo->keepingField([&] { combo->insertItem(index, combo->filtered(toQString(text))); });
    }
}

void backend::comboDelete(HWND window, int index) {
    if (ComboWidget* combo = comboOf(window)) {
        // Removing the current entry makes Qt choose another one, which would change the field as
        // well.
        combo->keepingField([&] { combo->removeItem(index); });
    }
}

void backend::comboSelect(HWND window, int index) {
    ComboWidget* combo = comboOf(window);
    if (combo == nullptr) {
        return;
    }
    combo->setCurrentIndex(index);
    // Selecting the entry that is current already changes nothing in Qt; the field must
    // still show the entry's text.
    combo->setFieldText(index == -1 ? QString() : combo->itemText(index));
}

void backend::comboSetEditSel(HWND window, int start, int end) {
    ComboWidget* combo = comboOf(window);
    if (combo == nullptr) {
        return;
    }
    QLineEdit* field = combo->lineEdit();
    // A negative start removes the selection. Otherwise end is exclusive, and setSelection wants a
    // length: start 2 and end 5 select 3 characters.
    if (start < 0) {
        field->deselect();
        return;
    }
    // setSelection puts the caret at its far end and scrolls it into view.
    field->setSelection(start, end - start);
}

void backend::comboLimitText(HWND window, int maxChars) {
    if (ComboWidget* combo = comboOf(window)) {
        combo->setLimit(maxChars);
    }
}

void backend::comboPasteField(HWND window, const char* text) {
    if (ComboWidget* combo = comboOf(window)) {
        combo->pasteFieldText(toQString(text));
    }
}
