// The text that a look-up from outside the window (the command line, the selection, the
// clipboard, another start) puts into the word field.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The words of the command line joined by one blank, empty words left out: the text to look
// up, or empty for a plain start.
std::string joinedWords(const std::vector<std::string>& words);

// The first line of a UTF-8 text (up to CR, LF, NEL, or the line or paragraph separator),
// with the blanks around it removed when trim is set, cut (at a character's start) to the
// most a hand-over takes. The line's own characters are left as they are: the word field's
// filter deals with them.
std::string firstLineOf(std::string_view utf8, bool trim);
