// QUIMBEL: the file library. Crest factors, the instrument waveform file, the floating-point I/Q text file, the
// link and common settings files, and the instrument's host-name and IP-address look-ups.
//
// The window program binds these nine entry points by name at run time (dlopen/dlsym); the *_fn types below are
// their exact signatures. Every entry point returns a result code: 0 success, 1 not found (look-ups) or an empty
// common settings file, 3 invalid data, 4 invalid file, 5 file not found or cannot be read, 6 file cannot be
// created or written.
// Strings are 8-bit and zero-terminated; text returned to the caller goes into buffers of 256 characters.
// The library keeps nothing between calls; no call raises an error across the boundary.
//
// When a writer returns 6 or a reader returns 5, errno on return is the system's reason for the failure (EINVAL
// for a value or argument the call refuses): EWOULDBLOCK means that it gave up waiting for another program's
// lock on the file, after the 10 s wait. Read it right after the call, before anything else can change it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "omsilo.h"        // iq_pair
#include "settings_rec.h"  // settings_rec

#if defined(__GNUC__)
#define QUIMBEL_EXPORT __attribute__((visibility("default")))
#else
#define QUIMBEL_EXPORT
#endif

// The longest remembered folder that the common settings file keeps: its line, "CURRENT_PATH:", the folder and
// the LF, fills one 255-character piece of the reader. save_Common_Config refuses a longer folder.
inline constexpr std::size_t common_folder_max_chars = 241;

