#include "edit_filter.h"

#include <algorithm>

#include "text_codec.h"

namespace {

bool isLineBreak(QChar c) {
    return c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar(0x2028) ||
           c == QChar(0x2029) || c == QChar(0x0085);
}

// A single-line field keeps only the first line of what arrives. The field never holds a
// line break, so the first one came with the text just typed or pasted, which ends at the
// caret: the rest of that text goes, the field's own text after the caret stays.
void keepFirstLine(QString& input, int& pos) {
    const qsizetype lineBreak =
        std::find_if(input.cbegin(), input.cend(), isLineBreak) - input.cbegin();
    if (lineBreak == input.size()) {
        return;
    }
    if (lineBreak < pos) {
        input.remove(lineBreak, pos - lineBreak);
        pos = static_cast<int>(lineBreak);
        keepFirstLine(input, pos);
    } else {
        input.truncate(lineBreak);
    }
}

}  // namespace

QValidator::State EditFilter::validate(QString& input, int& pos) const {
    // Rewriting the input here is how a QValidator corrects text in place; the field then
    // shows the corrected text with the caret moved along.
    keepFirstLine(input, pos);
    QString kept;
    kept.reserve(input.size());
    int keptBeforeCaret = 0;
    for (qsizetype i = 0; i < input.size(); ++i) {
        QChar c = input.at(i);
        // Control characters (a tab, an escape) are no part of a pattern.
        if (!fitsCp1252(c) || c.category() == QChar::Other_Control) {
            continue;
        }
        if (lowercase_) {
            const QChar lower = c.toLower();
            if (fitsCp1252(lower)) {
                c = lower;
            }
        }
        kept += c;
        if (i < pos) {
            ++keptBeforeCaret;
        }
    }
    if (kept != input) {
        input = kept;
        pos = keptBeforeCaret;
    }
    return Acceptable;
}

QString EditFilter::filtered(const QString& text) const {
    QString copy = text;
    int pos = 0;
    validate(copy, pos);
    return copy;
}
