// The entries of a list box as a Qt model: each entry's shown text is kept as the program's
// Windows-1252 bytes and converted only when the view asks for it, which it does for the
// rows it paints. A list of tens of thousands of entries thus costs its bytes and a span each.
#pragma once

#include <QAbstractListModel>
#include <QString>
#include <map>
#include <string_view>

#include "entry_texts.h"

class ListModel final : public QAbstractListModel {
    Q_OBJECT
  public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    // The shown text (display role) and what a screen reader says (accessible text role,
    // the text itself unless named otherwise).
    QVariant data(const QModelIndex& index, int role) const override;

    int count() const { return static_cast<int>(shown_.size()); }
    QString text(int row) const;                   // empty for a row that does not exist
    void insert(int row, std::string_view shown);  // row within 0..count
    // Appends every entry of shown, emptying it, with one notification for them all.
    void append(EntryTexts& shown);
    void clear();
    void setAccessibleName(int row, const QString& name);

  private:
    EntryTexts shown_;
    // The few entries named otherwise for a screen reader, by row; kept apart so that an
    // ordinary entry costs its text alone.
    std::map<int, QString> accessibleNames_;
};
