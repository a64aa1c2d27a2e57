# A returning player's record for points.script: the terms accepted, no points, today's bonus
# taken (a day far ahead), chapters 1-3 of the first volume, all of the second and the first side
# story read. python3 record.py GENGO POINTS FILE
import hashlib, struct, sys, os
def record(path, values):
    out = b"QMPREFS\x1a" + struct.pack("<II", 1, len(values))
    for k, v in sorted(values.items()):
        kb, vb = k.encode(), v.encode()
        out += struct.pack("<I", len(kb)) + kb + struct.pack("<I", len(vb)) + vb
    out += hashlib.blake2b(out, digest_size=16).digest()
    os.makedirs(os.path.dirname(path), exist_ok=True)
    open(path, "wb").write(out)
gengo, points, path = sys.argv[1], sys.argv[2], sys.argv[3]
record(path, {"init_kbn": "1", "gengo": gengo, "point_free": points, "reward_day": "99991231",
  "reward_claims": "kashi_main_001,kashi_main_002,kashi_main_003,kashi_sub_001," + ",".join("kashi_main_%03d" % n for n in range(11, 21)) + ",kashi_main_volume_2"})