extern "C" {

// Write targets, the same for the four writers. A save that returns 0 is what the file holds afterwards; one that
// fails leaves the file as it was, byte for byte. A new file, or a file the saving user owns, is written to a
// temporary file in the target's folder, which replaces the target once complete; the replaced file keeps its
// owner, group, mode, ACL and user.* extended attributes. Written in place instead, once the room for the whole
// new file is sure (set aside, or the part beyond the old end written first): another user's file, a file with
// more than one name, a file whose ACL or attributes a new file cannot carry, and a file in a folder that takes
// no new file. Without that room the result is 6 and the file stays as it was (only an I/O error part-way could
// then leave it short). A symbolic link is written through to the file it names (made when missing) and stays a
// link; a loop of links gives 6. A target that is neither missing nor a regular file (a folder, a pipe, a
// device) gives 6 at once, without being opened for writing.
//
// Other programs' locks (flock, fcntl record and open-file-description locks, shared or exclusive) are honoured:
// a writer waits for the whole file to be free before it writes in place or replaces the file, a reader (which
// takes a shared lock) for it to be free of writers; each waits 10 s at most, then gives up with 6 (writers) or
// 5 (readers), the file untouched. A file replaced while one waited is let go for the file its name reaches then.
// On a FUSE mount (a desktop's SMB share through gvfs is one), a file replaced by a new one is replaced without
// waiting for other programs' locks on it, since the locked file would stay behind there under a hidden name;
// writers in place and readers wait there as everywhere.
//
// Readers take only a regular file: a folder, a pipe or a device gives 5 at once.

// Peak-to-average power ratios in dB of I, of Q and of the complex signal (I^2 + Q^2), over count pairs.
// A component whose mean power is 1e-20 or less reports 0 dB; count 0 or less gives 0 dB for all three and reads
// nothing. Always returns 0.
QUIMBEL_EXPORT int32_t CalcCrestFactor(const iq_pair* samples, int32_t count, double* crest_i, double* crest_q,
                                       double* crest_iq);

// Writes the instrument waveform file: the header records, then count sample pairs and padding pairs of
// (8192, 8192) as little-endian 32-bit offset-binary codes scaled to the 14-bit range by the common peak of I
// and Q. A marker's record is written when its mode is above 1 and its polarity is 1 (POS) or 2 (NEG).
// Returns 0, or 6 when the file cannot be created or written; a file already at that path is then left as it was
// (see the write targets above).
QUIMBEL_EXPORT int32_t save_AWG_data_file(const char* file, const iq_pair* samples, double crest_i, double crest_q,
                                          double crest_iq, double sampling_freq_hz, int32_t count, int32_t padding,
                                          int32_t marker1_mode, int32_t marker1_start, int32_t marker1_width,
                                          int32_t marker1_rest, int32_t marker1_polarity, int32_t marker2_mode,
                                          int32_t marker2_start, int32_t marker2_width, int32_t marker2_rest,
                                          int32_t marker2_polarity);

// Writes count pairs as text lines "I, Q" in "%0.14E" form with a three-digit exponent, each ending in CR LF.
// Returns 0, or 6 when the file cannot be created or written; a file already at that path is then left as it was
// (see the write targets above).
QUIMBEL_EXPORT int32_t save_ASCII_data_file(const char* file, const iq_pair* samples, int32_t count);

// Writes general[link] and the link's section (link 1 uplink, any other value downlink) and the tab page line
// (0 general, 1 link, 2 system settings). Returns 0; 3 for another tab code (the file is then written without
// its tab line); 6 when the file cannot be created or written, and also, before anything is written, for a value
// that load_Config would not read back bit for bit: a double that is infinite or NaN, whose "%0.32f" line would
// overrun the reader's 255-character piece (from about 1e200 on), or whose 32 decimals cannot tell it from its
// neighbours (nonzero magnitudes below about 1e-16).
QUIMBEL_EXPORT int32_t save_Config(const char* file, const settings_rec* settings, int16_t link, int16_t tab);

// Reads a file written by save_Config into general[link] and the link's section, field by field in file order,
// and sets *tab on success only. Returns 0; 3 for a missing field line, a line without ':', a number beyond the
// range of a double or one that save_Config would refuse (that field keeps its value; so whatever loads can be
// saved again and reads back unchanged), or an unknown tab word; 4 for a wrong first line or an empty file; 5
// when the file cannot be opened or another program kept it locked for the whole wait (see the write targets
// above). Fields read before a failing line keep their new values.
QUIMBEL_EXPORT int32_t load_Config(const char* file, settings_rec* settings, int16_t link, int16_t* tab);

// Writes the common settings file. output 1 local PC, 2 remote instrument; addressing 1 IP address, 2 host name;
// link 0 downlink, 1 uplink. Returns 0; 3 for a code out of range (the lines before it stay written); 6 when
// the file cannot be created or written, and also, before anything is written, for a value that
// load_Common_Config would not give back whole: one whose line would overrun the reader's 255-character piece
// (more than 243 characters of IP address, 244 of host name or 241 of folder) or that holds a CR or LF.
QUIMBEL_EXPORT int32_t save_Common_Config(const char* file, const char* host_name, const char* ip_address,
                                          int16_t output, int16_t addressing, int16_t link, const char* folder);

// Reads the common settings file. host_name, ip_address and folder are buffers of 256 characters. Returns 0;
// 1 for an empty file; 3 for a missing line, a line longer than the reader's 255-character piece, a text value
// that save_Common_Config would refuse or an unknown word; 4 for a wrong first line; 5 when the file cannot be
// opened or another program kept it locked for the whole wait. Values read before a failing line keep their new
// values.
QUIMBEL_EXPORT int32_t load_Common_Config(const char* file, char* host_name, char* ip_address, int16_t* output,
                                          int16_t* addressing, int16_t* link, char* folder);

// Reverse look-up of a dotted IPv4 address. Returns 0 with the official host name in host_name (256 characters),
// or 1 with host_name untouched. Blocks until the name service answers.
QUIMBEL_EXPORT int32_t Get_Host_Name(const char* ip_address, char* host_name);

// Forward look-up of a host name. Returns 0 with the first IPv4 address as "%d.%d.%d.%d" in ip_address
// (256 characters), or 1 with ip_address untouched. Blocks until the name service answers.
QUIMBEL_EXPORT int32_t Get_IP_Address(const char* host_name, char* ip_address);

typedef int32_t (*CalcCrestFactor_fn)(const iq_pair*, int32_t, double*, double*, double*);
typedef int32_t (*save_AWG_data_file_fn)(const char*, const iq_pair*, double, double, double, double, int32_t,
                                         int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                                         int32_t, int32_t, int32_t);
typedef int32_t (*save_ASCII_data_file_fn)(const char*, const iq_pair*, int32_t);
typedef int32_t (*save_Config_fn)(const char*, const settings_rec*, int16_t, int16_t);
typedef int32_t (*load_Config_fn)(const char*, settings_rec*, int16_t, int16_t*);
typedef int32_t (*save_Common_Config_fn)(const char*, const char*, const char*, int16_t, int16_t, int16_t,
                                         const char*);
typedef int32_t (*load_Common_Config_fn)(const char*, char*, char*, int16_t*, int16_t*, int16_t*, char*);
typedef int32_t (*Get_Host_Name_fn)(const char*, char*);
typedef int32_t (*Get_IP_Address_fn)(const char*, char*);

}  // extern "C"
