/*
 * Serves a list view from a vector of entries, converting text on request. Each insertion or reset
 * is bracketed by Qt's begin and end calls, so attached views stay in step with the vector; a
 * changed accessible name is announced through dataChanged instead.
 */
#include "list_model.h"

#include <utility>

#include "text_codec.h"

int ListModel::rowCount(const QModelIndex& parent) const {
    // The list is flat: only the invisible root has rows, so an entry asked for its children
    // answers zero.
    return parent.isValid() ? 0 : count();
}

QVariant ListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= count()) {
        return {};
    }
    const Entry& entry = entries_[static_cast<std::size_t>(index.row())];
    switch (role) {
        case Qt::DisplayRole:
            return toQString(entry.shown);
        case Qt::AccessibleTextRole:
            return entry.accessibleName.isNull() ? toQString(entry.shown) : entry.accessibleName;
        default:
            return {};
    }
}

QString ListModel::text(int row) const {
    return row >= 0 && row < count() ? toQString(entries_[static_cast<std::size_t>(row)].shown)
                                     : QString();
}

void ListModel::insert(int row, std::string shown) {
    beginInsertRows(QModelIndex(), row, row);
    entries_.insert(entries_.begin() + row, Entry{std::move(shown), QString()});
    endInsertRows();
}

void ListModel::append(std::vector<std::string>& shown) {
    // Qt's row range is inclusive, so an empty batch would announce a last row before its first.
    if (shown.empty()) {
        return;
    }
    const int first = count();
    // With five entries present and three texts arriving, the rows announced are 5 to 7.
    beginInsertRows(QModelIndex(), first, first + static_cast<int>(shown.size()) - 1);
    entries_.reserve(entries_.size() + shown.size());
    for (std::string& text : shown) {
        entries_.push_back(Entry{std::move(text), QString()});
    }
    endInsertRows();
    // The strings were moved from, so the vector is emptied rather than handed back with
    // unspecified contents.
    shown.clear();
}

void ListModel::clear() {
    beginResetModel();
    entries_.clear();
    endResetModel();
}

void ListModel::setAccessibleName(int row, const QString& name) {
    if (row < 0 || row >= count()) {
        return;
    }
    entries_[static_cast<std::size_t>(row)].accessibleName = name;
    const QModelIndex at = index(row);
    emit dataChanged(at, at, {Qt::AccessibleTextRole});
}
