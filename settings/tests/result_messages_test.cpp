/*
 * Checks the result-code messages and the guarded Log10 against a box that records every request
 * instead of showing it. The fixture installs that box before each test and removes it afterwards,
 * so the shared box pointer never outlives the fixture's box. The last test runs with no box and
 * checks that the same texts reach standard error.
 */
#include "result_messages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "message_box.h"

namespace settings {
namespace {

// Records every box shown and answers OK/Cancel boxes with a chosen button.
class recording_box : public message_box {
public:
    // kind names which box method was called; OK/Cancel boxes take no caption, so theirs stays
    // empty.
    struct shown {
        std::string kind, prompt, caption;
    };
    std::vector<shown> boxes;
    // Returned by every ok_cancel; OK by default, so guard tests do not request an end.
    box_button answer = box_button::ok;
    // Counts end_program calls so that a Cancel ends nothing but is still seen.
    int end_requests = 0;

    void critical(const std::string& prompt, const std::string& caption) override {
        boxes.push_back({"critical", prompt, caption});
    }
    box_button ok_cancel(const std::string& prompt) override {
        boxes.push_back({"ok_cancel", prompt, ""});
        return answer;
    }
    void end_program() override { ++end_requests; }
};

class ResultMessages : public ::testing::Test {
protected:
    void SetUp() override { set_message_box(&box); }
    // Without this reset the global pointer would keep addressing the destroyed fixture box.
    void TearDown() override { set_message_box(nullptr); }
    recording_box box;
};

TEST_F(ResultMessages, EachCodeShowsItsMessageInACriticalBoxCaptionedWithTheTitle) {
    struct code_case { int16_t code; const char* message; };
    const code_case cases[] = {
        {1, "Error: Orthogonality between channles is not satisfied!"},
        {2, "Error: Multiple number must be lower than or equal to 128."},
        {3, "Error: invalid data."},
        {4, "Error: invalid file."},
        {5, "Error: file not found."},
        {6, "Error: It is impossible to create config file."},
    };
    for (const code_case& c : cases) {
        SCOPED_TRACE("code " + std::to_string(c.code));
        // Cleared per case so that the size check proves exactly one box per call.
        box.boxes.clear();
        Show_Error_Message(c.code, "Save Settings");
        ASSERT_EQ(box.boxes.size(), 1u);
        EXPECT_EQ(box.boxes[0].kind, "critical");
        EXPECT_EQ(box.boxes[0].prompt, c.message);
        EXPECT_EQ(box.boxes[0].caption, "Save Settings");
    }
}

TEST_F(ResultMessages, CodesOutsideTheTableShowNothing) {
    // Both ends of int16_t are included so that the range check is exercised at its limits.
    for (int16_t code : {int16_t{0}, int16_t{7}, int16_t{-1}, std::numeric_limits<int16_t>::min(),
                         std::numeric_limits<int16_t>::max()}) {
        Show_Error_Message(code, "Load Settings");
        EXPECT_EQ(error_message(code), nullptr) << code;
    }
    EXPECT_TRUE(box.boxes.empty());
}

TEST_F(ResultMessages, Log10OfPositiveNumbersAsksNothing) {
    struct log_case { double x, expected; };
    // 1e-300 checks that a tiny positive number still passes the guard, at -300.
    const log_case cases[] = {{1000.0, 3.0}, {0.5, -0.30102999566398120}, {1.0 / 1.1, -0.0413926851582251},
                              {1e-300, -300.0}};
    for (const log_case& c : cases) {
        SCOPED_TRACE("x = " + std::to_string(c.x));
        EXPECT_NEAR(Log10(c.x), c.expected, 1e-12);
    }
    // log(10)/log(10) is exactly 1 and log(1) is exactly 0, so equality holds. Infinity passes x >
    // 0 and gives infinity without a box.
    EXPECT_EQ(Log10(10.0), 1.0);
    EXPECT_EQ(Log10(1.0), 0.0);
    EXPECT_EQ(Log10(std::numeric_limits<double>::infinity()), std::numeric_limits<double>::infinity());
    EXPECT_TRUE(box.boxes.empty());
}

TEST_F(ResultMessages, Log10GuardAsksAndReturnsNanAfterOk) {
    // -0.0 is not greater than 0.0, and NaN compares false, so each of these takes the guard.
    const double bad[] = {0.0, -0.0, -1.0, -std::numeric_limits<double>::infinity(),
                          std::numeric_limits<double>::quiet_NaN()};
    for (double x : bad) {
        SCOPED_TRACE("x = " + std::to_string(x));
        box.boxes.clear();
        EXPECT_TRUE(std::isnan(Log10(x)));
        ASSERT_EQ(box.boxes.size(), 1u);
        EXPECT_EQ(box.boxes[0].kind, "ok_cancel");
        EXPECT_EQ(box.boxes[0].prompt, "Number must be more 0 at log10.");
    }
    // answer stays OK throughout, so no end may be requested.
    EXPECT_EQ(box.end_requests, 0);
}

TEST_F(ResultMessages, Log10GuardEndsTheProgramOnCancel) {
    box.answer = box_button::cancel;
    Log10(-1.0);
    EXPECT_EQ(box.end_requests, 1);
}

TEST(ResultMessagesWithoutBox, MessagesGoToStandardErrorAndTheGuardReturnsNan) {
    // This test is outside the fixture, so the reset is what guarantees the standard-error path.
    set_message_box(nullptr);
    ::testing::internal::CaptureStderr();
    Show_Error_Message(5, "Load Settings");
    const double result = Log10(0.0);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(std::isnan(result));
    // Only substrings are checked; the message line is also prefixed with the title.
    EXPECT_NE(err.find("Error: file not found."), std::string::npos);
    EXPECT_NE(err.find("Number must be more 0 at log10."), std::string::npos);
}

}  // namespace
}  // namespace settings
