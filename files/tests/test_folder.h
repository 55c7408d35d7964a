// A fresh temporary folder per test and small file helpers.
#pragma once

#include <dirent.h>
#include <ftw.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace files_test {

// Every entry of a folder but . and .., hidden ones included, in the order the folder lists them.
inline std::vector<std::string> folder_names(const std::string& folder) {
    std::vector<std::string> result;
    if (DIR* d = opendir(folder.c_str())) {
        while (const dirent* e = readdir(d)) {
            const std::string n = e->d_name;
            if (n != "." && n != "..") result.push_back(n);
        }
        closedir(d);
    }
    return result;
}

// The entries of a folder, in any order.
inline std::set<std::string> entries(const std::string& folder) {
    const std::vector<std::string> names = folder_names(folder);
    return {names.begin(), names.end()};
}

class test_folder {
public:
    test_folder() {
        char pattern[] = "/tmp/quimbel_test_XXXXXX";
        const char* made = mkdtemp(pattern);
        EXPECT_NE(made, nullptr);
        path_ = made != nullptr ? made : "/tmp";
    }
    // Removes the whole tree, links not followed; folders a test made read-only are opened up first.
    ~test_folder() {
        nftw(path_.c_str(), open_up, 16, FTW_PHYS);
        nftw(path_.c_str(), remove_entry, 16, FTW_PHYS | FTW_DEPTH);
    }
    test_folder(const test_folder&) = delete;
    test_folder& operator=(const test_folder&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

    // Every entry of the folder but . and .., hidden ones included.
    std::vector<std::string> names() const { return folder_names(path_); }

private:
    static int open_up(const char* path, const struct stat*, int type, FTW*) {
        if (type == FTW_D || type == FTW_DNR) chmod(path, 0700);
        return 0;
    }
    static int remove_entry(const char* path, const struct stat*, int type, FTW*) {
        if (type == FTW_DP) {
            rmdir(path);
        } else {
            unlink(path);
        }
        return 0;
    }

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

// A writer's output with the waveform file's DATE record taken out, so that two writes can be compared.
inline std::string without_date(std::string text) {
    const size_t date = text.find("{DATE:");
    if (date != std::string::npos) text.erase(date, text.find('\n', date) - date);
    return text;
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
