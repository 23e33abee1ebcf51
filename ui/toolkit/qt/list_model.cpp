/*
 * Keeps a list's texts and its sparse map of accessible names in step by row, telling attached
 * views of every change. Each change to the rows runs between Qt's begin and end calls, so that
 * views never see a half-made state. Reads go through data or text, which convert one entry at a
 * time.
 */
#include "list_model.h"

#include <utility>

#include "text_codec.h"

// The list is flat: a valid parent is an entry, and entries have no children.
int ListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count();
}

QVariant ListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= count()) {
        return {};
    }
    const std::string_view shown = shown_[static_cast<std::size_t>(index.row())];
    switch (role) {
        case Qt::DisplayRole:
            return toQString(shown);
        case Qt::AccessibleTextRole: {
            const auto named = accessibleNames_.find(index.row());
            return named == accessibleNames_.end() ? toQString(shown) : named->second;
        }
        default:
            return {};
    }
}

QString ListModel::text(int row) const {
    return row >= 0 && row < count() ? toQString(shown_[static_cast<std::size_t>(row)]) : QString();
}

void ListModel::insert(int row, std::string_view shown) {
    beginInsertRows(QModelIndex(), row, row);
    shown_.insert(static_cast<std::size_t>(row), shown);
    // The named entries at and after row move one down.
    std::map<int, QString> moved;
    // Map keys cannot be changed in place, so the map is rebuilt: inserting at row 2 turns names
    // at 1, 2 and 5 into names at 1, 3 and 6.
    for (auto& [at, name] : accessibleNames_) {
        moved.emplace(at >= row ? at + 1 : at, std::move(name));
    }
    accessibleNames_ = std::move(moved);
    endInsertRows();
}

void ListModel::append(EntryTexts& shown) {
    if (shown.empty()) {
        return;
    }
    const int first = count();
    // The last row is inclusive: two entries added to three are rows 3 to 4.
    beginInsertRows(QModelIndex(), first, first + static_cast<int>(shown.size()) - 1);
    if (shown_.empty()) {
        std::swap(shown_, shown);  // a list filled while hidden takes the texts as they are
    } else {
        shown_.reserve(shown.size());
        for (std::size_t i = 0; i < shown.size(); ++i) {
            shown_.push_back(shown[i]);
        }
    }
    endInsertRows();
    shown.clear();
}

void ListModel::clear() {
    beginResetModel();
    shown_.clear();
    accessibleNames_.clear();
    endResetModel();
}

void ListModel::setAccessibleName(int row, const QString& name) {
    if (row < 0 || row >= count()) {
        return;
    }
    // Only a null name restores the entry's own text; an empty one that is not null is stored.
    if (name.isNull()) {
        accessibleNames_.erase(row);
    } else {
        accessibleNames_[row] = name;
    }
    const QModelIndex at = index(row);
    emit dataChanged(at, at, {Qt::AccessibleTextRole});
}
