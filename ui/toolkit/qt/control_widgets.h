// The Qt widgets behind the list box and the combo box, with the behaviour that plain Qt
// widgets lack.
#pragma once

#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <span>
#include <string_view>

#include "controls.h"
#include "list_model.h"

class EditFilter;

// A list box. Changes made by program (quiet) raise no notification; a click on the empty
// area below the entries leaves the selection alone, as a list box does. Every click on an
// entry and every navigation key notifies a selection change, whether the selection changed
// or not; with the caret on an entry and nothing selected, the first navigation key selects
// the caret's entry (Home, Up and PageUp the first, End the last). Ctrl+Enter and F2 stand
// for a double click on the selected entry, and Ctrl+C asks the dialog to copy it. A right
// click changes nothing; the Menu key leaves the dialog to open its window menu, and keys
// with Alt go to the dialog unused. With the focus, a dotted frame marks the caret's entry,
// or the first line of an empty list; the caret's entry is filled only when selected. A
// screen reader hears of the caret's entry, and sees it focused, only while the list has the
// keyboard focus.
class ListWidget final : public QListView {
    Q_OBJECT
  public:
    explicit ListWidget(QWidget* parent);

    // Runs fill with notifications held back.
    template <class F>
    void quietly(F fill) {
        const bool was = quiet_;
        quiet_ = true;
        fill();
        quiet_ = was;
    }

    // The entries, as a list box numbers them.
    int count() const { return model_->count(); }
    QString entryText(int row) const { return model_->text(row); }
    int currentRow() const { return caretIndex().row(); }  // -1 without a caret
    // Moves the caret to row, changing the selection as how says.
    void setCurrentRow(int row, QItemSelectionModel::SelectionFlags how);
    void scrollToRow(int row);
    void insertEntry(int row, std::string_view shown);
    // Appends every entry: while the list is not painted they wait as appendLater's do.
    void appendEntries(std::span<const char* const> shown);
    void setAccessibleName(int row, const QString& name);

    // Entries added at the end while updates are off wait and then go in together, since a
    // list is filled with tens of thousands and one insertion of them all costs a fraction of
    // one insertion each. Whatever looks at the list, events included, first takes them in.
    int countWithPending() const { return count() + static_cast<int>(pending_.size()); }
    void appendLater(std::string_view shown) { pending_.push_back(shown); }
    void takePending();
    void clearWithPending();

  signals:
    void selectionChangedByUser();
    void doubleClickedByUser();
    void copyKeyPressed();

  protected:
    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    QModelIndex caretIndex() const {
        return currentIndex().isValid() ? currentIndex() : QModelIndex(caret_);
    }
    // Moves the selection for a navigation key; false for any other key.
    bool navigate(QKeyEvent* event);
    void notifySelection();

    ListModel* model_ = nullptr;
    bool quiet_ = false;
    EntryTexts pending_;
    // Set from a press on an entry to its release: the selection follows the mouse, and the
    // release notifies once.
    bool tracking_ = false;
    int notifiedRow_ = -1;  // the caret's row at the last notification
    // The caret while the list is without the keyboard focus. Qt's accessibility announces the
    // current index as focused whatever has the focus, so the list has a current index only
    // while it has the focus; the caret waits here in between, following insertions.
    QPersistentModelIndex caret_;
    bool takingFocus_ = false;  // set inside focusInEvent
};

// A drop-down combo box with an edit field. The field takes only Windows-1252 text, in
// lower case when asked, and at most limit() characters of typing and pasting. While the
// list is open the field follows its highlighted entry; a chosen entry's text is selected.
// An empty list still drops down, empty.
class ComboWidget final : public QComboBox {
    Q_OBJECT
  public:
    ComboWidget(bool lowercase, QWidget* parent);

    QString filtered(const QString& text) const;

    void setLimit(int maxChars);  // 0: no limit
    // Sets the field's text by program; a text longer than the limit is kept whole.
    void setFieldText(const QString& text);
    // Replaces the field's text as a paste over all of it does: through the filter and the
    // limit.
    void pasteFieldText(const QString& text);

    void showPopup() override;

    // Runs change on the list while keeping the field's text, caret and selection: changing
    // the list by program never changes the field.
    template <class F>
    void keepingField(F change) {
        const QString text = lineEdit()->text();
        const int cursor = lineEdit()->cursorPosition();
        const int selStart = lineEdit()->selectionStart();
        const int selLength = lineEdit()->selectionLength();
        change();
        if (lineEdit()->text() != text) {
            setFieldText(text);
            if (selStart >= 0) {
                lineEdit()->setSelection(selStart, selLength);
            } else {
                lineEdit()->setCursorPosition(cursor);
            }
        }
    }

  private:
    // Typing stops at the limit; a longer text set by program may shrink but not grow.
    void fitLimit();

    EditFilter* filter_;
    int limit_ = 0;
    QWidget* emptyList_ = nullptr;  // dropped down in place of an empty list
};
