// The access code's hash record: made, written, read back and checked; damaged records refuse every code.
#include "logic/access_code.h"

#include <gtest/gtest.h>

#include <string>

namespace app {
namespace {

// The lowest count a record may hold keeps these tests quick; the check itself does not depend on it.
constexpr int quick_iterations = access_code_min_iterations;

// Exactly six ASCII digits make a code, all zeros included. Shorter or longer text, a blank at
// either end or inside, a sign, a letter or full-width digits are refused, and
// make_access_code_record gives no record for any of them.
TEST(access_code, only_six_decimal_digits_are_a_code)
{
    for (const char* code : {"123456", "000000", "999999"}) EXPECT_TRUE(is_valid_access_code(code)) << code;
    for (const char* code :
         {"", "12345", "1234567", "12345a", " 23456", "123456 ", "12 456", "+12345", "１２３４５６"}) {
        SCOPED_TRACE(code);
        EXPECT_FALSE(is_valid_access_code(code));
        EXPECT_FALSE(make_access_code_record(code, quick_iterations).has_value());
    }
}

TEST(access_code, the_whole_text_must_match_exactly)
{
    // The record is made once and then checked against every typed text in the table below. Only
    // the identical six characters match: a trailing blank or line end, one digit fewer or more,
    // or a neighbouring code are all refused.
    const auto record = make_access_code_record("204816", quick_iterations);
    ASSERT_TRUE(record.has_value());
    const std::string text = format_access_code_record(*record);
    // Only the derived record is written out, so the typed digits must not appear anywhere in its
    // text.
    EXPECT_EQ(text.find("204816"), std::string::npos) << "the code itself never reaches the file";
    struct row {
        const char* typed;
        bool accepted;
    };
    const row rows[] = {{"204816", true}, {"204816 ", false}, {" 204816", false}, {"20481", false},
                        {"", false},      {"204817", false},  {"2048166", false}, {"204816\n", false}};
    for (const row& r : rows) {
        SCOPED_TRACE(std::string("[") + r.typed + "]");
        EXPECT_EQ(access_code_matches(text, r.typed), r.accepted);
    }
}

// Two records of the same code made one after the other must differ in salt, and so in key; equal
// keys would show the salt is not used.
TEST(access_code, every_record_has_its_own_salt)
{
    const auto a = make_access_code_record("111111", quick_iterations);
    const auto b = make_access_code_record("111111", quick_iterations);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a->salt, b->salt);
    EXPECT_NE(a->key, b->key);
}

TEST(access_code, a_record_reads_back_and_a_damaged_one_refuses_even_the_right_code)
{
    const auto record = make_access_code_record("314159", quick_iterations);
    ASSERT_TRUE(record.has_value());
    const std::string text = format_access_code_record(*record);
    const auto back = parse_access_code_record(text);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->iterations, quick_iterations);
    EXPECT_EQ(back->salt, record->salt);
    EXPECT_EQ(back->key, record->key);
    // The formatted text ends with one character that is dropped here, and the record must still
    // match without it.
    EXPECT_TRUE(access_code_matches(text.substr(0, text.size() - 1), "314159")) << "the line end is optional";

    // The key is the last field, after the final blank, and key_at is its first character.
    // Swapping '0' with '1', and turning any other character into '0', changes exactly one hex
    // digit.
    const std::size_t key_at = text.rfind(' ') + 1;
    std::string flipped_key = text;
    flipped_key[key_at] = flipped_key[key_at] == '0' ? '1' : '0';
    std::string flipped_salt = text;
    // The character at key_at - 2 is the last one of the salt field, just before the blank that
    // separates it from the key.
    flipped_salt[key_at - 2] = flipped_salt[key_at - 2] == '0' ? '1' : '0';
    std::string upper_hex = text;
    for (std::size_t i = key_at; i < upper_hex.size(); ++i)
        upper_hex[i] = static_cast<char>(std::toupper(upper_hex[i]));
    // with_count replaces the first place the iteration count appears in the text, so each row
    // below changes only that field.
    const std::string count = std::to_string(quick_iterations);
    const std::size_t count_at = text.find(count);
    auto with_count = [&](const std::string& other) {
        return std::string(text).replace(count_at, count.size(), other);
    };

    struct row {
        const char* why;
        std::string text;
        bool accepted;
    };
    const row rows[] = {
        {"one digit of the key changed", flipped_key, false},
        {"one digit of the salt changed", flipped_salt, false},
        {"cut short", text.substr(0, text.size() / 2), false},
        {"empty file", "", false},
        {"another kind of hash", std::string(text).replace(text.find("sha256"), 6, "sha512"), false},
        {"a further line", text + text, false},
        {"two blanks", std::string(text).insert(key_at, " "), false},
        {"carriage return", text.substr(0, text.size() - 1) + "\r\n", false},
        {"too few iterations", with_count(std::to_string(access_code_min_iterations - 1)), false},
        {"too many iterations", with_count(std::to_string(access_code_max_iterations + 1)), false},
        {"a leading zero", with_count("0" + count), false},
        {"a sign", with_count("+" + count), false},
        {"upper-case hex digits", upper_hex, upper_hex == text},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.why);
        EXPECT_EQ(access_code_matches(r.text, "314159"), r.accepted);
    }
}

}  // namespace
}  // namespace app
