/*
 * Converts between Windows-1252 bytes and Qt strings, one character at a time. Bytes go through a
 * table built on first use, while the way back looks up each UTF-16 unit and leaves out those
 * without a byte.
 */
#include "text_codec.h"

#include <array>

#include "cp1252.h"

namespace {

const std::array<char16_t, 256>& byteToUnit() {
    static const std::array<char16_t, 256> table = [] {
        std::array<char16_t, 256> t{};
        for (int b = 0; b < 256; ++b) {
            t[b] = static_cast<char16_t>(cp1252::cp1252ToCodePoint(static_cast<unsigned char>(b)));
        }
        return t;
    }();
    return table;
}

}  // namespace

QString toQString(std::string_view cp1252) {
    const auto& table = byteToUnit();
    // One byte becomes exactly one UTF-16 unit, so the loop below fills every uninitialised place.
    QString out(static_cast<qsizetype>(cp1252.size()), Qt::Uninitialized);
    QChar* unit = out.data();
    for (const char c : cp1252) {
        *unit++ = QChar(table[static_cast<unsigned char>(c)]);
    }
    return out;
}

QString toQString(const char* cp1252) {
    return cp1252 == nullptr ? QString() : toQString(std::string_view(cp1252));
}

std::string toCp1252(const QString& text) {
    std::string out;
    out.reserve(static_cast<std::size_t>(text.size()));
    for (const QChar c : text) {
        // Both halves of a surrogate pair are skipped, so a character beyond U+FFFF disappears
        // whole.
        if (c.isSurrogate()) {
            continue;
        }
        const int byte = cp1252::cp1252FromCodePoint(c.unicode());
        if (byte >= 0) {
            out += static_cast<char>(byte);
        }
    }
    return out;
}

bool fitsCp1252(QChar c) {
    return !c.isSurrogate() && cp1252::cp1252FromCodePoint(c.unicode()) >= 0;
}
