// The entries of a list box as a Qt model: each entry's shown text is kept as the program's
// Windows-1252 bytes and converted only when the view asks for it, which it does for the
// rows it paints. A list of tens of thousands of entries thus costs one short string each.
#pragma once

#include <QAbstractListModel>
#include <QString>
#include <map>
#include <string>
#include <vector>

class ListModel final : public QAbstractListModel {
    Q_OBJECT
  public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    // The shown text (display role) and what a screen reader says (accessible text role,
    // the text itself unless named otherwise).
    QVariant data(const QModelIndex& index, int role) const override;

    int count() const { return static_cast<int>(shown_.size()); }
    QString text(int row) const;              // empty for a row that does not exist
    void insert(int row, std::string shown);  // row within 0..count
    // Appends every entry of shown, emptying it, with one notification for them all.
    void append(std::vector<std::string>& shown);
    void clear();
    void setAccessibleName(int row, const QString& name);

  private:
    std::vector<std::string> shown_;
    // The few entries named otherwise for a screen reader, by row; kept apart so that an
    // ordinary entry costs its text alone.
    std::map<int, QString> accessibleNames_;
};
