// What an edit field of the toolkit accepts, typed or pasted: only characters that
// Windows-1252 can hold, the rest are dropped as they arrive; of a text with line breaks only
// its first line is taken, and control characters are dropped; with lowercase, letters are
// turned into small letters on the way in.
#pragma once

#include <QValidator>

class EditFilter final : public QValidator {
    Q_OBJECT
  public:
    EditFilter(bool lowercase, QObject* parent) : QValidator(parent), lowercase_(lowercase) {}

    State validate(QString& input, int& pos) const override;

    // The text as the field holds it: lowered when the field lowercases.
    QString filtered(const QString& text) const;

  private:
    bool lowercase_;
};
