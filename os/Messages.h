// The organiser's language for the program's messages (the rehearsal, --help, the lines on standard
// error): gettext catalogues (LOCALE/LANG/LC_MESSAGES/vantor.mo), chosen by the user's languages as
// the desktop chooses them: LANGUAGE, LC_ALL, LC_MESSAGES, LANG (on Windows the user's language).
// With no catalogue for them, the messages as written, in English. The draw's own screen is Chinese
// whatever the language.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

using CString = std::string;

// The message in the user's language, with {0}, {1}, ... standing for `args` in the order a
// translation needs.
CString Tr(const char* message, std::initializer_list<CString> args = {});
// The same for a message about `n` things: `singular` when n is 1 and English is shown.
CString TrPlural(
    const char* singular, const char* plural, unsigned long long n, std::initializer_list<CString> args = {});

// Marks a message kept in a variable, for the catalogues; Tr translates it where it is shown.
#define TrMark(text) text

// The catalogues' folders, searched in order, and the user's languages, most wanted first ("zh_CN",
// then "zh"). Until this is called the folders beside the executable are used (locale/, then
// ../share/locale/) with the languages of the environment.
void UseCatalogues(const std::vector<CString>& folders, const std::vector<CString>& languages);
// The user's languages as the system gives them, most wanted first, each also without its country.
std::vector<CString> UserLanguages();
