/*
 * Flattens a layer template into the run of 16-bit units the dialog manager parses: a header, the
 * font when there is one, then one item per control. Writer only appends, so the order of the
 * calls is the binary layout, and a field left out or added shifts everything after it. Text goes
 * through toWide on its way in.
 */
#include "dialog_template_ex.h"

#include "wide_text.h"

namespace {

class Writer {
  public:
    void word(std::uint32_t value) { units_.push_back(static_cast<std::uint16_t>(value)); }
    void dword(std::uint32_t value) {
        // The low half goes first, as in memory on Windows: 0x50010002 becomes 0x0002, 0x5001.
        word(value & 0xFFFF);
        word(value >> 16);
    }
    void text(const char* cp1252) {
        for (const wchar_t unit : toWide(cp1252)) {
            word(static_cast<std::uint16_t>(unit));
        }
        word(0);
    }
    void ordinal(std::uint16_t value) {
        // 0xFFFF tells the reader that a number follows in place of a string.
        word(0xFFFF);
        word(value);
    }
    // Items start on a DWORD boundary from the template's start.
    void alignToDword() {
        // Units are 16 bits wide, so an odd count means the next one would fall in the middle of a
        // DWORD.
        if (units_.size() % 2 != 0) {
            word(0);
        }
    }
    std::vector<std::uint16_t> take() { return std::move(units_); }

  private:
    std::vector<std::uint16_t> units_;
};

}  // namespace

std::uint16_t controlClassAtom(ControlClass kind) {
    switch (kind) {
        case ControlClass::Button:
            return 0x0080;
        case ControlClass::Static:
            return 0x0082;
        case ControlClass::ListBox:
            return 0x0083;
        case ControlClass::ComboBox:
            return 0x0085;
    }
    return 0x0082;
}

std::vector<std::uint16_t> buildDialogTemplateEx(const DialogTemplate& t) {
    Writer out;
    out.word(1);       // dlgVer
    out.word(0xFFFF);  // signature: extended
    out.dword(0);      // helpID
    out.dword(t.exStyle);
    out.dword(t.style & ~WS_VISIBLE);
    // The reader parses as many items as this says, so it must match the loop below.
    out.word(static_cast<std::uint32_t>(t.controls.size()));
    out.word(0);  // x
    out.word(0);  // y
    out.word(static_cast<std::uint32_t>(t.cx));
    out.word(static_cast<std::uint32_t>(t.cy));
    out.word(0);  // no menu
    out.word(0);  // the predefined dialog class
    out.text(t.caption);
    // The reader looks for the font fields only when this style bit is set, so they are written on
    // the same condition.
    if ((t.style & DS_SETFONT) != 0) {
        out.word(static_cast<std::uint32_t>(t.pointSize));
        out.word(static_cast<std::uint32_t>(t.weight));
        // Two byte fields share this unit, italic in the low byte and the character set in the
        // high one: italic with character set 2 gives 0x0201.
        out.word((t.italic ? 1u : 0u) | (static_cast<std::uint32_t>(t.charset) << 8));
        out.text(t.fontName);
    }
    for (const ControlTemplate& c : t.controls) {
        out.alignToDword();
        out.dword(0);  // helpID
        out.dword(0);  // exStyle
        out.dword(c.style | WS_CHILD | WS_VISIBLE);
        out.word(static_cast<std::uint32_t>(c.x));
        out.word(static_cast<std::uint32_t>(c.y));
        out.word(static_cast<std::uint32_t>(c.cx));
        out.word(static_cast<std::uint32_t>(c.cy));
        // The extended format has a 32-bit id here.
        out.dword(static_cast<std::uint32_t>(c.id));
        out.ordinal(controlClassAtom(c.kind));
        if (c.kind == ControlClass::Static && (c.style & SS_TYPEMASK) == SS_ICON) {
            out.ordinal(static_cast<std::uint16_t>(c.iconId));
        } else {
            out.text(c.caption != nullptr ? c.caption : "");
        }
        out.word(0);  // no creation data
    }
    return out.take();
}
