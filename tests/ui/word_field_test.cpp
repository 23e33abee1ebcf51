// The word field: lower case however text arrives, only characters that Windows-1252 can
// hold, and the 1,000-character limit on typing and pasting.
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <memory>

#include "dialog_fixture.h"
#include "quillarbor_dlg.h"
#include "resource_ids.h"
#include "toolkit/controls.h"

using namespace ui_test;

namespace {

// Which of the two routes in enter() a row's text takes to the field. As a data column it lets one
// test body cover both.
enum class Input { Typed, Pasted };

}  // namespace

// Qt Test stores column values by meta-type, which addColumn<Input>() and QFETCH look up. The
// macro specializes a Qt template, so it stands at global scope, outside the anonymous namespace,
// and before the first use.
Q_DECLARE_METATYPE(Input)

class WordFieldTest : public QObject, DialogTestBase<CQuillarborDlg> {
    Q_OBJECT

  public:
    WordFieldTest() : DialogTestBase(WithApp::No) {}

  private slots:
    // Qt Test calls init() before and cleanup() after each data row, not once per function, so
    // each row gets a dialog opened for it.
    void init() { openDialog(); }
    void cleanup() { closeDialog(); }

    void arrivingText_data() {
        QTest::addColumn<Input>("input");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<std::string>("bytes");  // what the program reads back
        // The two texts are UTF-8 and decoded below; bytes is Windows-1252, one byte per
        // character. Lowering is no fixed offset in that code page: Š to š goes from 0x8A to 0x9A,
        // but Ÿ to ÿ from 0x9F to 0xFF.
        const struct {
            const char* name;
            const char* text;
            const char* shown;
            std::string bytes;
        } rows[] = {
            {"capitals become small letters", "HeLLo World", "hello world", "hello world"},
            {"wildcards pass unchanged", "A*B?", "a*b?", "a*b?"},
            {"Latin-1 capitals become small letters", "ÀÉÎÕÜ", "àéîõü", "\xE0\xE9\xEE\xF5\xFC"},
            {"capitals only Windows-1252 has", "ŠŒŽŸ", "šœžÿ", "\x9A\x9C\x9E\xFF"},
            {"Windows-1252 punctuation is kept", "€–„", "€–„", "\x80\x96\x84"},
            {"a character outside Windows-1252 is refused", "a☺b", "ab", "ab"},
            {"refused characters never become '?'", "日本語", "", ""},
            {"a character beyond the BMP is refused whole", "x😀y", "xy", "xy"},
        };
        for (const Input input : {Input::Typed, Input::Pasted}) {
            for (const auto& row : rows) {
                // The prefix keeps the names of the two passes apart, and a failure then tells
                // which route broke.
                const QString name =
                    QString(input == Input::Typed ? "typed: " : "pasted: ") + row.name;
                // bytes is streamed as a std::string because a plain const char* streamed into a
                // row becomes a QString, which would not match the column's type.
                QTest::newRow(qPrintable(name)) << input << QString::fromUtf8(row.text)
                                                << QString::fromUtf8(row.shown) << row.bytes;
            }
        }
    }
    void arrivingText() {
        QFETCH(Input, input);
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QFETCH(std::string, bytes);
        // A failed QCOMPARE returns from the lambda only, so anything placed after runModal would
        // still run.
        runModal(*dialog_, [&] {
            auto* word = widgetFor<QComboBox>(*dialog_, IDC_WORD);
            enter(word, input, text);
            QCOMPARE(word->currentText(), shown);
            // Reads the same text through the program's side. Comparing both tells a refused
            // character from one that is shown but lost in the conversion.
            QCOMPARE(dialog_->GetDlgItem(IDC_WORD)->GetWindowText(), bytes);
        });
    }

