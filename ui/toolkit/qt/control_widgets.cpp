#include "control_widgets.h"

#include <QAccessible>
#include <QContextMenuEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <algorithm>
#include <cstring>

#include "edit_filter.h"

namespace {

// Paints an entry without the style's focus cue, which some styles draw as a tinted fill
// across the entry: the list draws its own dotted frame around the caret's entry instead.
class EntryDelegate final : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem plain(option);
        plain.state &= ~QStyle::State_HasFocus;
        QStyledItemDelegate::paint(painter, plain, index);
    }
};

}  // namespace

ListWidget::ListWidget(QWidget* parent) : QListView(parent) {
    // Made once every member is: adopting it as a child already sends this an event.
    model_ = new ListModel(this);
    setModel(model_);
    setItemDelegate(new EntryDelegate(this));
    // Uniform sizes let a list of 30,000 entries fill in a few milliseconds instead of
    // measuring each entry in the next layout pass.
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Other changes by the user (typing a letter selects the next entry that begins with
    // it) notify as they happen.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (!quiet_ && !tracking_) {
            notifySelection();
        }
    });
}

void ListWidget::mousePressEvent(QMouseEvent* event) {
    if (!indexAt(event->position().toPoint()).isValid()) {
        setFocus(Qt::MouseFocusReason);
        event->accept();
        return;
    }
    if (event->button() != Qt::LeftButton) {
        // Only the left button chooses an entry.
        setFocus(Qt::MouseFocusReason);
        event->accept();
        return;
    }
    tracking_ = true;
    QListView::mousePressEvent(event);
}

void ListWidget::mouseReleaseEvent(QMouseEvent* event) {
    QListView::mouseReleaseEvent(event);
    if (tracking_ && event->button() == Qt::LeftButton) {
        tracking_ = false;
        if (!quiet_ && !selectedIndexes().isEmpty()) {
            notifySelection();
        }
    }
}

void ListWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    QListView::mouseDoubleClickEvent(event);
    // The second press of a double click says nothing, unless it landed on another entry
    // than the first click notified.
    if (tracking_) {
        tracking_ = false;
        if (!quiet_ && !selectedIndexes().isEmpty() && currentRow() != notifiedRow_) {
            notifySelection();
        }
    }
    if (event->button() == Qt::LeftButton && indexAt(event->position().toPoint()).isValid()) {
        emit doubleClickedByUser();
    }
}

ComboWidget::ComboWidget(bool lowercase, QWidget* parent) : QComboBox(parent) {
    setEditable(true);
    // The program keeps the list itself; Enter must not add the text, and nothing is
    // completed while typing.
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);
    setDuplicatesEnabled(true);
    filter_ = new EditFilter(lowercase, this);
    lineEdit()->setValidator(filter_);
    connect(lineEdit(), &QLineEdit::textChanged, this, [this] { fitLimit(); });
    // While the drop-down list is open the field shows the highlighted entry, and a chosen
    // entry's text is selected, so that typing replaces it.
    connect(this, &QComboBox::highlighted, this, [this](int index) {
        if (view()->isVisible() && index >= 0) {
            setFieldText(itemText(index));
        }
    });
    connect(this, &QComboBox::activated, this, [this] { lineEdit()->selectAll(); });
}

QString ComboWidget::filtered(const QString& text) const {
    return filter_->filtered(text);
}

void ComboWidget::setLimit(int maxChars) {
    limit_ = std::max(maxChars, 0);
    fitLimit();
}

void ComboWidget::setFieldText(const QString& text) {
    // QLineEdit cuts a text at its maximum length; widen it first so that a longer text
    // set by program arrives whole.
    const QString kept = text.left(static_cast<qsizetype>(FIELD_TEXT_MAX));
    lineEdit()->setMaxLength(std::max<int>(lineEdit()->maxLength(), static_cast<int>(kept.size())));
    lineEdit()->setText(filtered(kept));
    fitLimit();
}

void ComboWidget::pasteFieldText(const QString& text) {
    // Emptied first, the field's maximum length is the limit again (fitLimit); insert then
    // takes the text as a paste does, cut at that length and through the validator.
    lineEdit()->clear();
    lineEdit()->insert(text);
}

