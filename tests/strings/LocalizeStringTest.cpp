/*
 * Checks which entry of a localized text is returned and how its semicolons are shown. The gengo
 * value picks the language: 1 asks for English, 0 and 2 for Japanese, and a text that lacks the
 * wanted language gives the entry it has. Tests that depend on the language keep a GengoScope
 * alive for their whole body and write to its gengo to switch between calls on the same text.
 */
#include "content/LocalizeString.h"

#include "Gengo.h"
#include "platform/base/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qm {
namespace {

using testing::GengoScope;

LocalString jp(std::string word) { return {LanguageType::Japanese, std::move(word)}; }
LocalString en(std::string word) { return {LanguageType::English, std::move(word)}; }

struct ResolveCase {
    char const* name;
    std::vector<LocalString> entries;
    int gengo;
    std::string expected;
};

class Resolve : public ::testing::TestWithParam<ResolveCase> {};

TEST_P(Resolve, ByTheRecordsLanguage)
{
    GengoScope language(GetParam().gengo);
    LocalizeString text;
    text.localStrings = GetParam().entries;
    EXPECT_EQ(text.GetString(), GetParam().expected);
}

// FirstMatchWins holds two English entries around a Japanese one and must give "First", so array
// order decides between duplicates. The trailing semicolon of "one;two;" becomes a line break too,
// giving "one\ntwo\n".
INSTANTIATE_TEST_SUITE_P(LocalizeString, Resolve,
    ::testing::Values(ResolveCase{"Japanese", {jp("お知らせ"), en("News")}, 0, "お知らせ"},
        ResolveCase{"English", {jp("お知らせ"), en("News")}, 1, "News"},
        ResolveCase{"OtherValueIsJapanese", {jp("お知らせ"), en("News")}, 2, "お知らせ"},
        ResolveCase{"OnlyEnglishInJapanese", {en("News")}, 0, "News"},
        ResolveCase{"OnlyJapaneseInEnglish", {jp("お知らせ")}, 1, "お知らせ"},
        ResolveCase{"FirstMatchWins", {en("First"), jp("日本語"), en("Second")}, 1, "First"},
        ResolveCase{"EnglishFirstInArray", {en("News"), jp("お知らせ")}, 0, "お知らせ"},
        ResolveCase{"SemicolonIsLineBreak", {jp("一行目;二行目"), en("one;two;")}, 1, "one\ntwo\n"},
        ResolveCase{"SemicolonInFallback", {en("a;b")}, 0, "a\nb"}),
    [](auto const& param_info) { return std::string(param_info.param.name); });

TEST(LocalizeString, ReadsTheLanguageAtEachCall)
{
    GengoScope language(0);
    LocalizeString const text("第一章", "Chapter 1");
    EXPECT_EQ(text.GetString(), "第一章");
    language.gengo = 1;
    EXPECT_EQ(text.GetString(), "Chapter 1");
}

// No GengoScope may be alive here, as the Japanese default is what applies when nothing supplies a
// language.
TEST(LocalizeString, WithoutLanguageSourceIsJapanese)
{
    LocalizeString const text("日本語", "English");
    EXPECT_EQ(displayLanguage(), LanguageType::Japanese);
    EXPECT_EQ(text.GetString(), "日本語");
}

TEST(LocalizeString, GivenLanguageIgnoresTheRecord)
{
    GengoScope language(0);
    LocalizeString const text("菓子探偵", "Confectionery;Detectives");
    EXPECT_EQ(text.GetString(LanguageType::English), "Confectionery\nDetectives");
    language.gengo = 1;
    EXPECT_EQ(text.GetString(LanguageType::Japanese), "菓子探偵");
    EXPECT_EQ(text.GetLocalCount(), 2);
}

TEST(LocalizeString, EmptyLogsTheSettingError)
{
    GengoScope language(1);
    std::vector<std::string> errors;
    log::setStderrEnabled(false);
    // The sink holds a reference to errors, so it has to be removed before that vector goes out of
    // scope.
    int const sink = log::addSink([&](log::Level level, std::string_view line) {
        if (level == log::Level::Error)
            errors.emplace_back(line);
    });
    LocalizeString const empty;
    EXPECT_EQ(empty.GetString(), "");
    EXPECT_EQ(empty.GetString(LanguageType::Japanese), "");
    log::removeSink(sink);
    log::setStderrEnabled(true);
    // Two reads of the empty text give two messages: the error is reported per call, not once per
    // object.
    EXPECT_EQ(errors, (std::vector<std::string>{"localizedString setting error", "localizedString setting error"}));
    EXPECT_EQ(empty.GetLocalCount(), 0);
}

}
}
