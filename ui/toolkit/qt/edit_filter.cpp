#include "edit_filter.h"

#include "text_codec.h"

QValidator::State EditFilter::validate(QString& input, int& pos) const {
    // Rewriting the input here is how a QValidator corrects text in place; the field then
    // shows the corrected text with the caret moved along.
    QString kept;
    kept.reserve(input.size());
    int keptBeforeCaret = 0;
    for (qsizetype i = 0; i < input.size(); ++i) {
        QChar c = input.at(i);
        if (!fitsCp1252(c)) {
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
