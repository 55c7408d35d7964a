// Safe replacement of an output file: the data goes to a temporary file in the target's folder, which replaces
// the target only once everything was written and flushed, so a failed write never leaves a short file in
// place of the user's. The file library's writers and the program's copy onto the instrument's share both use
// it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>

namespace files {

class output_file {
public:
    // Creates the temporary file for path: an unnamed file where the file system offers them (O_TMPFILE), so
    // that a writer killed on the way leaves nothing behind, else a hidden file ".~" and 12 hexadecimal digits.
    // Nobody else can open either before commit(). A new file ends with what an ordinary create by the same user
    // in the same folder gives it (the umask, or the folder's default ACL); a replaced file keeps its owner,
    // group, mode and ACL. Where a new file cannot carry these (another user's file, a file with more than one
    // link, a group or ACL this user may not give) the file is written in place instead, as is a regular file in
    // a folder where no temporary file can be made: under an exclusive lock of both kinds (fcntl and flock) on
    // the whole file, for which the writer waits in_place_lock_wait_ms at most before it refuses the file; see
    // make_room(). A file system that keeps no owners or modes keeps its own. A symbolic link is followed to the
    // file it names, which is made when missing; the link itself stays. Refused at once, without opening
    // anything for writing: a loop of links, and a target that is neither missing nor a regular file (a folder,
    // a pipe, a device). Failure shows through is_open().
    explicit output_file(const char* path);
    output_file(const output_file&) = delete;
    output_file& operator=(const output_file&) = delete;
    // Without a successful commit(), removes the temporary file and leaves the target as it was.
    ~output_file();
    // Gives the file up as the destructor does, at once (see left_behind()).
    void abandon() { discard(); }

    bool is_open() const { return fd_ >= 0; }

    // True when the target is written in place: its old bytes are overwritten as the new ones arrive.
    bool in_place() const { return in_place_; }

    // Sets aside the disk space for a file of size bytes before the first old byte is overwritten, so that a
    // full disk refuses the file instead of leaving a fragment of it. Needed only in_place(), where every
    // write beyond size fails (and so does every write when this was not called); elsewhere it returns true at
    // once. False when the space cannot be had; the target is then untouched. On a file system that cannot set
    // space aside the writes go on unchecked, and only a disk that is really full refuses one.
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

    // Flushes and syncs the file, gives it its mode and a name, closes it and puts it in place of the target,
    // once it holds the target's locks as an in-place writer does (so a program that holds the file locked keeps
    // it, and the replacement fails with EWOULDBLOCK after the wait); between naming and renaming a kill would
    // leave the hidden file. False when any step, or any earlier write, failed; the target is then untouched
    // (in place: unless a write failed for another reason than room) and the temporary file gone (see
    // left_behind()).
    bool commit();

    // The system's error number of the step that failed (the file not opened, a write, the sync or the
    // rename), 0 while none did.
    int error_number() const { return error_; }

    // Opens path for reading through a handle on its folder, as the writers reach their target, so that every
    // path a writer takes can be read back: its folder part and its last name need to fit the system's limits,
    // not the whole path. O_NONBLOCK keeps a pipe from blocking the open; anything but a regular file is
    // refused. The file is returned under a shared lock of both kinds, taken as the writers take theirs (waiting
    // in_place_lock_wait_ms at most for a writer, then failing with EWOULDBLOCK), so that a read till close sees
    // the old file or the new one, whole. Returns the descriptor, or -1 with errno set.
    static int open_for_reading(const char* path);

    // After a failure: the temporary file that could not be removed (the folder it is in was gone or refused
    // the removal), as a path; empty when nothing was left behind.
    const std::string& left_behind() const { return left_behind_; }

    // How long a writer or reader waits for another program's lock on the file before it gives up.
    static constexpr long in_place_lock_wait_ms = 10'000;

    static constexpr size_t buffer_size = size_t{1} << 20;

private:
    bool find_target(const char* path);
    bool lock_in_place(int fd);
    int open_temporary();
    bool carries_old_attributes();
    bool give_final_attributes();
    bool replace_target();
    bool name_temporary();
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
    std::string temp_;       // the temporary file's name, short whatever the target's; empty while it has none
    std::string left_behind_;
    bool replacing_ = false;  // the target exists
    bool unnamed_ = false;    // the temporary file is an O_TMPFILE one, so nobody but this writer can open it
    struct stat old_ {};      // the file replaced
    std::string old_acl_;     // its access ACL as the system stores it; empty where it has none
    std::unique_ptr<char[]> buffer_;
    size_t used_ = 0;
    uint64_t room_ = 0;     // in place: the bytes make_room() set aside
    uint64_t written_ = 0;  // bytes handed to the system
    uint64_t synced_ = 0;   // bytes whose write-back has been started
    static constexpr uint64_t writeback_step = uint64_t{8} << 20;
};

}  // namespace files
