"""Loads the built library with ctypes, as another language would, and runs a tiny downlink and uplink."""
import ctypes
import subprocess
import sys
import unittest

LIBRARY = sys.argv[1] if len(sys.argv) > 1 else "libomsilo.so"


class SynthParams(ctypes.Structure):
    _pack_ = 4
    _fields_ = [(name, ctypes.c_int32) for name in (
        "scrambling_no", "channel_count", "filter_type", "filter_len", "over_sample",
        "signal_length", "iq_inverse", "ref_output", "freq_offset_type")] + [("freq_offset", ctypes.c_double)]


class DlChannelRec(ctypes.Structure):
    _pack_ = 4
    _fields_ = [("type", ctypes.c_int32), ("rate", ctypes.c_int32), ("no", ctypes.c_int32),
                ("power", ctypes.c_double), ("timing", ctypes.c_int32), ("data", ctypes.c_int32),
                ("seed", ctypes.c_int32), ("mod", ctypes.c_int32)]


class UlChannelRec(ctypes.Structure):
    _pack_ = 4
    _fields_ = [("type", ctypes.c_int32), ("rate", ctypes.c_int32), ("no", ctypes.c_int32),
                ("iq", ctypes.c_int32), ("power", ctypes.c_double), ("data", ctypes.c_int32),
                ("seed", ctypes.c_int32)]


class IqPair(ctypes.Structure):
    _fields_ = [("i", ctypes.c_double), ("q", ctypes.c_double)]


WORK_AREA_DOUBLES = 1_241_712
OS, FRAMES = 4, 1
SAMPLES = OS * 38_400 * FRAMES


class OmsiloAbi(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.lib = ctypes.CDLL(LIBRARY)
        for name, rec in (("tg_omsilo_bs", DlChannelRec), ("tg_omsilo_ms", UlChannelRec)):
            fn = getattr(cls.lib, name)
            fn.restype = ctypes.c_int32
            fn.argtypes = [ctypes.POINTER(SynthParams), ctypes.POINTER(rec), ctypes.POINTER(ctypes.c_int32),
                           ctypes.POINTER(IqPair), ctypes.POINTER(IqPair), ctypes.POINTER(ctypes.c_double)]

    def test_record_layout(self):
        self.assertEqual(ctypes.sizeof(SynthParams), 44)
        self.assertEqual(SynthParams.freq_offset.offset, 36)
        self.assertEqual(ctypes.sizeof(DlChannelRec), 36)
        self.assertEqual(DlChannelRec.power.offset, 12)
        self.assertEqual(ctypes.sizeof(UlChannelRec), 32)
        self.assertEqual(UlChannelRec.power.offset, 16)

    def run_link(self, entry, records):
        request = SynthParams(scrambling_no=0, channel_count=len(records), filter_type=2, filter_len=11,
                              over_sample=OS, signal_length=FRAMES, iq_inverse=1, ref_output=1,
                              freq_offset_type=2, freq_offset=0.5)
        recs = (type(records[0]) * len(records))(*records)
        count = ctypes.c_int32(-1)
        iq = (IqPair * SAMPLES)()
        ref = (IqPair * (38_400 * FRAMES))()
        work = (ctypes.c_double * WORK_AREA_DOUBLES)()
        result = entry(ctypes.byref(request), recs, ctypes.byref(count), iq, ref, work)
        return result, count.value, iq, ref

    def test_downlink(self):
        result, count, iq, ref = self.run_link(self.lib.tg_omsilo_bs, [
            DlChannelRec(1, 2, 0, -10.0, 0, 0, 0, 1), DlChannelRec(2, 2, 0, -10.0, 0, 0, 0, 1),
            DlChannelRec(8, 8, 3, -3.0, 5, 1, 0x1FF, 1)])
        self.assertEqual(result, 0)
        self.assertEqual(count, SAMPLES)
        power = sum(p.i * p.i + p.q * p.q for p in iq) / SAMPLES
        self.assertGreater(power, 0.1)
        # The reference holds the chip signal turned by 45 degrees: chip 0 carries the SCH and the P-CPICH.
        self.assertNotEqual((ref[0].i, ref[0].q), (0.0, 0.0))

    def test_uplink(self):
        result, count, iq, _ = self.run_link(self.lib.tg_omsilo_ms, [
            UlChannelRec(1, 2, 0, 2, 0.0, 0, 0), UlChannelRec(3, 8, 1, 1, 0.0, 5, 77)])
        self.assertEqual(result, 0)
        self.assertEqual(count, SAMPLES)
        self.assertGreater(sum(p.i * p.i + p.q * p.q for p in iq) / SAMPLES, 0.5)

    def test_a_bad_request_is_refused(self):
        request = SynthParams(signal_length=5, over_sample=4, filter_len=5)
        count = ctypes.c_int32(-1)
        iq = (IqPair * 1)()
        work = (ctypes.c_double * 1)()
        result = self.lib.tg_omsilo_ms(ctypes.byref(request), None, ctypes.byref(count), iq, None, work)
        self.assertNotEqual(result, 0)
        self.assertEqual(count.value, -1)

    def test_exports_only_the_entry_points(self):
        out = subprocess.run(["nm", "-D", "--defined-only", LIBRARY], capture_output=True, text=True, check=True)
        names = sorted(line.split()[-1] for line in out.stdout.splitlines() if line.strip())
        self.assertEqual(names, ["tg_omsilo_bs", "tg_omsilo_ms"])


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]])
