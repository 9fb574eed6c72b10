// The program's messages in the user's language: the catalogue chosen, plurals, and the languages
// the environment asks for.
#include "os/Messages.h"

#include "tests/support/Fixtures.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace {

// The catalogues given for one test, and the messages as written again after it.
struct Catalogues {
    Catalogues(const std::vector<CString>& folders, const std::vector<CString>& languages)
    {
        UseCatalogues(folders, languages);
    }
    ~Catalogues() { UseCatalogues({}, {}); }
};

} // namespace

TEST(Messages, TheFirstLanguageWithACatalogueIsShownElseTheMessagesAsWritten)
{
    CTempDir broken;
    broken.Write("zh_CN/LC_MESSAGES/vantor.mo", std::string("\xde\x12\x04\x95 not a catalogue at all"));
    const struct {
        const char* name;
        std::vector<CString> folders, languages;
        const char* done; // "The event will run."
        const char* takePart; // 3 participants
    } cases[] = {
        { "Chinese", { VANTOR_LOCALE_DIR }, { "zh_CN", "zh" }, "活动可以进行。", "  3 人参加抽奖" },
        { "French, then Chinese", { VANTOR_LOCALE_DIR }, { "fr_FR", "fr", "zh_CN" }, "活动可以进行。",
            "  3 人参加抽奖" },
        { "English", { VANTOR_LOCALE_DIR }, { "en_GB", "en" }, "The event will run.",
            "  3 participants take part" },
        { "no language", { VANTOR_LOCALE_DIR }, {}, "The event will run.", "  3 participants take part" },
        { "a damaged catalogue", { broken.Path() }, { "zh_CN" }, "The event will run.",
            "  3 participants take part" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Catalogues use(c.folders, c.languages);
        EXPECT_EQ(Tr("The event will run."), c.done);
        EXPECT_EQ(
            TrPlural("  {0} participant takes part", "  {0} participants take part", 3, { "3" }), c.takePart);
    }
    // Arguments fill their places in the order the translation has them; a message no catalogue
    // has comes as written.
    const Catalogues chinese({ VANTOR_LOCALE_DIR }, { "zh_CN" });
    EXPECT_EQ(Tr("the photo {0} of {1} is not in imgs/; skipped", { "a.jpg", "张三" }),
        "张三 的照片 a.jpg 不在 imgs/ 中；已跳过");
    EXPECT_EQ(Tr("no such message {0}", { "x" }), "no such message x");
    EXPECT_EQ(TrPlural("{0} file", "{0} files", 1, { "1" }), "1 file");
}

#ifndef _WIN32 // the environment's variables, as Linux names the languages
TEST(Messages, TheLanguagesComeFromTheEnvironmentAsGettextReadsThem)
{
    const struct {
        const char *language, *all, *messages, *lang;
        std::vector<CString> wanted;
    } cases[] = {
        { nullptr, nullptr, nullptr, "zh_CN.UTF-8", { "zh_CN", "zh" } },
        { nullptr, nullptr, "zh_TW.UTF-8", "en_US.UTF-8", { "zh_TW", "zh" } },
        { nullptr, "de_DE.UTF-8@euro", "zh_CN.UTF-8", "zh_CN.UTF-8", { "de_DE", "de" } },
        { "fr:zh_CN", nullptr, nullptr, "en_US.UTF-8", { "fr", "zh_CN", "zh", "en_US", "en" } },
        { "zh_CN", nullptr, nullptr, "C", {} }, // a plain C locale ignores LANGUAGE
        { nullptr, nullptr, nullptr, nullptr, {} },
    };
    const char* names[] = { "LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG" };
    std::vector<std::pair<CString, bool>> saved;
    for (const char* name : names)
        saved.emplace_back(std::getenv(name) ? std::getenv(name) : "", std::getenv(name) != nullptr);
    for (const auto& c : cases) {
        const char* values[] = { c.language, c.all, c.messages, c.lang };
        for (int i = 0; i < 4; ++i)
            values[i] ? setenv(names[i], values[i], 1) : unsetenv(names[i]);
        EXPECT_EQ(UserLanguages(), c.wanted) << (c.lang ? c.lang : "(none)");
    }
    for (int i = 0; i < 4; ++i)
        saved[i].second ? setenv(names[i], saved[i].first.c_str(), 1) : unsetenv(names[i]);
}
#endif