    // A single-line field takes the first line of a paste, as copied from a terminal or an
    // editor, and no control characters.
    void pastedLines_data() {
        QTest::addColumn<QString>("before");  // the field's text, the caret after the '|'
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("shown");
        QTest::newRow("a line end after the word") << "|"
                                                   << "happy\n"
                                                   << "happy";
        QTest::newRow("CR LF, then a second line") << "|"
                                                   << "happy\r\nsad"
                                                   << "happy";
        QTest::newRow("a line break first pastes nothing") << "|"
                                                           << "\nhappy"
                                                           << "";
        QTest::newRow("inside the text, what follows the caret stays") << "un|ness"
                                                                       << "happi\nly"
                                                                       << "unhappiness";
        // U+2028 ends the line just as \n does, so "py" is not pasted.
        QTest::newRow("a Unicode line separator")
            << "|" << QString::fromUtf8("hap\u2028py") << "hap";
        // Unlike a line break, these do not end the text: what follows them is joined on. The \x1b
        // escape stops at 'p' because that is no hex digit; a hex digit there would become part of
        // it.
        QTest::newRow("tabs and other control characters are dropped") << "|"
                                                                       << "ha\tp\x1bpy"
                                                                       << "happy";
    }
    void pastedLines() {
        QFETCH(QString, before);
        QFETCH(QString, pasted);
        QFETCH(QString, shown);
        runModal(*dialog_, [&] {
            auto* word = widgetFor<QComboBox>(*dialog_, IDC_WORD);
            QTest::keyClicks(word, QString(before).remove('|'));
            // Typing leaves the caret at the end, so it is moved afterwards. The bar's index in
            // the row is the caret's position once the bar is gone: "un|ness" gives "unness" with
            // the caret at 2. A row without a bar would yield -1.
            word->lineEdit()->setCursorPosition(static_cast<int>(before.indexOf('|')));
            enter(word, Input::Pasted, pasted);
            QCOMPARE(word->currentText(), shown);
            // The search takes the text as shown, and so does the history.
            QTest::keyClick(word, Qt::Key_Return);
            // The row that pastes nothing leaves no text to look for in the history.
            if (!shown.isEmpty()) {
                QCOMPARE(word->itemText(0), shown);
            }
        });
    }

    void lengthLimit_data() {
        QTest::addColumn<int>("before");  // characters typed first
        QTest::addColumn<Input>("input");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("end");  // how the field's text ends
        QTest::addColumn<int>("length");
        QTest::newRow("the 1000th typed character is taken") << 999 << Input::Typed << "z"
                                                             << "az" << 1000;
        QTest::newRow("the 1001st typed character is refused") << 1000 << Input::Typed << "z"
                                                               << "aa" << 1000;
        // 990 characters leave room for ten of the sixteen, so "0123456789" goes in and the
        // letters are cut. The 'a' in the expected end shows that nothing else came between.
        QTest::newRow("a paste is cut at the limit") << 990 << Input::Pasted << "0123456789ABCDEF"
                                                     << "a0123456789" << 1000;
        QTest::newRow("a paste into a full field adds nothing") << 1000 << Input::Pasted << "xyz"
                                                                << "aa" << 1000;
        QTest::newRow("1200 characters pasted into an empty field keep 1000")
            << 0 << Input::Pasted << QString(1200, 'q') << "qq" << 1000;
    }
    void lengthLimit() {
        QFETCH(int, before);
        QFETCH(Input, input);
        QFETCH(QString, text);
        QFETCH(QString, end);
        QFETCH(int, length);
        runModal(*dialog_, [&] {
            auto* word = widgetFor<QComboBox>(*dialog_, IDC_WORD);
            // The program sets the first part, so that the test does not type 1000 keys;
            // the limit holds for it like for typed text.
            dialog_->GetDlgItem(IDC_WORD)->SetWindowText(std::string(before, 'a').c_str());
            // Moves the caret to the end without selecting. A selection would be replaced by the
            // input, making room in a full field, and a caret elsewhere would put the new text
            // where the check on the ending misses it.
            word->lineEdit()->end(false);
            enter(word, input, text);
            QCOMPARE(word->currentText().size(), length);
            // The length alone would not show which characters were kept.
            QVERIFY2(word->currentText().endsWith(end),
                     qPrintable("ends with " + word->currentText().right(12)));
        });
    }

