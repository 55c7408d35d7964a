// Safe replacement of an output file: the data goes to a temporary file in the target's folder, which replaces
// the target only once everything was written and flushed, so a failed write never leaves a short file in
// place of the user's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace files {

class output_file {
public:
    // Creates the temporary file for path. A new file gets the permissions of the process's umask, a replaced
    // file keeps its own. A symbolic link is followed to the file it names, which is made when missing; the
    // link itself stays. Refused at once, without opening anything for writing: a loop of links, and a target
    // that is neither missing nor a regular file (a folder, a pipe, a device). A regular file in a folder where
    // no temporary file can be made is written in place instead; see make_room(). Failure shows through
    // is_open().
    explicit output_file(const char* path);
    output_file(const output_file&) = delete;
    output_file& operator=(const output_file&) = delete;
    // Without a successful commit(), removes the temporary file and leaves the target as it was.
    ~output_file();

    bool is_open() const { return fd_ >= 0; }

    // True when the target is written in place: its old bytes are overwritten as the new ones arrive.
    bool in_place() const { return in_place_; }

    // Sets aside the disk space for a file of size bytes before the first old byte is overwritten, so that a
    // full disk refuses the file instead of leaving a fragment of it. Needed only in_place(), where every
    // write beyond size fails (and so does every write when this was not called); elsewhere it returns true at
    // once. False when the space cannot be had; the target is then untouched.
    bool make_room(uint64_t size);

    void write(const char* data, size_t size);
    void write(const std::string& text) { write(text.data(), text.size()); }

    // Room for at least size bytes (size <= buffer_size); the bytes written there count after advance().
    char* reserve(size_t size)
    {
        if (buffer_size - used_ < size) flush_buffer();
        return buffer_.get() + used_;
    }
    void advance(size_t size) { used_ += size; }

    // Flushes, syncs and closes the file, then puts it in place of the target. False when any step, or any
    // earlier write, failed; the target is then untouched (in place: unless a write failed for another reason
    // than room) and the temporary file gone.
    bool commit();

    // The system's error number of the step that failed (the file not opened, a write, the sync or the
    // rename), 0 while none did.
    int error_number() const { return error_; }

    static constexpr size_t buffer_size = size_t{1} << 20;

private:
    bool find_target(const char* path);
    int open_in_place() const;
    void write_out(const char* data, size_t size);
    void flush_buffer();
    void fail(int error);
    void discard();

    int fd_ = -1;
    int dir_fd_ = -1;  // the target's folder; every name below is relative to it
    bool failed_ = false;
    int error_ = 0;
    bool in_place_ = false;  // a regular file written in place, synced like a temporary file
    std::string name_;       // the target's last name, no link
    std::string temp_;       // the temporary file's name, short whatever the target's
    std::unique_ptr<char[]> buffer_;
    size_t used_ = 0;
    uint64_t room_ = 0;     // in place: the bytes make_room() set aside
    uint64_t written_ = 0;  // bytes handed to the system
    uint64_t synced_ = 0;   // bytes whose write-back has been started
    static constexpr uint64_t writeback_step = uint64_t{8} << 20;
};

}  // namespace files
