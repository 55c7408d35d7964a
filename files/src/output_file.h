// Safe replacement of an output file: the data goes to a temporary file in the target's folder, which replaces
// the target only once everything was written and flushed, or into the target itself once the room for it is
// sure, so that a save that succeeds is what the file holds and a failed one leaves the file as it was. The file
// library's writers and the program's copy onto the instrument's share both use it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>
#include <sys/stat.h>
#include <sys/types.h>

namespace files {

class output_file {
public:
    // Creates the temporary file for path: an unnamed file where the file system offers them (O_TMPFILE), so
    // that a writer killed on the way leaves nothing behind, else a hidden file ".~" and 12 hexadecimal digits.
    // Nobody else can open either before commit(). A new file ends with what an ordinary create by the same user
    // in the same folder gives it (the umask, or the folder's default ACL); a replaced file keeps its owner,
    // group, mode, ACL and user.* extended attributes. Where a new file cannot carry these (another user's file,
    // a file with more than one link, a group, ACL or attribute this user may not give or cannot read) the file
    // is written in place instead, as is a regular file in a folder where no temporary file can be made: under
    // an exclusive lock of both kinds (fcntl and flock) on the whole file, for which the writer waits
    // lock_wait_ms at most before it refuses the file with EWOULDBLOCK; see make_room(). A file that was replaced
    // while the writer waited is let go, and the writer starts again on the file the name reaches now, within
    // the same wait. A file system that keeps no owners or modes keeps its own. A symbolic link is followed to
    // the file it names, which is made when missing; the link itself stays. Refused at once, without opening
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

    // Makes sure of the disk space for a file of size bytes before the first old byte is overwritten, so that a
    // full disk refuses the file instead of leaving a fragment of it: the space is set aside (fallocate), or,
    // where the file system cannot do that, the part beyond the old end is written and synced first. Needed only
    // in_place(), where every write beyond size fails (and so does every write when this was not called);
    // elsewhere it returns true at once. False when the space cannot be had; the target then has its old size
    // and bytes.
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

    // Flushes and syncs the file and puts it in place of the target. A temporary file first takes the locks of
    // the file the name reaches now, as an in-place writer does (so a program that holds the file locked keeps
    // it, and the replacement fails with EWOULDBLOCK after the wait); only then does it get its attributes and a
    // name, and replace the target. Where the name reaches another file than the one the writer began with, the
    // new file takes that one's attributes, or, where it cannot carry them, is copied into it in place. False
    // when any step, or any earlier write, failed; the target is then untouched (in place: unless a write failed
    // for another reason than room) and the temporary file gone (see left_behind()).
    bool commit();

    // The system's error number of the step that failed (the file not opened, a write, the sync or the
    // rename), 0 while none did. EWOULDBLOCK: another program held the file locked for the whole wait.
    int error_number() const { return error_; }

    // Opens path for reading through a handle on its folder, as the writers reach their target, so that every
    // path a writer takes can be read back: its folder part and its last name need to fit the system's limits,
    // not the whole path. O_NONBLOCK keeps a pipe from blocking the open; anything but a regular file is
    // refused. The file is returned under a shared lock of both kinds, taken as the writers take theirs (waiting
    // lock_wait_ms at most for a writer, then failing with EWOULDBLOCK), so that a read till close sees the old
    // file or the new one, whole; a file replaced during the wait is let go for the one the name reaches now.
    // Returns the descriptor, or -1 with errno set.
    static int open_for_reading(const char* path);

    // After a failure: the temporary file that could not be removed (the folder it is in was gone or refused
    // the removal), as a path; empty when nothing was left behind.
    const std::string& left_behind() const { return left_behind_; }

    // How long a writer or reader waits for another program's lock on the file before it gives up.
    static constexpr long lock_wait_ms = 10'000;

    static constexpr size_t buffer_size = size_t{1} << 20;

    // A user.* extended attribute: its name and value.
    using attribute = std::pair<std::string, std::string>;

private:
    bool find_target(const char* path);
    bool examine_target();
    bool adopt_target();
    int hold_target();
    void rewrite_in_place(int target);
    bool names_file(int fd) const;
    int open_temporary();
    bool carries_old_attributes();
    bool give_final_attributes();
    bool name_temporary();
    void write_out(const char* data, size_t size);
    void flush_buffer();
    void fail(int error);
    void remove_temporary();
    void discard();

    int fd_ = -1;
    int dir_fd_ = -1;  // the target's folder; every name below is relative to it
    bool failed_ = false;
    int error_ = 0;
    bool in_place_ = false;  // a regular file written in place, synced like a temporary file
    std::string name_;       // the target's last name, no link
    std::string temp_;       // the temporary file's name, short whatever the target's; empty while it has none
    std::string left_behind_;
    bool replacing_ = false;   // the target exists
    bool replaceable_ = true;  // a new file can stand for it: one link, ACL and attributes read
    bool unnamed_ = false;     // the temporary file is an O_TMPFILE one, so nobody but this writer can open it
    struct stat old_ {};       // the file replaced
    std::string old_acl_;      // its access ACL as the system stores it; empty where it has none
    std::vector<attribute> old_attributes_;  // its user.* extended attributes
    std::unique_ptr<char[]> buffer_;
    size_t used_ = 0;
    off_t old_size_ = 0;    // in place: the size of the file before make_room()
    uint64_t room_ = 0;     // in place: the bytes make_room() made sure of
    uint64_t written_ = 0;  // bytes handed to the system
    uint64_t synced_ = 0;   // bytes whose write-back has been started
    static constexpr uint64_t writeback_step = uint64_t{8} << 20;
};

}  // namespace files