    // Starts five over the limit, so that one deletion, to 1004, still leaves the field above
    // 1000.
    void longTextSetByProgram() {
        runModal(*dialog_, [&] {
            auto* word = widgetFor<QComboBox>(*dialog_, IDC_WORD);
            CWnd* field = dialog_->GetDlgItem(IDC_WORD);
            field->SetWindowText(std::string(1005, 'L').c_str());
            // Kept whole and lowered, and it may shrink but not grow.
            QCOMPARE(word->currentText(), QString(1005, 'l'));
            word->lineEdit()->end(false);
            QTest::keyClicks(word, "x");
            QCOMPARE(word->currentText().size(), 1005);
            // Past the limit nothing can be typed, even after deleting.
            QTest::keyClick(word, Qt::Key_Backspace);
            // Were the limit raised to 1005 to fit the program's text, the x would go in here.
            // Comparing the whole text also shows that no key replaced an l.
            QTest::keyClicks(word, "xy");
            QCOMPARE(word->currentText(), QString(1004, 'l'));
        });
    }

    void listEntriesAreLowered_data() {
        QTest::addColumn<QString>("inserted");
        QTest::addColumn<QString>("entry");
        QTest::newRow("ASCII capitals") << "Big Words"
                                        << "big words";
        QTest::newRow("Windows-1252 capitals")
            << QString::fromUtf8("ŒUVRE À") << QString::fromUtf8("œuvre à");
    }
    void listEntriesAreLowered() {
        QFETCH(QString, inserted);
        QFETCH(QString, entry);
        runModal(*dialog_, [&] {
            auto* word = widgetFor<QComboBox>(*dialog_, IDC_WORD);
            auto* combo = dialog_->GetDlgItemAs<CComboBox>(IDC_WORD);
            const std::string bytes = toBytes(inserted);
            // InsertString returns the index of the new entry, hence 0.
            QCOMPARE(combo->InsertString(0, bytes.c_str()), 0);
            QCOMPARE(word->itemText(0), entry);
            QCOMPARE(word->currentText(), QString());  // inserting leaves the field alone
            // -1 starts the search before the first entry. The bytes still have their capitals
            // while the stored entry is lowered.
            QCOMPARE(combo->FindStringExact(-1, bytes.c_str()), 0);  // found ignoring case
            // Choosing the entry copies it into the field, so this has to follow the check that
            // the field is still empty.
            QCOMPARE(combo->SetCurSel(0), 0);
            QCOMPARE(word->currentText(), entry);
        });
    }

  private:
    static std::string toBytes(const QString& text) {
        // Windows-1252 for the few characters these rows use.
        std::string out;
        for (const QChar c : text) {
            switch (c.unicode()) {
                case 0x0152:
                    out += '\x8C';
                    break;
                case 0x00C0:
                    out += '\xC0';
                    break;
                // Right only where Windows-1252 and Unicode share the value: ASCII and 0xA0 to
                // 0xFF. Without its own case, Œ (U+0152) would be cut to 0x52, an 'R'. A row with
                // another character from 0x80 to 0x9F, such as €, needs a case too.
                default:
                    out += static_cast<char>(c.unicode());
            }
        }
        return out;
    }

    // The text goes in at the caret, so callers that start with text in the field place the caret
    // first. Pasting overwrites the clipboard.
    static void enter(QComboBox* word, Input input, const QString& text) {
        if (input == Input::Typed) {
            // One key per character, as a keyboard layout delivers it; a character beyond
            // the BMP comes as one event with both surrogates.
            for (qsizetype i = 0; i < text.size(); ++i) {
                const qsizetype units = text.at(i).isHighSurrogate() ? 2 : 1;
                // The key code names no key; the event's text alone carries the character.
                QTest::sendKeyEvent(QTest::Click, word, Qt::Key_unknown, text.mid(i, units),
                                    Qt::NoModifier);
                // Steps over the low surrogate, which would otherwise be sent again by itself. In
                // "x😀y" the pair at 1 and 2 goes out together and the loop continues with y at 3.
                i += units - 1;
            }
        } else {
            QGuiApplication::clipboard()->setText(text);
            QTest::keyClick(word, Qt::Key_V, Qt::ControlModifier);
        }
    }
};

// Q_OBJECT is used in a .cpp file, so the moc output is included after the class. Qt Test finds
// the private slots through it and pairs each test with its _data slot by name.
QTEST_MAIN(WordFieldTest)
#include "word_field_test.moc"
