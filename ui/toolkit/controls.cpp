#include "controls.h"

#include <QLineEdit>

#include "control_widgets.h"
#include "list_entry.h"
#include "qt_access.h"
#include "text_codec.h"

namespace {

// Where an entry that is shown cut keeps its whole Windows-1252 text.
constexpr int WHOLE_TEXT_ROLE = Qt::UserRole + 1;

ListWidget* listOf(const CListBox& box) {
    return qobject_cast<ListWidget*>(widgetOf(box));
}

ComboWidget* comboOf(const CComboBox& box) {
    return qobject_cast<ComboWidget*>(widgetOf(box));
}

}  // namespace

void CListBox::ResetContent() {
    if (ListWidget* list = listOf(*this)) {
        list->quietly([list] { list->clear(); });
    }
}

int CListBox::InsertString(int index, const char* text) {
    ListWidget* list = listOf(*this);
    if (list == nullptr || index < -1 || index > list->count()) {
        return LB_ERR;
    }
    const int at = index == -1 ? list->count() : index;
    const std::string_view whole(text);
    auto* item = new QListWidgetItem(toQString(shownEntryPart(whole)));
    if (entryIsCut(whole)) {
        // The whole text stays with the entry for GetText; only the cut one is laid out.
        item->setText(item->text() + toQString(LIST_ENTRY_CUT_MARK));
        item->setData(WHOLE_TEXT_ROLE,
                      QByteArray(whole.data(), static_cast<qsizetype>(whole.size())));
    }
    list->quietly([&] { list->insertItem(at, item); });
    return at;
}

int CListBox::GetCount() const {
    const ListWidget* list = listOf(*this);
    return list == nullptr ? 0 : list->count();
}

int CListBox::GetCurSel() const {
    const ListWidget* list = listOf(*this);
    if (list == nullptr) {
        return LB_ERR;
    }
    const QModelIndexList selected = list->selectionModel()->selectedIndexes();
    return selected.isEmpty() ? LB_ERR : selected.first().row();
}

int CListBox::SetCurSel(int index) {
    ListWidget* list = listOf(*this);
    if (list == nullptr || index < -1 || index >= list->count()) {
        return LB_ERR;
    }
    list->quietly([&] {
        if (index == -1) {
            list->clearSelection();
        } else {
            list->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
            list->scrollToItem(list->item(index));
        }
    });
    return index == -1 ? LB_ERR : index;
}

int CListBox::GetText(int index, std::string& text) const {
    text.clear();
    const ListWidget* list = listOf(*this);
    if (list == nullptr || index < 0 || index >= list->count()) {
        return LB_ERR;
    }
    const QListWidgetItem* item = list->item(index);
    const QVariant whole = item->data(WHOLE_TEXT_ROLE);
    if (whole.isValid()) {
        const QByteArray bytes = whole.toByteArray();
        text.assign(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    } else {
        text = toCp1252(item->text());
    }
    return static_cast<int>(text.size());
}

std::string CListBox::readText() const {
    // A list box's own text is that of its selected entry.
    std::string text;
    GetText(GetCurSel(), text);
    return text;
}

int CComboBox::FindStringExact(int startAfter, const char* text) const {
    const ComboWidget* combo = comboOf(*this);
    if (combo == nullptr || combo->count() == 0) {
        return CB_ERR;
    }
    const QString wanted = toQString(text);
    const int count = combo->count();
    const int first = startAfter < 0 || startAfter >= count ? 0 : startAfter + 1;
    for (int n = 0; n < count; ++n) {
        const int i = (first + n) % count;
        if (combo->itemText(i).compare(wanted, Qt::CaseInsensitive) == 0) {
            return i;
        }
    }
    return CB_ERR;
}

int CComboBox::DeleteString(int index) {
    ComboWidget* combo = comboOf(*this);
    if (combo == nullptr || index < 0 || index >= combo->count()) {
        return CB_ERR;
    }
    combo->keepingField([&] { combo->removeItem(index); });
    return combo->count();
}

int CComboBox::InsertString(int index, const char* text) {
    ComboWidget* combo = comboOf(*this);
    if (combo == nullptr || index < -1 || index > combo->count()) {
        return CB_ERR;
    }
    const int at = index == -1 ? combo->count() : index;
    combo->keepingField([&] { combo->insertItem(at, combo->filtered(toQString(text))); });
    return at;
}

int CComboBox::SetCurSel(int index) {
    ComboWidget* combo = comboOf(*this);
    if (combo == nullptr || index < -1 || index >= combo->count()) {
        return CB_ERR;
    }
    combo->setCurrentIndex(index);
    // Selecting the entry that is current already changes nothing in Qt; the field must
    // still show the entry's text.
    combo->setFieldText(index == -1 ? QString() : combo->itemText(index));
    return index == -1 ? CB_ERR : index;
}

int CComboBox::GetCount() const {
    const ComboWidget* combo = comboOf(*this);
    return combo == nullptr ? 0 : combo->count();
}

bool CComboBox::SetEditSel(int start, int end) {
    ComboWidget* combo = comboOf(*this);
    if (combo == nullptr) {
        return false;
    }
    QLineEdit* field = combo->lineEdit();
    const int length = static_cast<int>(field->text().size());
    if (start < 0) {
        field->deselect();
        return true;
    }
    const int from = std::min(start, length);
    const int to = end < 0 ? length : std::min(end, length);
    // setSelection puts the caret at its far end and scrolls it into view.
    field->setSelection(from, to - from);
    return true;
}

void CComboBox::LimitText(int maxChars) {
    if (ComboWidget* combo = comboOf(*this)) {
        combo->setLimit(maxChars);
    }
}

std::string CComboBox::readText() const {
    const ComboWidget* combo = comboOf(*this);
    return combo == nullptr ? std::string() : toCp1252(combo->lineEdit()->text());
}

void CComboBox::writeText(const char* text) {
    if (ComboWidget* combo = comboOf(*this)) {
        // Cut before converting: a term of the data can be far longer than a field can show.
        const std::string_view whole(text);
        combo->setFieldText(toQString(whole.substr(0, FIELD_TEXT_MAX)));
    }
}
