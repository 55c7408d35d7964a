/*
 * omsilo: the W-CDMA (3GPP FDD) baseband synthesis library. The shared request and channel records and the two
 * entry points, usable from C and C++ and, through the plain C ABI, from any language that can call a C function.
 *
 * Every record is a sequence of 32-bit words with 4-byte packing: a double may sit at an offset that is a multiple
 * of 4 only, exactly as the records are exchanged with the window program and with stored settings.
 *
 * Each entry point builds one link's signal at chip rate (every channel spread and summed, scrambled, the downlink
 * synchronisation channel added, I and Q exchanged on request), pulse-shapes and oversamples it, shifts its
 * frequency, and writes over_sample x 38,400 x signal_length samples into iq_buffer and that count into
 * *synth_sample_count. When ref_output is 1 it also writes the 38,400 x signal_length chip-rate samples, turned by
 * +45 degrees, into ref_buffer; otherwise ref_buffer is not touched. The records are only read.
 *
 * Buffers: iq_buffer holds at least over_sample x 38,400 x signal_length pairs, ref_buffer (when ref_output is 1)
 * 38,400 x signal_length pairs, and synth_work_area at least OMSILO_WORK_AREA_DOUBLES doubles; its previous
 * content does not matter and it is overwritten. Nothing is allocated and nothing outlives the call.
 *
 * Refusal of bad requests: before touching any output the entry point checks the request and every record it
 * will read, and returns a non-zero result, leaving *synth_sample_count, iq_buffer, ref_buffer and
 * synth_work_area untouched, when any of these is out of range:
 *   - a null pointer among the request, synth_sample_count, iq_buffer and synth_work_area; a null channel array
 *     while channel_count is above 0; a null ref_buffer while ref_output is 1;
 *   - signal_length outside 1..4, over_sample outside 4..50, filter_len outside 5..100, channel_count outside
 *     0..128 (downlink) or 0..8 (uplink), a negative scrambling_no (only its low 18 bits (downlink) or 24 bits
 *     (uplink) are used otherwise);
 *   - in a record, only the fields its channel type reads are checked: a rate code without an entry in that
 *     channel's tables (downlink SCCPCH 2..8, DPCH 1..8; an uplink DPDCH takes any rate code, spreading at
 *     SF 256 outside 1..8), a code number outside 0..spreading factor - 1, a timing offset outside 0..149, a PN
 *     pattern (data 1..5) whose seed lies outside 1..2^order - 1.
 * Fields that a channel type ignores are never checked, so a downlink type 0 or 9 is a DPCH and an uplink type 0
 * or 4 a DPCCH, as usual. Requests within these limits give exactly the specified samples. Result codes:
 * OMSILO_OK, OMSILO_BAD_POINTER, OMSILO_BAD_REQUEST, OMSILO_BAD_CHANNEL.
 *
 * The library is not reentrant: calls must not overlap.
 */
#ifndef OMSILO_H
#define OMSILO_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#pragma pack(push, 4)

/* The synthesis request: nine 32-bit integers, then the offset in MHz at byte 36. */
typedef struct synth_params {
  int32_t scrambling_no;    /* downlink 0..262,142, uplink 0..16,777,215 */
  int32_t channel_count;    /* records to read */
  int32_t filter_type;      /* 1 raised cosine, any other value root raised cosine (roll-off 0.22) */
  int32_t filter_len;       /* filter span in chips, 5..100 */
  int32_t over_sample;      /* samples per chip, 4..50 */
  int32_t signal_length;    /* frames of 38,400 chips, 1..4 */
  int32_t iq_inverse;       /* 2 exchanges I and Q */
  int32_t ref_output;       /* 1 writes the chip-rate reference */
  int32_t freq_offset_type; /* 1 none, 3 shift then Q set to zero, any other value shift */
  double freq_offset;       /* MHz */
} synth_params;

/* One active downlink channel. */
typedef struct dl_channel_rec {
  int32_t type;   /* 1 P-CPICH, 2 SCH, 3 PCCPCH, 4 SCCPCH, 5 PICH, 6 HS-SCCH, 7 HS-PDSCH, 8 (and any other) DPCH */
  int32_t rate;   /* rate code r: spreading factor 512 / 2^(r-1) */
  int32_t no;     /* channelisation code number */
  double power;   /* dB */
  int32_t timing; /* timing offset in units of 256 chips, 0..149 */
  int32_t data;   /* 1 PN9, 2 PN15, 3 PN19, 4 PN20, 5 PN23, 6 all zeros, 7 all ones */
  int32_t seed;   /* PN seed, 1..2^order - 1 */
  int32_t mod;    /* 1 QPSK, any other value 16QAM (HS-PDSCH only) */
} dl_channel_rec;

