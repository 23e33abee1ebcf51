#include "control_widgets.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <algorithm>

#include "edit_filter.h"

ListWidget::ListWidget(QWidget* parent) : QListWidget(parent) {
    // Uniform sizes let a list of 30,000 entries fill in a few milliseconds instead of
    // measuring each entry in the next layout pass.
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (!quiet_) {
            emit selectionChangedByUser();
        }
    });
}

void ListWidget::mousePressEvent(QMouseEvent* event) {
    if (!indexAt(event->position().toPoint()).isValid()) {
        setFocus(Qt::MouseFocusReason);
        event->accept();
        return;
    }
    QListWidget::mousePressEvent(event);
}

void ListWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    QListWidget::mouseDoubleClickEvent(event);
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

void ComboWidget::fitLimit() {
    const int length = static_cast<int>(lineEdit()->text().size());
    const int maximum = limit_ == 0 ? static_cast<int>(FIELD_TEXT_MAX) : std::max(limit_, length);
    if (lineEdit()->maxLength() != maximum) {
        lineEdit()->setMaxLength(maximum);
    }
}
