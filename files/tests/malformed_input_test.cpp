// The readers take any file a user hands them: no input may overflow the caller's 256-character buffers or
// crash. Meant to run under AddressSanitizer, with exactly sized heap buffers.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "quimbel.h"
#include "test_folder.h"

namespace {

using files_test::test_folder;
using files_test::write_file;

// Pairs a name, shown through SCOPED_TRACE, with each file text; some texts start with the given
// header line and others lack it, and the random ones alternate between the two.
std::vector<std::pair<std::string, std::string>> malformed_files(const std::string& magic) {
    std::vector<std::pair<std::string, std::string>> files = {
        {"one LF", "\n"},
        {"lone CRs", std::string(1000, '\r')},
        {"CR before EOF", magic + "\r"},
        {"zero bytes", std::string(700, '\0')},
        {"magic then zero bytes", magic + std::string(3000, '\0')},
        {"magic then zeros in values", magic + "a:\0xyz\nb:1\0\n" + std::string("c:\0\n", 4)},
        {"long line without LF", std::string(100'000, 'a')},
        {"long lines with colons", magic + std::string(10'000, ':') + "\n" + std::string(10'000, 'x') + "\n"},
        {"only colons", magic + std::string(5000, '\n').replace(0, 0, ":")},
        {"many short lines", [&] {
             // Twenty thousand short lines, "k:0" up to "k:19999", make one large file of many
             // small entries.
             std::string s = magic;
             for (int n = 0; n < 20'000; ++n) s += "k:" + std::to_string(n) + "\n";
             return s;
         }()},
        {"huge numbers", [&] {
             std::string s = magic;
             // Each value is 240 nines, with "e99999" on every odd line, far beyond the range of a
             // double; a line still stays at most 249 bytes with its LF.
             for (int n = 0; n < 2000; ++n) s += "k:" + std::string(240, '9') + (n % 2 ? "e99999\n" : "\n");
             return s;
         }()},
        {"odd numbers", magic + "a:-\nb:+\nc:0x1p3\nd:nan\ne:-inf\nf:1e-400\ng:--5\nh: \t\v12\n"},
    };
    // Each of the twelve lines is cut bytes plus its LF, with the colon three bytes before the
    // end: for cut 256 it sits at index 253, leaving "vv" after it.
    for (size_t cut : {size_t{253}, size_t{254}, size_t{255}, size_t{256}}) {
        std::string s = magic;
        for (int n = 0; n < 12; ++n) s += std::string(cut, 'v').replace(cut - 3, 1, ":") + "\n";
        files.push_back({"colon near the piece end " + std::to_string(cut), s});
    }
    // A fixed seed makes the random files the same on every run, so a failure repeats.
    std::mt19937 random(99);
    // sizeof counts the closing NUL, so sizeof alphabet - 1 picks among the twelve listed
    // characters, the embedded '\0' among them.
    const char alphabet[] = ":\n\r\0ab9-.eE ";
    for (int n = 0; n < 40; ++n) {
        std::string s = n % 2 ? magic : "";
        const size_t length = random() % 6000;
        for (size_t k = 0; k < length; ++k) {
            // Together with the header choice above, n % 4 covers every mix: 0 is arbitrary bytes
            // without the header, 1 arbitrary bytes with it, 2 and 3 the alphabet without and with
            // it.
            s.push_back(n % 4 < 2 ? static_cast<char>(random()) : alphabet[random() % (sizeof alphabet - 1)]);
        }
        files.push_back({"random " + std::to_string(n), s});
    }
    return files;
}

TEST(MalformedInput, CommonReaderStaysInItsBuffers) {
    test_folder dir;
    for (const auto& [name, text] : malformed_files("3GPP_TORVEX_Common_Configuration_File\n")) {
        SCOPED_TRACE(name);
        write_file(dir.file("x.cmn"), text);
        // Exactly 256 bytes on the heap, so AddressSanitizer reports any write past the end; the
        // fill letters hold no NUL, so a buffer the reader never touched has no terminator.
        auto host = std::make_unique<char[]>(256), ip = std::make_unique<char[]>(256),
             folder = std::make_unique<char[]>(256);
        std::memset(host.get(), 'H', 256);
        std::memset(ip.get(), 'I', 256);
        std::memset(folder.get(), 'F', 256);
        int16_t output = 0, addressing = 0, link = 0;
        const int32_t result = load_Common_Config(dir.file("x.cmn").c_str(), host.get(), ip.get(), &output,
                                                  &addressing, &link, folder.get());
        EXPECT_TRUE(result == 0 || result == 1 || result == 3 || result == 4) << result;
        for (const char* buffer : {host.get(), ip.get(), folder.get()}) {
            // Either untouched or a terminated value of at most 253 characters.
            const void* zero = std::memchr(buffer, '\0', 256);
            if (zero != nullptr) {
                // The NUL's offset is the length of the value, so index 253 is the last place it
                // may fall.
                EXPECT_LE(static_cast<const char*>(zero) - buffer, 253);
            }
        }
    }
}

TEST(MalformedInput, LinkReaderNeverCrashes) {
    test_folder dir;
    for (int16_t link : {int16_t{0}, int16_t{1}}) {
        const std::string magic =
            link == 1 ? "3GPP_Uplink_Configuration_File\n" : "3GPP_Downlink_Configuration_File\n";
        for (const auto& [name, text] : malformed_files(magic)) {
            SCOPED_TRACE(name);
            write_file(dir.file("x.cfg"), text);
            // A heap record of exactly its type's size, so any write beyond it is reported.
            auto rec = std::make_unique<settings_rec>();
            // Starts outside 0..2 so the check below sees whether the reader wrote it: only a
            // result of 0 may change it.
            int16_t tab = -5;
            const int32_t result = load_Config(dir.file("x.cfg").c_str(), rec.get(), link, &tab);
            EXPECT_TRUE(result == 0 || result == 3 || result == 4) << result;
            EXPECT_TRUE(result == 0 ? tab >= 0 && tab <= 2 : tab == -5);
        }
    }
}

}  // namespace
