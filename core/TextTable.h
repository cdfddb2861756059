// The game's own texts in one language, read from a small table file (data/text/en.txt, zh.txt): one
// `key = text` a line, `#` starts a comment line, `{n}` in a text stands for a number. The run's tables
// live in its world: its locale's, and the English one beneath it.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/Locale.h"

namespace core {

class TextTable {
  public:
    // Every key the game asks for.
    static const std::vector<std::string>& Keys();

    // The good lines of a table file; each bad one adds "FILE:ROW: what is wrong" to `problems` and is left
    // out, so its key falls back to the English line (or to the text the game has always shown).
    static TextTable Read(std::string_view text, const std::string& fileName,
                          std::vector<std::string>& problems);

    // The line for `key`, or nullptr.
    const std::string* Find(std::string_view key) const;
    size_t size() const { return lines_.size(); }

    // Makes the run's tables: `folder`'s en.txt, and the locale's own table over it. A file that cannot be
    // read adds one line to `problems`; its texts fall back as a bad line's do.
    static void Use(Locale locale, const std::string& folder, std::vector<std::string>& problems);
    static Locale RunLocale();
    // The run's line for `key`: its locale's, else the English one; "" when neither has it (a run
    // without tables shows no caption).
    static std::string Line(std::string_view key);
    // Texts the game showed before it had a table: without a locale, or where the tables lack `key`,
    // `standing` as it is; else the line, {n} read as `number`.
    static std::string Numbered(std::string_view key, long long number, const std::string& standing);

  private:
    std::map<std::string, std::string, std::less<>> lines_;
};

} // namespace core