/* One active uplink channel. */
typedef struct ul_channel_rec {
  int32_t type; /* 1 (and any other) DPCCH, 2 HS-DPCCH, 3 DPDCH */
  int32_t rate; /* rate code */
  int32_t no;   /* channelisation code number */
  int32_t iq;   /* 1 I branch, any other value Q */
  double power; /* dB */
  int32_t data; /* data pattern, as downlink */
  int32_t seed; /* PN seed */
} ul_channel_rec;

/* One complex sample: I then Q. */
typedef struct iq_pair {
  double i;
  double q;
} iq_pair;

#pragma pack(pop)

#ifdef __cplusplus
#define OMSILO_STATIC_ASSERT static_assert
#else
#define OMSILO_STATIC_ASSERT _Static_assert
#endif
OMSILO_STATIC_ASSERT(sizeof(synth_params) == 44, "synth_params is eleven 32-bit words");
OMSILO_STATIC_ASSERT(offsetof(synth_params, freq_offset_type) == 32, "synth_params word 8");
OMSILO_STATIC_ASSERT(offsetof(synth_params, freq_offset) == 36, "synth_params double at word 9");
OMSILO_STATIC_ASSERT(sizeof(dl_channel_rec) == 36, "dl_channel_rec is nine 32-bit words");
OMSILO_STATIC_ASSERT(offsetof(dl_channel_rec, power) == 12, "dl_channel_rec power at word 3");
OMSILO_STATIC_ASSERT(offsetof(dl_channel_rec, timing) == 20, "dl_channel_rec timing at word 5");
OMSILO_STATIC_ASSERT(offsetof(dl_channel_rec, mod) == 32, "dl_channel_rec mod at word 8");
OMSILO_STATIC_ASSERT(sizeof(ul_channel_rec) == 32, "ul_channel_rec is eight 32-bit words");
OMSILO_STATIC_ASSERT(offsetof(ul_channel_rec, power) == 16, "ul_channel_rec power at word 4");
OMSILO_STATIC_ASSERT(offsetof(ul_channel_rec, seed) == 28, "ul_channel_rec seed at word 7");
OMSILO_STATIC_ASSERT(sizeof(iq_pair) == 16, "iq_pair is two doubles");
#undef OMSILO_STATIC_ASSERT

/* Smallest work area, in doubles: the regions end with the 512-double code buffer at 1,241,200. */
#define OMSILO_WORK_AREA_DOUBLES 1241712

/* Results. */
#define OMSILO_OK 0
#define OMSILO_BAD_POINTER 1 /* a required pointer is null */
#define OMSILO_BAD_REQUEST 2 /* a synth_params field is out of range */
#define OMSILO_BAD_CHANNEL 3 /* a field that a channel record's type reads is out of range */

#if defined(__GNUC__)
#define OMSILO_EXPORT __attribute__((visibility("default")))
#else
#define OMSILO_EXPORT
#endif

/* Downlink (base-station) signal from channel_count records of dl_channel_recs. */
OMSILO_EXPORT int32_t tg_omsilo_bs(const synth_params* request, const dl_channel_rec* dl_channel_recs,
                                   int32_t* synth_sample_count, iq_pair* iq_buffer, iq_pair* ref_buffer,
                                   double* synth_work_area);

/* Uplink (mobile-station) signal from channel_count records of ul_channel_recs. */
OMSILO_EXPORT int32_t tg_omsilo_ms(const synth_params* request, const ul_channel_rec* ul_channel_recs,
                                   int32_t* synth_sample_count, iq_pair* iq_buffer, iq_pair* ref_buffer,
                                   double* synth_work_area);

/* The entry points' types, for binding them by name at run time. */
typedef int32_t (*tg_omsilo_bs_fn)(const synth_params*, const dl_channel_rec*, int32_t*, iq_pair*, iq_pair*,
                                   double*);
typedef int32_t (*tg_omsilo_ms_fn)(const synth_params*, const ul_channel_rec*, int32_t*, iq_pair*, iq_pair*,
                                   double*);

#ifdef __cplusplus
}
#endif

#endif /* OMSILO_H */