namespace {

// The drop-down of an empty list: a frame as wide as the combo box, one line high, that
// closes on a click outside it (as any popup does) and on the keys that close a drop-down.
class EmptyDropDown final : public QFrame {
  public:
    explicit EmptyDropDown(QWidget* combo) : QFrame(combo, Qt::Popup) {
        setFrameShape(QFrame::Box);
        setBackgroundRole(QPalette::Base);
        setAutoFillBackground(true);
    }

  protected:
    void keyPressEvent(QKeyEvent* event) override {
        const int key = event->key();
        if (key == Qt::Key_Escape || key == Qt::Key_F4 || key == Qt::Key_Return ||
            key == Qt::Key_Enter || (key == Qt::Key_Up && event->modifiers() == Qt::AltModifier) ||
            (key == Qt::Key_Down && event->modifiers() == Qt::AltModifier)) {
            close();
        }
        event->accept();
    }
};

}  // namespace

void ComboWidget::showPopup() {
    // Qt opens nothing for an empty list.
    if (count() > 0) {
        QComboBox::showPopup();
        return;
    }
    if (emptyList_ == nullptr) {
        emptyList_ = new EmptyDropDown(this);
    }
    emptyList_->setGeometry(
        QRect(mapToGlobal(QPoint(0, height())), QSize(width(), fontMetrics().height() + 4)));
    emptyList_->show();
}

void ComboWidget::fitLimit() {
    const int length = static_cast<int>(lineEdit()->text().size());
    const int maximum = limit_ == 0 ? static_cast<int>(FIELD_TEXT_MAX) : std::max(limit_, length);
    if (lineEdit()->maxLength() != maximum) {
        lineEdit()->setMaxLength(maximum);
    }
}

void ListWidget::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Copy)) {
        event->accept();
        emit copyKeyPressed();
        return;
    }
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if ((mods & Qt::AltModifier) != 0) {
        // No key with Alt moves in a list box: Alt+Down is the combo box's key for its
        // drop-down, and the dialog has the others.
        event->ignore();
        return;
    }
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if ((enter && mods == Qt::ControlModifier) || (event->key() == Qt::Key_F2 && mods == 0)) {
        event->accept();
        if (!selectedIndexes().isEmpty()) {
            emit doubleClickedByUser();
        }
        return;
    }
    if (!navigate(event)) {
        QListView::keyPressEvent(event);
    }
}

void ListWidget::contextMenuEvent(QContextMenuEvent* event) {
    // The Menu key goes on to the dialog, which opens its window menu; a right click inside
    // the list opens nothing.
    if (event->reason() == QContextMenuEvent::Keyboard) {
        event->ignore();
    } else {
        event->accept();
    }
}

bool ListWidget::navigate(QKeyEvent* event) {
    if ((event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
        return false;
    }
    const int key = event->key();
    const bool toFirst = key == Qt::Key_Home || key == Qt::Key_Up || key == Qt::Key_PageUp;
    const bool toLast = key == Qt::Key_End;
    const bool onward = key == Qt::Key_Down || key == Qt::Key_PageDown;
    if (!toFirst && !toLast && !onward) {
        return false;
    }
    event->accept();
    if (count() == 0) {
        return true;
    }
    if (selectedIndexes().isEmpty()) {
        // Nothing selected yet: the key selects where the caret is, not one further.
        const int caret = currentRow() >= 0 ? currentRow() : 0;
        const int row = toFirst ? 0 : toLast ? count() - 1 : caret;
        quietly([&] { setCurrentRow(row, QItemSelectionModel::ClearAndSelect); });
        scrollToRow(row);
    } else {
        quietly([&] { QListView::keyPressEvent(event); });
    }
    notifySelection();
    return true;
}

void ListWidget::setCurrentRow(int row, QItemSelectionModel::SelectionFlags how) {
    const QModelIndex at = model_->index(row);
    if (hasFocus()) {
        selectionModel()->setCurrentIndex(at, how);
        return;
    }
    // Without the focus the selection changes and the caret waits; see caret_.
    if (currentIndex().isValid()) {
        selectionModel()->clearCurrentIndex();
    }
    selectionModel()->select(at, how);
    caret_ = at;
}

void ListWidget::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    if (takingFocus_) {
        // The list view's own version only adds the announcement of the new current entry,
        // which focusInEvent makes once the focus has arrived; the item view's does the rest.
        // NOLINTNEXTLINE(bugprone-parent-virtual-call): skipping the list view's is the point
        QAbstractItemView::currentChanged(current, previous);
        return;
    }
    QListView::currentChanged(current, previous);
}

