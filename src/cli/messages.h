// The command line's messages and its usage text, in English or Polish as
// the system speaks.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace taksor::cli {

enum class Language { English, Polish };

// The language of the first of LC_ALL, LC_MESSAGES and LANG that is set and
// not empty: Polish when it begins with "pl", English otherwise (nullptr
// for a variable that is not set).
Language LanguageOf(const char* lcAll, const char* lcMessages, const char* lang);
// The language of this system: on Windows the user's interface language,
// elsewhere the environment's (LanguageOf).
Language SystemLanguage();

// A message in the language, its English text being its key (an English
// text without a Polish one stands as it is); "%1", "%2", … are replaced by
// the arguments in order.
std::string Message(Language language, std::string_view english, std::initializer_list<std::string_view> args = {});

// The text of --help.
std::string Usage(Language language);

} // namespace taksor::cli
