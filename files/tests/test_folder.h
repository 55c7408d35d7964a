// A fresh temporary folder per test and small file helpers.
#pragma once

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace files_test {

class test_folder {
public:
    test_folder() {
        char pattern[] = "/tmp/quimbel_test_XXXXXX";
        const char* made = mkdtemp(pattern);
        EXPECT_NE(made, nullptr);
        path_ = made != nullptr ? made : "/tmp";
    }
    ~test_folder() {
        chmod(path_.c_str(), 0700);
        for (const std::string& name : names()) {
            const std::string entry = path_ + "/" + name;
            if (unlink(entry.c_str()) != 0) rmdir(entry.c_str());  // the tests make only empty folders
        }
        rmdir(path_.c_str());
    }
    test_folder(const test_folder&) = delete;
    test_folder& operator=(const test_folder&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

    // Every entry of the folder but . and .., hidden ones included.
    std::vector<std::string> names() const {
        std::vector<std::string> result;
        if (DIR* d = opendir(path_.c_str())) {
            while (const dirent* e = readdir(d)) {
                const std::string n = e->d_name;
                if (n != "." && n != "..") result.push_back(n);
            }
            closedir(d);
        }
        return result;
    }

private:
    std::string path_;
};

inline std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void write_file(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<std::string> split_lines(const std::string& text, const std::string& end = "\n") {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t pos; (pos = text.find(end, start)) != std::string::npos; start = pos + end.size()) {
        lines.push_back(text.substr(start, pos - start));
    }
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

}  // namespace files_test
