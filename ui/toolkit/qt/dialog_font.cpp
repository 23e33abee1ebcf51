/*
 * Turns a dialog template's font fields into a desktop font and measures any such font for its
 * base units.
 */
#include "dialog_font.h"

#include <QFontDatabase>
#include <QFontMetrics>

QFont dialogFont(const DialogTemplate& dialog) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(dialog.pointSize);
    // Two weights remain: 500 comes out normal, 600 and 700 bold.
    font.setWeight(dialog.weight >= 600 ? QFont::Bold : QFont::Normal);
    font.setItalic(dialog.italic);
    return font;
}

DialogBaseUnits measureBaseUnits(const QFont& font) {
    const QFontMetrics metrics(font);
    const int letters = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    return {averageCharWidth(letters), metrics.height()};
}
