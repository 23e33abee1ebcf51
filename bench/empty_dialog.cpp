// The floor of the window's start: a Qt 6 Widgets program that shows one empty dialog and
// does nothing else. The window benchmark (bench/window_bench.sh) times it from its start to
// the server mapping its window, beside quillarbor, and ends it then, as it ends quillarbor.
//
//   empty_dialog                    shows the dialog until it is closed or the process ended
//   empty_dialog --quit-when-shown  leaves as soon as the dialog is first exposed (painted on
//                                   the screen), for timing it by hand with `time`
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QMetaObject>
#include <cstring>

namespace {

class EmptyDialog : public QDialog {
  public:
    explicit EmptyDialog(bool quitWhenFirstShown) : quitWhenShown(quitWhenFirstShown) {
        setWindowTitle(QStringLiteral("Empty"));
    }

  protected:
    // The first paint comes after the server's Expose, so the window is mapped by then.
    bool event(QEvent* e) override {
        const bool handled = QDialog::event(e);
        if (quitWhenShown && e->type() == QEvent::Paint) {
            quitWhenShown = false;
            // Queued, so that this paint reaches the screen before the loop ends.
            QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
        }
        return handled;
    }

  private:
    bool quitWhenShown;
};

}  // namespace

int main(int argc, char* argv[]) {
    const bool quitWhenShown = argc > 1 && std::strcmp(argv[1], "--quit-when-shown") == 0;
    // Qt gets the program's name only, as quillarbor gives it.
    int qtArgc = argc > 0 ? 1 : 0;
    QApplication app(qtArgc, argv);
    EmptyDialog dialog(quitWhenShown);
    dialog.show();
    return QApplication::exec();
}