void ListWidget::focusInEvent(QFocusEvent* event) {
    takingFocus_ = true;
    // The caret comes back before Qt's own handling, which would put it on the first entry.
    // Only the caret moves in: the list does not scroll to it.
    if (caret_.isValid() && !currentIndex().isValid()) {
        const QModelIndex caret = caret_;
        const int top = verticalScrollBar()->value();
        selectionModel()->setCurrentIndex(caret, QItemSelectionModel::NoUpdate);
        verticalScrollBar()->setValue(top);
    }
    caret_ = QPersistentModelIndex();
    QListView::focusInEvent(event);
    takingFocus_ = false;
    // Qt announces the list itself once the focus has moved, after this returns; the caret's
    // entry follows it, as a list box announces it on getting the focus. Not when a key or a
    // click has moved the caret since: that was announced as it happened.
    if (QAccessible::isActive()) {
        QMetaObject::invokeMethod(
            this,
            [this, caret = QPersistentModelIndex(currentIndex())] {
                if (caret.isValid() && hasFocus() && currentIndex() == caret) {
                    QAccessibleEvent focus(this, QAccessible::Focus);
                    focus.setChild(caret.row());
                    QAccessible::updateAccessibility(&focus);
                }
            },
            Qt::QueuedConnection);
    }
}

void ListWidget::focusOutEvent(QFocusEvent* event) {
    QListView::focusOutEvent(event);
    if (currentIndex().isValid()) {
        caret_ = currentIndex();
        selectionModel()->clearCurrentIndex();
    }
}

void ListWidget::scrollToRow(int row) {
    scrollTo(model_->index(row));
}

void ListWidget::insertEntry(int row, std::string_view shown) {
    takePending();
    quietly([&] { model_->insert(row, shown); });
}

void ListWidget::appendEntries(std::span<const char* const> shown) {
    std::size_t bytes = 0;
    for (const char* text : shown) {
        bytes += std::strlen(text);
    }
    pending_.reserve(shown.size(), bytes);
    for (const char* text : shown) {
        pending_.push_back(text);
    }
    if (updatesEnabled()) {
        takePending();
    }
}

void ListWidget::setAccessibleName(int row, const QString& name) {
    takePending();
    model_->setAccessibleName(row, name);
}

void ListWidget::takePending() {
    if (!pending_.empty()) {
        quietly([this] { model_->append(pending_); });
    }
}

void ListWidget::clearWithPending() {
    pending_.clear();
    quietly([this] { model_->clear(); });
}

bool ListWidget::event(QEvent* event) {
    takePending();
    return QListView::event(event);
}

bool ListWidget::viewportEvent(QEvent* event) {
    takePending();
    return QListView::viewportEvent(event);
}

void ListWidget::notifySelection() {
    notifiedRow_ = currentRow();
    emit selectionChangedByUser();
}

void ListWidget::paintEvent(QPaintEvent* event) {
    QListView::paintEvent(event);
    if (!hasFocus()) {
        return;
    }
    // A list box's focus cue: a dotted frame around the caret's entry, or the first line of an
    // empty list, dark on the background and light on a selected entry, as a frame drawn by
    // inverting the pixels under it shows.
    const QModelIndex caret = currentIndex();
    QRect frame = caret.isValid() ? visualRect(caret) : QRect();
    if (count() == 0) {
        frame = QRect(0, 0, viewport()->width(), fontMetrics().height() + 2);
    }
    if (frame.isEmpty()) {
        return;
    }
    const bool selected = caret.isValid() && selectionModel()->isSelected(caret);
    QPainter painter(viewport());
    QPen pen(palette().color(selected ? QPalette::HighlightedText : QPalette::Text));
    pen.setDashPattern({1.0, 1.0});
    painter.setPen(pen);
    painter.drawRect(frame.adjusted(0, 0, -1, -1));
}
