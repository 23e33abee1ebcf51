#include "cp1252.h"

#include <array>

namespace cp1252 {

namespace {

// Bytes 0x80 to 0x9F are the only ones that differ from Latin-1. A table of our own rather
// than iconv: glibc's CP1252 refuses the five unassigned bytes, which Windows maps to the C1
// controls of the same number, so it cannot convert every byte both ways.
constexpr std::array<char32_t, 32> HIGH_CONTROLS = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 0x80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 0x88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 0x90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 0x98
};

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        // Windows-1252 reaches no further than the Basic Multilingual Plane.
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

char32_t cp1252ToCodePoint(unsigned char byte) {
    return byte >= 0x80 && byte < 0xA0 ? HIGH_CONTROLS[byte - 0x80] : char32_t{byte};
}

int cp1252FromCodePoint(char32_t codePoint) {
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF)) {
        return static_cast<int>(codePoint);
    }
    for (std::size_t i = 0; i < HIGH_CONTROLS.size(); ++i) {
        if (HIGH_CONTROLS[i] == codePoint) {
            return static_cast<int>(0x80 + i);
        }
    }
    return -1;
}

std::size_t decodeUtf8(std::string_view text, char32_t* codePoint) {
    if (text.empty()) {
        return 0;
    }
    const auto lead = static_cast<unsigned char>(text[0]);
    std::size_t length;
    char32_t value;
    char32_t smallest;  // anything below it is an overlong form
    if (lead < 0x80) {
        *codePoint = lead;
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1F;
        smallest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0F;
        smallest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07;
        smallest = 0x10000;
    } else {
        return 0;  // a continuation byte, 0xC0/0xC1 (always overlong) or 0xF5 and above
    }
    if (text.size() < length) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[i]);
        if ((next & 0xC0) != 0x80) {
            return 0;
        }
        value = (value << 6) | (next & 0x3F);
    }
    if (value < smallest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        return 0;
    }
    *codePoint = value;
    return length;
}

void appendCp1252AsUtf8(std::string& out, std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        // ASCII stands for itself, so a run of it is appended whole.
        std::size_t ascii = i;
        while (ascii < text.size() && static_cast<unsigned char>(text[ascii]) < 0x80) {
            ++ascii;
        }
        out.append(text.data() + i, ascii - i);
        if (ascii == text.size()) {
            break;
        }
        appendUtf8(out, cp1252ToCodePoint(static_cast<unsigned char>(text[ascii])));
        i = ascii + 1;
    }
}

std::string cp1252ToUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    appendCp1252AsUtf8(out, text);
    return out;
}

namespace {

// Hands visit the Windows-1252 byte of each character of the UTF-8 text in turn (-1 for one
// that Windows-1252 lacks, and for each byte of broken UTF-8) with its offset; stops early
// when visit returns false, and returns whether it got to the end.
template <class Visit>
bool walkAsCp1252(std::string_view text, Visit visit) {
    std::size_t at = 0;
    while (at < text.size()) {
        char32_t codePoint;
        const std::size_t length = decodeUtf8(text.substr(at), &codePoint);
        if (!visit(length == 0 ? -1 : cp1252FromCodePoint(codePoint), at)) {
            return false;
        }
        at += length == 0 ? 1 : length;
    }
    return true;
}

}  // namespace

bool utf8ToCp1252(std::string_view text, std::string& out, std::size_t* badOffset) {
    out.clear();
    out.reserve(text.size());
    return walkAsCp1252(text, [&](int byte, std::size_t at) {
        if (byte < 0) {
            if (badOffset != nullptr) {
                *badOffset = at;
            }
            return false;
        }
        out += static_cast<char>(byte);
        return true;
    });
}

std::string utf8ToCp1252LeavingOut(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    walkAsCp1252(text, [&out](int byte, std::size_t) {
        if (byte >= 0) {
            out += static_cast<char>(byte);
        }
        return true;
    });
    return out;
}

std::string utf8ToCp1252ForDisplay(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    walkAsCp1252(text, [&out](int byte, std::size_t) {
        out += byte < 0 ? '?' : static_cast<char>(byte);
        return true;
    });
    return out;
}

}  // namespace cp1252
