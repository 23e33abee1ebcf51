/*
 * Reads the rows back from the Qt model behind the list box's view, taking each one's display
 * text.
 */
#include "shown_entries.h"

#include <QAbstractItemModel>
#include <QListView>

#include "qt_window.h"

namespace dialog_test {

std::vector<std::string> shownEntries(const CListBox& list) {
    std::vector<std::string> shown;
    const auto* view = qobject_cast<const QListView*>(widgetOf(list));
    // A widget that is no QListView, or one without a model, gives the same empty result as an
    // empty list.
    if (view == nullptr || view->model() == nullptr) {
        return shown;
    }
    const QAbstractItemModel& model = *view->model();
    for (int row = 0; row < model.rowCount(); ++row) {
        shown.push_back(model.data(model.index(row, 0), Qt::DisplayRole).toString().toStdString());
    }
    return shown;
}

}  // namespace dialog_test
